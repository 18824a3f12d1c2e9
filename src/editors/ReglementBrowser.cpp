/*
 * Shows local help pages in a text view and decides for each clicked link where it goes.
 * sourceChanged is the junction: it sends links that are no files to openExternal, missing files
 * to their web address, animations to playMovie and the rest to openLocalFile. The text view and
 * movieLabel take turns on screen; the label serves both animations and short notes, and hideMovie
 * is the one way back to the text, at the scroll position sourceChanged saved. The PDF button
 * takes a separate path through link files in the language folder.
 */
#include "editors/ReglementBrowser.h"

#include "files/Dialogs.h"
#include "files/RichText.h"
#include "net/NetConfig.h"
#include "platform/UrlOpener.h"
#include "ui/BaseText.h"
#include "ui/IconById.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Milliseconds a note covers the text before hideMovie brings the page back.
constexpr int NoteMs = 5000;

// Bytes from 128 up do not count, so UTF-8 text with umlauts passes. The parameter is unsigned
// because such bytes would be negative as signed char and fall below 32.
bool isControl(unsigned char byte)
{
    return byte < 32 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' && byte != '\r';
}

QPushButton *iconButton(int icon, QWidget *parent)
{
    return new QPushButton(iconById(icon), QString(), parent);
}

} // namespace

ReglementBrowser::ReglementBrowser(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->addWidget(createTopRow());

    textView = new QTextBrowser(this);
    // The view reports clicks but does not follow them, which leaves the choice of page, animation
    // or outside program to sourceChanged.
    textView->setOpenLinks(false);
    connect(textView, &QTextBrowser::anchorClicked, this, &ReglementBrowser::sourceChanged);
    layout->addWidget(textView);

    movieLabel = new QLabel(this);
    movieLabel->hide();
    layout->addWidget(movieLabel);
    movie = new QMovie;
    languageChanged();
}

// The movie was created without a parent, so no widget deletes it along with its children.
ReglementBrowser::~ReglementBrowser()
{
    delete movie;
}

QWidget *ReglementBrowser::createTopRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->addWidget(new QLabel(QStringLiteral("<font size=+2>") + tr("Erläuterungen") + QStringLiteral("</font>"),
                                 row));
    layout->addSpacing(10);
    QPushButton *backButton = iconButton(38, row);
    connect(backButton, &QPushButton::clicked, this, &ReglementBrowser::back);
    layout->addWidget(backButton);
    QPushButton *forwardButton = iconButton(37, row);
    connect(forwardButton, &QPushButton::clicked, this, &ReglementBrowser::forward);
    layout->addWidget(forwardButton);
    layout->addStretch();

    speedSlider = new QSlider(Qt::Horizontal, row);
    speedSlider->setRange(30, 200);
    speedSlider->setValue(100);
    speedSlider->setTickPosition(QSlider::TicksBelow);
    speedSlider->setTickInterval(25);
    speedSlider->hide();
    // Connected after range and value are set, as both can emit valueChanged and setSpeed uses the
    // movie, which the constructor creates only after this row.
    connect(speedSlider, &QSlider::valueChanged, this, &ReglementBrowser::setSpeed);
    layout->addWidget(speedSlider);
    layout->addWidget(createSearchPanel(row), 10);
    return row;
}

QWidget *ReglementBrowser::createSearchPanel(QWidget *parent)
{
    searchPanel = new QWidget(parent);
    auto *layout = new QHBoxLayout(searchPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(20);
    searchEdit = new QLineEdit(searchPanel);
    searchEdit->setPlaceholderText(tr("Suche in der Beschreibung"));
    layout->addWidget(searchEdit, 10);
    QPushButton *find = iconButton(7, searchPanel);
    layout->addWidget(find);
    QPushButton *pdfButton = iconButton(51, searchPanel);
    pdfButton->setToolTip(tr("Öffnet das offizielle PDF-Reglement"));
    layout->addWidget(pdfButton);
    connect(find, &QPushButton::clicked, this, &ReglementBrowser::searchForward);
    connect(searchEdit, &QLineEdit::returnPressed, this, &ReglementBrowser::searchForward);
    connect(pdfButton, &QPushButton::clicked, this, &ReglementBrowser::pdf);
    return searchPanel;
}

QString ReglementBrowser::languageFolder()
{
    return QDir::current().absoluteFilePath(baseText(23));
}

// ------------------------------------------------------------ pages

void ReglementBrowser::languageChanged()
{
    // Built anew on each call, because the folder depends on the current translation and the
    // current working directory.
    const QUrl start = QUrl::fromLocalFile(QDir(languageFolder()).absoluteFilePath(QStringLiteral("Reglement.html")));
    qDebug() << "ReglementBrowser::languageChanged() :" << start;
    textView->setSource(start);
}

void ReglementBrowser::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug("languageChanged: ReglementBrowser");
        languageChanged();
    }
    QWidget::changeEvent(event);
}

// An animation or note is closed first so that the text is visible. The first call loads the start
// page again before jumping to the anchor; reloadPending then stays false, and later calls jump
// within the page being shown.
void ReglementBrowser::showUebung(const QString &uebung)
{
    hideMovie();
    if (reloadPending)
        languageChanged();
    reloadPending = false;
    textView->scrollToAnchor(uebung);
}

void ReglementBrowser::sourceChanged(QUrl src)
{
    movie->stop();
    // Loaded before the kind of link is known, since isValid below is what tells an animation from
    // other files. A link that is not local leaves the movie without a file.
    movie->setFileName(src.isLocalFile() ? src.toLocalFile() : QString());
    QScrollBar *bar = textView->verticalScrollBar();
    // Taken while the page is still in view; hideMovie returns to this value, and -1 means there
    // is none to restore.
    savedScroll = bar ? bar->value() : -1;
    if (src.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
        qDebug("URL is not a file");
        openExternal(src);
        return;
    }
    // toLocalFile leaves out a fragment, so a link to an anchor is checked by the page file alone.
    const QFileInfo file(src.toLocalFile());
    if (!file.exists()) {
        openExternal(webFallback(src, QDir::currentPath()));
        return;
    }
    if (movie->isValid())
        playMovie();
    else
        openLocalFile(src);
}

void ReglementBrowser::playMovie()
{
    textView->hide();
    searchPanel->hide();
    movieLabel->show();
    speedSlider->show();
    // Decodes the first frame, from which scaleMovie reads the picture size. The label is shown
    // before that because scaleMovie does nothing while it is hidden.
    movie->jumpToFrame(0);
    scaleMovie();
    speedSlider->setValue(100);
    movie->start();
}

void ReglementBrowser::openLocalFile(const QUrl &link)
{
    // The verdict on the last link is kept, so clicking the same link again does not read the file
    // a second time. The question in confirmBinary is still asked each time.
    if (link != lastSource) {
        lastSource = link;
        QFile file(link.toLocalFile());
        if (file.open(QIODevice::ReadOnly))
            binarySource = looksBinary(file);
    }
    if (!binarySource) {
        textView->setSource(link);
        return;
    }
    if (confirmBinary(link))
        openExternal(link);
}

bool ReglementBrowser::looksBinary(QIODevice &file)
{
    // Peeking leaves the read position where it was. An empty file gives no bytes to test and
    // counts as text.
    const QByteArray head = file.peek(1024);
    for (int i = head.size() - 2; i >= 0; --i) {
        if (isControl(static_cast<unsigned char>(head.at(i))))
            return true;
    }
    return false;
}

// A binary file may be a program; it is handed to the system only when the
// user agrees.
bool ReglementBrowser::confirmBinary(const QUrl &link)
{
    DialogRequest request;
    request.title = window()->windowTitle();
    request.icon = QMessageBox::Question;
    request.text = tr("Die Datei <b>%1</b> wird mit dem dafür eingerichteten Programm geöffnet.<br><br>"
                      "Wollen Sie die Datei öffnen?")
                       .arg(richTextValue(link.toLocalFile()));
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    // No is preselected, so confirming the box without a choice does not start the file.
    request.defaultButton = QMessageBox::No;
    return Dialogs::show(request, this) == QMessageBox::Yes;
}

// Turns the path relative to the working directory and puts it behind the web base. With working
// directory /opt/app, the link path /opt/app/EN/x.html becomes opt/app/EN/x.html, loses opt/app
// and leaves /EN/x.html. A path outside the working directory is appended whole, without its
// leading slash.
QUrl ReglementBrowser::webFallback(const QUrl &link, const QString &workingDirectory)
{
    QString path = link.path(QUrl::FullyDecoded);
    QString cwd = QDir::fromNativeSeparators(workingDirectory);
    if (path.startsWith(QLatin1Char('/'))) {
        path.remove(0, 1);
        // Paths of systems that begin with "/" lose that "/" like the link's.
        if (cwd.startsWith(QLatin1Char('/')))
            cwd.remove(0, 1);
        // A working directory of "/" is empty by now; each path starts with an empty string, so
        // that case is kept out.
        if (!cwd.isEmpty() && path.startsWith(cwd))
            path.remove(cwd);
    }
    QString base = NetConfig::rulebookPagesUrl();
    // Drops the last character of the base, which must be its closing slash, so that the joined
    // address has one slash and not two.
    if (path.startsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path, QUrl::TolerantMode);
}

// ------------------------------------------------------------ the system's programs

void ReglementBrowser::openExternal(const QUrl &link)
{
    // Only local files and web links reach the opener. Other schemes are merely logged and, with
    // no refusal text set, end in the note that no program was found. A refusal takes precedence
    // over both notes.
    const bool local = link.isLocalFile();
    bool opened = false;
    QString refusal;
    if (local || UrlOpener::isWebLink(link))
        opened = UrlOpener::open(link, &refusal);
    else
        qDebug() << "ReglementBrowser: not opening" << link.toString();
    if (!refusal.isEmpty()) {
        UrlOpener::tellNotOpened(link, this, refusal);
    } else if (opened) {
        showNote(tr("<html>Das Programm zur Darstellung wird gestart.<br><br>Es kann einen Moment daueren.<br><br>"
                    "Prüfen Sie bitte ob das Programm bereits <b>geöffnet aber minimiert</b> ist, <br>dann wird "
                    "es u.U. <b>nicht angezeigt</b>!"));
    } else {
        showNote(QStringLiteral("<html>< font size=\"+1\" color=\"red\">")
                 + tr("Auf Ihrem Computer konnte <b>kein Programm zur Darstellung</b><br>von: %1<br>gefunden "
                      "werden.")
                       .arg(richTextValue(link.path(QUrl::FullyDecoded))));
    }
}

// Borrows movieLabel, so back and forward can close the note early through hideMovie. The timer is
// bound to this widget and does not fire once the browser is gone.
void ReglementBrowser::showNote(const QString &note)
{
    textView->hide();
    movieLabel->setText(note);
    movieLabel->show();
    qDebug().noquote() << note;
    QTimer::singleShot(NoteMs, this, &ReglementBrowser::hideMovie);
}

// Returns true when an animation or note was closed and false when the text was showing already.
// isVisibleTo asks about the label within this widget, so the answer holds even while the browser
// itself is not on screen.
bool ReglementBrowser::hideMovie()
{
    if (!movieLabel->isVisibleTo(this))
        return false;
    movie->stop();
    speedSlider->hide();
    searchPanel->show();
    movieLabel->hide();
    movieLabel->setScaledContents(false);
    // Without a movie on the label, resizeEvent no longer rescales it.
    movieLabel->setMovie(nullptr);
    movieLabel->clear();
    // Lifts the fixed size scaleMovie set; otherwise the next note would be squeezed into the size
    // of the last animation.
    movieLabel->setMinimumSize(0, 0);
    movieLabel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    textView->show();
    QScrollBar *bar = textView->verticalScrollBar();
    if (savedScroll != -1 && bar)
        bar->setValue(savedScroll);
    return true;
}

// The first press only closes an animation or note, because the page beneath is still the one the
// user left. The history moves when the text is already showing; forward works the same way.
void ReglementBrowser::back()
{
    if (!hideMovie())
        textView->backward();
}

void ReglementBrowser::forward()
{
    if (!hideMovie())
        textView->forward();
}

// ------------------------------------------------------------ animations

void ReglementBrowser::scaleMovie()
{
    if (!movieLabel->isVisibleTo(this))
        return;
    // Detached until a size is known: when the frame is empty the label stays without a movie, and
    // resizeEvent leaves it alone.
    movieLabel->setMovie(nullptr);
    const QRect frame = movie->frameRect();
    if (frame.isEmpty())
        return;
    // The smaller ratio fits both directions and keeps the proportions, with 20 pixels of width
    // and 60 of height held back. A browser of 820 x 660 and a frame of 400 x 200 give 2 and 3, so
    // the picture becomes 800 x 400. Small animations are enlarged too.
    const double scale = qMin(double(width() - 20) / frame.width(), double(height() - 60) / frame.height());
    const QSize size(int(frame.width() * scale), int(frame.height() * scale));
    qDebug("setScaledSize: %dx%d", size.width(), size.height());
    movieLabel->setFixedSize(size);
    movieLabel->setScaledContents(true);
    movieLabel->setMovie(movie);
}

void ReglementBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A note has no movie on the label and so keeps its natural size.
    if (movieLabel->movie())
        scaleMovie();
}

void ReglementBrowser::setSpeed(int speed)
{
    // Percent of the normal speed. The slider does not go below 30, so the lower limit of 1
    // matters for other callers of this public slot.
    movie->setSpeed(speed <= 0 ? 1 : speed);
}

void ReglementBrowser::searchForward()
{
    // Searches on from the text cursor, so repeated presses walk through the matches. After the
    // last one the cursor goes to the start and the search runs once more; if that fails too, the
    // cursor stays at the top.
    if (textView->find(searchEdit->text()))
        return;
    QTextCursor cursor = textView->textCursor();
    cursor.movePosition(QTextCursor::Start);
    textView->setTextCursor(cursor);
    textView->find(searchEdit->text());
}

// ------------------------------------------------------------ PDF rulebooks

void ReglementBrowser::pdf()
{
    DialogRequest request;
    request.title = window() == this ? windowTitle() : QString();
    request.text = baseText(16);
    request.buttons = QMessageBox::NoButton;
    request.defaultAction = 1;
    // The pictures alone do not say which rulebook is which: each button
    // names its own. The names also make the box wide enough for its title.
    const int chosen =
        Dialogs::choose(request, {tr("Einrad"), tr("Kunstrad")}, this, {iconById(68), iconById(69)});
    // Index 0 is the first button of the list above; any other result leads to Reglement.url.
    const QString name = chosen == 0 ? QStringLiteral("Einrad.url") : QStringLiteral("Reglement.url");
    QString path = QDir(languageFolder()).absoluteFilePath(name);
    qDebug().noquote() << "ReglementBrowser::pdf:" << path;
    // A language folder without this link file falls back to the one in GB, and the message
    // appears when that is missing as well.
    if (!QFileInfo::exists(path))
        path = QDir::current().absoluteFilePath(QStringLiteral("GB/") + name);
    if (!QFileInfo::exists(path)) {
        Dialogs::information(request.title,
                             tr("Das original PDF-Dokument steht für die gewählte Sprache nicht zur Verfügung.<br>"),
                             this);
        return;
    }
    openPdfLinks(path);
}

QStringList ReglementBrowser::linkFileLines(QIODevice &file)
{
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        // Text from a zero byte on is cut off. A line that begins with one is therefore empty and
        // ends the list, like a line of white space.
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty())
            break;
        lines << line;
    }
    return lines;
}

void ReglementBrowser::openPdfLinks(const QString &linkFile)
{
    QFile file(linkFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString title = window() == this ? windowTitle() : QString();
    const QDir folder = QFileInfo(linkFile).absoluteDir();
    for (const QString &line : linkFileLines(file)) {
        QUrl address(line, QUrl::TolerantMode);
        // Looks for a copy next to the link file under the file name of the address: a path ending
        // in /docs/rules.pdf, listed in the EN folder, is sought as rules.pdf in EN. A copy found
        // there is opened in place of the web address.
        const QString copy = folder.absoluteFilePath(QFileInfo(address.path(QUrl::FullyDecoded)).fileName());
        if (QFileInfo::exists(copy)) {
            address = QUrl::fromLocalFile(copy);
        } else if (copy.endsWith(QLatin1String("pdf"), Qt::CaseInsensitive)) {
            Dialogs::information(title,
                                 tr("Das Reglement wird jetzt von der offiziellen Homepage geladen und im Browser "
                                    "geöffnet.<br><br>Wenn Sie das Dokument unter:<br><b>%1</b><br>speichern, steht "
                                    "es ihnen später auch 'offline' zur Verfügung.")
                                     .arg(richTextValue(copy)),
                                 this);
        }
        const bool safe = address.isLocalFile() || UrlOpener::isWebLink(address);
        QString refusal;
        // The opener is not called for other schemes; they end in the message below, as does an
        // attempt that fails without a refusal text.
        const bool opened = safe && UrlOpener::open(address, &refusal);
        if (!refusal.isEmpty()) {
            UrlOpener::tellNotOpened(address, this, refusal);
        } else if (!opened) {
            Dialogs::information(title,
                                 tr("Auf Ihrem Rechner ist kein geeignetes Programm zum Öffnen von PDF-Dokumenten "
                                    "registriert.<br>Sie finden das PDF-Dokument unter: <br><br><b>'%1'</b></html>")
                                     .arg(richTextValue(copy)),
                                 this);
        }
    }
}
