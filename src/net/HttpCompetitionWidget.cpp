/*
 * Shows the competitions of a range of days in tabs and hands a chosen one back. search() empties
 * the tabs, sets heading and date, then asks the readers; their answers arrive in
 * updateFromHttp(), which builds a page of rows and has addTab() label it. The go button turns the
 * date field into a new search, and a row's OK button emits WettkampfSelected and closes the
 * dialog. addTab() and clicked() rely on sender(), so they must run within a signal's call.
 */
#include "net/HttpCompetitionWidget.h"

#include "files/Clock.h"
#include "db/ProgramLocale.h"
#include "files/RichText.h"
#include "net/CompetitionButton.h"
#include "net/HttpPortavoReader.h"
#include "platform/UrlOpener.h"
#include "ui/ProgramCalendar.h"
#include "ui/WindowPlacement.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPixmap swissFlag()
{
    QPixmap flag(32, 32);
    flag.fill(QColor(0xFF, 0x00, 0x00));
    QPainter painter(&flag);
    // A softer edge of lighter reds around the cross.
    painter.fillRect(13, 6, 7, 21, QColor(0xFF, 0x80, 0x80));
    painter.fillRect(6, 13, 21, 7, QColor(0xFF, 0x80, 0x80));
    // The white bars lie one pixel inside the lighter ones on each side: columns 14 to 18 within
    // 13 to 19, rows 7 to 25 within 6 to 26.
    painter.fillRect(14, 7, 5, 19, Qt::white);
    painter.fillRect(7, 14, 19, 5, Qt::white);
    return flag;
}

QPixmap austrianFlag()
{
    QPixmap flag(48, 32);
    flag.fill(Qt::white);
    QPainter painter(&flag);
    // Red covers rows 0 to 10 and 22 to 31; the white fill shows through in rows 11 to 21.
    painter.fillRect(0, 0, 48, 11, QColor(0xED, 0x29, 0x39));
    painter.fillRect(0, 22, 48, 10, QColor(0xED, 0x29, 0x39));
    return flag;
}

QPixmap flagFile(const QString &path)
{
    QPixmap flag;
    // A relative path is looked up from the working directory. When loading fails the pixmap stays
    // null, and the tab shows its text without a flag.
    flag.load(path);
    return flag;
}

} // namespace

HttpCompetitionWidget::HttpCompetitionWidget(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Wettbewerbe"));
    // The layout installs itself on the dialog. It must come first and stay a QVBoxLayout, because
    // the helpers below fetch it with layout() and cast it.
    new QVBoxLayout(this);
    createHeading();
    tabs = new QTabWidget(this);
    layout()->addWidget(tabs);
    createSearchRow();
    auto *reader = new HttpPortavoReader;
    connect(reader, &HttpCompetitionReader::competitionsReceived, this, &HttpCompetitionWidget::updateFromHttp);
    readers.append(reader);
}

HttpCompetitionWidget::~HttpCompetitionWidget()
{
    // The readers are made without a parent, so nothing else deletes them.
    qDeleteAll(readers);
}

void HttpCompetitionWidget::createHeading()
{
    auto *row = new QHBoxLayout;
    row->addStretch(10);
    heading = new QLabel(this);
    row->addWidget(heading);
    row->addStretch(10);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

void HttpCompetitionWidget::createSearchRow()
{
    auto *row = new QHBoxLayout;
    row->addStretch(10);
    date = new QDateEdit(this);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ProgramCalendar::attachTo(date);
    date->setDate(Clock::today());
    date->setMinimumWidth(date->sizeHint().width() + 20);
    row->addWidget(date);
    row->addSpacing(20);
    auto *goButton = new QToolButton(this);
    goButton->setText(QStringLiteral("go"));
    connect(goButton, &QToolButton::clicked, this, &HttpCompetitionWidget::go);
    row->addWidget(goButton);
    row->addStretch(10);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

void HttpCompetitionWidget::search(const QDate &from, const QDate &until)
{
    // removeTab() only takes the page out of the tabs; deleting it also frees its rows and their
    // buttons.
    while (tabs->count() > 0) {
        QWidget *page = tabs->widget(0);
        tabs->removeTab(0);
        delete page;
    }
    // The heading first: a long month's name widens the window, which is
    // placed on the screen as it shows.
    heading->setText(QStringLiteral("<h2>") + ProgramLocale::textDate(from) + QStringLiteral(" - ")
                     + ProgramLocale::textDate(until) + QStringLiteral("</h2>"));
    // The middle of the range: from the 1st to the 5th, (4 + 1) / 2 = 2 days on gives the 3rd.
    // go() then searches the same five days again.
    date->setDate(from.addDays((from.daysTo(until) + 1) / 2));
    show();
    raise();
    activateWindow();
    // Paints the emptied window at once, before the readers are asked, instead of waiting for the
    // event loop.
    repaint();
    for (HttpCompetitionReader *reader : readers)
        reader->query(from, until);
}

void HttpCompetitionWidget::go()
{
    const QDate day = date->date();
    search(day.addDays(-2), day.addDays(2));
}

QString HttpCompetitionWidget::rowText(const HttpCompetition &competition)
{
    // Every text comes from the calendar's server: escaped, and a link only
    // to a web address.
    QString title = richTextValue(competition.name);
    const QUrl url(competition.url);
    if (!competition.url.isEmpty() && UrlOpener::isWebLink(url)) {
        // Both values go into one arg() call: in a chain, a %20 in the address would be taken for
        // a place marker by the second call. Escaping the encoded address keeps a & in it from
        // being read as an entity.
        title = QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(richTextValue(QString::fromUtf8(url.toEncoded())), title);
    }
    return QStringLiteral("<b>") + title + QStringLiteral("</b><br>") + richTextValue(competition.place)
        + QStringLiteral("<br>") + ProgramLocale::textDate(competition.date);
}

QWidget *HttpCompetitionWidget::createRow(const HttpCompetition &competition, QWidget *page)
{
    auto *row = new QWidget(page);
    auto *layout = new QHBoxLayout(row);
    auto *button = new CompetitionButton(competition, row);
    button->setText(QStringLiteral("OK"));
    connect(button, &QToolButton::clicked, this, &HttpCompetitionWidget::clicked);
    layout->addWidget(button);
    auto *label = new QLabel(rowText(competition), row);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label does not open links by itself, so a click ends here and the address is handed to
    // UrlOpener.
    connect(label, &QLabel::linkActivated, this, [this](const QString &link) {
        if (!UrlOpener::openWebLink(QUrl(link)))
            UrlOpener::tellNotOpened(QUrl(link), this);
    });
    layout->addWidget(label);
    return row;
}

void HttpCompetitionWidget::updateFromHttp(QList<HttpCompetition> &result)
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < result.size(); ++i) {
        // Two competitions to a row, filled from left to right: index 3 lands in row 1, column 1.
        grid->addWidget(createRow(result.at(i), page), i / 2, i % 2);
        if (i % 2 == 0)
            grid->setColumnMinimumWidth(0, 20);
    }
    // The empty row below the last one takes the spare height, so the entries stay at the top:
    // five results fill rows 0 to 2 and row 3 stretches.
    grid->setRowStretch(result.isEmpty() ? 1 : (result.size() - 1) / 2 + 1, 10);
    addTab(page, result);
}

void HttpCompetitionWidget::addTab(QWidget *page, const QList<HttpCompetition> &result)
{
    QString nation;
    // The first nation given names the whole tab, which relies on a reader delivering one list per
    // nation.
    for (const HttpCompetition &competition : result) {
        if (!competition.nation.isEmpty()) {
            nation = competition.nation;
            break;
        }
    }
    if (nation.isEmpty()) {
        // An empty list ends up here too and gets a tab with the source's name. sender() still
        // names the reader, as this runs inside its signal's call.
        auto *reader = qobject_cast<HttpCompetitionReader *>(sender());
        if (reader)
            tabs->addTab(page, QIcon(reader->sourceIcon()), reader->sourceName());
        else
            tabs->addTab(page, QStringLiteral("???"));
    } else if (nation == QLatin1String("INT")) {
        tabs->addTab(page, QStringLiteral("international"));
    } else {
        tabs->addTab(page, QIcon(flagIcon(nation)), nation);
    }
    // Applies the new page's size now, so that the window is placed by its current layout.
    layout()->activate();
    WindowPlacement::keepOnScreen(this);
}

void HttpCompetitionWidget::clicked()
{
    // dynamic_cast, because CompetitionButton has no Q_OBJECT for qobject_cast to go by.
    if (auto *button = dynamic_cast<CompetitionButton *>(sender())) {
        Competition wettkampf;
        wettkampf.Datum = button->competition.date;
        wettkampf.Ort = button->competition.place;
        wettkampf.Name = button->competition.name;
        emit WettkampfSelected(wettkampf);
    }
    close();
}

QPixmap HttpCompetitionWidget::flagIcon(const QString &code)
{
    if (code == QLatin1String("GER"))
        return flagFile(QStringLiteral("DE/flag.png"));
    if (code == QLatin1String("SUI"))
        return swissFlag();
    if (code == QLatin1String("AUT"))
        return austrianFlag();
    if (code == QLatin1String("CZE"))
        return flagFile(QStringLiteral("CZ/flag.png"));
    if (code == QLatin1String("FRA"))
        return flagFile(QStringLiteral("FR/flag.png"));
    if (code == QLatin1String("ESP"))
        return flagFile(QStringLiteral("ES/flag.png"));
    if (code == QLatin1String("HKG"))
        return flagFile(QStringLiteral("HKG/flag.png"));
    // Any other code gets a null pixmap, and its tab shows the code alone.
    return QPixmap();
}
