/*
 * Shows help pages in a single window with history buttons and a text search. Pages are named
 * without a folder and found through the browser's search paths, so changing the language means
 * setting new paths and reading the same page name again. Clicked links, language changes and
 * calls from outside all load pages through the same browser. The browser does not read a page
 * again when given the source it already has, which is why several paths here reload or go through
 * a placeholder page first.
 */
#include "ui/HelpViewer.h"

#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "ui/BaseText.h"
#include "ui/IconById.h"

#include <QDebug>
#include "platform/UrlOpener.h"
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Stays null until create is first called, so instance can return null while setSource and
// showHelp cannot meet a missing window.
HelpViewer *theViewer = nullptr;

bool handledInside(const QUrl &url)
{
    // An empty scheme is a relative link between help pages. An http link fails all three tests
    // and goes to the system.
    return url.isLocalFile() || url.scheme().isEmpty()
        || url.scheme().compare(QLatin1String("setlang"), Qt::CaseInsensitive) == 0;
}

QString pageName(const QUrl &source)
{
    return source.fileName(QUrl::FullyDecoded);
}

} // namespace

HelpViewer::HelpViewer()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // The order matters: both create methods add to the layout made above, the button row first so
    // that it sits on top, and connectParts needs the widgets of both.
    createButtonRow();
    createBrowser();
    connectParts();
    setWindowTitle(QStringLiteral("%1 HelpViewer").arg(QStringLiteral("Tessro2008-Qt")));
    resize(640, 700);
    textBrowser->setFocus();
}

void HelpViewer::createButtonRow()
{
    auto *row = new QHBoxLayout;
    backButton = new QPushButton(iconById(38), QString(), this);
    // There is no history yet; the browser's signals enable the buttons once there is.
    backButton->setEnabled(false);
    forwardButton = new QPushButton(iconById(37), QString(), this);
    forwardButton->setEnabled(false);
    homeButton = new QPushButton(iconById(29), QString(), this);
    searchLine = new QLineEdit(this);
    row->addWidget(backButton);
    row->addWidget(forwardButton);
    row->addWidget(homeButton);
    row->addStretch();
    row->addSpacing(20);
    row->addWidget(new QLabel(tr("Suchtext:  "), this));
    row->addWidget(searchLine);
    row->addSpacing(10);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

void HelpViewer::createBrowser()
{
    textBrowser = new QTextBrowser(this);
    textBrowser->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Links are followed here: web links go to the system browser, the rest
    // (pages of the language folder, "setlang" links) to checkAnchorClicked.
    textBrowser->setOpenLinks(false);
    layout()->addWidget(textBrowser);
}

void HelpViewer::connectParts()
{
    connect(searchLine, &QLineEdit::returnPressed, this, &HelpViewer::search);
    connect(textBrowser, &QTextBrowser::backwardAvailable, this, &HelpViewer::setBackwardAvailable);
    connect(textBrowser, &QTextBrowser::forwardAvailable, this, &HelpViewer::setForwardAvailable);
    connect(textBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (handledInside(url))
            checkAnchorClicked(url);
        else if (!UrlOpener::open(url))
            UrlOpener::tellNotOpened(url, this);
    });
    connect(backButton, &QPushButton::clicked, textBrowser, &QTextBrowser::backward);
    connect(forwardButton, &QPushButton::clicked, textBrowser, &QTextBrowser::forward);
    // QTextBrowser takes the first source it was ever given as its home page.
    connect(homeButton, &QPushButton::clicked, textBrowser, &QTextBrowser::home);
}

HelpViewer *HelpViewer::instance()
{
    return theViewer;
}

HelpViewer *HelpViewer::create()
{
    if (!theViewer)
        theViewer = new HelpViewer;
    return theViewer;
}

QStringList HelpViewer::searchPaths(const QString &folder, const QString &fallbackLanguage)
{
    // The first folder that has the page wins. Folder "EN" with fallback "fr" gives "EN", ".",
    // "FR", "DE", so a page missing in English is looked for in French and at last in German.
    return {folder, QStringLiteral("."), fallbackLanguage.toUpper(), QStringLiteral("DE")};
}

void HelpViewer::setSource(const QString &folder, const QString &file)
{
    HelpViewer *viewer = create();
    qDebug() << "HelpViewer::setSource" << folder << file;
    // Pages are only shown: without the stored fallback the German ones are.
    const StoredSetting fallback = DalvoProps::instance()->read("FBS_LANGUAGE");
    if (!fallback.isRead())
        qWarning().noquote() << "HelpViewer: fallback language not read:" << fallback.reason();
    // Must come before the page is set or reloaded, since the browser resolves the name with the
    // paths it has at that moment.
    viewer->textBrowser->setSearchPaths(searchPaths(folder, fallback.textOr(QStringLiteral("de"))));
    const QUrl page = QUrl::fromLocalFile(file);
    // The browser ignores its own source: the page of the new folder is read
    // only on a reload.
    if (viewer->textBrowser->source() == page)
        viewer->textBrowser->reload();
    else
        viewer->textBrowser->setSource(page);
}

// Works on the page already loaded: setSource has to run first, or the window opens empty. An
// empty anchor leaves the reading position as it is.
void HelpViewer::showHelp(const QString &anchor)
{
    HelpViewer *viewer = create();
    if (!anchor.isEmpty())
        viewer->textBrowser->scrollToAnchor(anchor);
    // show alone would leave a minimized window minimized.
    if (viewer->isMinimized())
        viewer->showNormal();
    viewer->show();
    viewer->raise();
}

void HelpViewer::showTopic(const char *topic)
{
    showHelp(fromCString(topic));
}

void HelpViewer::setBackwardAvailable(bool available)
{
    backButton->setEnabled(available);
}

void HelpViewer::setForwardAvailable(bool available)
{
    forwardButton->setEnabled(available);
}

void HelpViewer::search()
{
    const QString text = searchLine->text();
    // The search runs from the cursor to the end of the page, so pressing Return again finds the
    // next match. After the last one it starts once more from the top.
    if (textBrowser->find(text))
        return;
    const QTextCursor before = textBrowser->textCursor();
    textBrowser->moveCursor(QTextCursor::Start);
    if (!textBrowser->find(text))
        textBrowser->setTextCursor(before); // a text that the page lacks changes nothing
}

void HelpViewer::checkAnchorClicked(const QUrl &anchor)
{
    // Everything but a "setlang" link is an ordinary page and opens under the present search
    // paths.
    if (anchor.isLocalFile()
        || anchor.scheme().compare(QLatin1String("setlang"), Qt::CaseInsensitive) != 0) {
        textBrowser->setSource(anchor);
        return;
    }
    // The last part of the link names the language folder: "setlang:EN" clicked on index.html
    // gives "EN" and asks for index.html again from there.
    const QString folder = anchor.fileName(QUrl::FullyDecoded);
    const QString page = pageName(textBrowser->source());
    setSource(folder, page);
    // The browser reads the page again only when its source changes; both
    // calls run after the click has been handled, in this order.
    QMetaObject::invokeMethod(textBrowser, "setSource", Qt::QueuedConnection,
                              Q_ARG(QUrl, QUrl(QStringLiteral("dummy"))));
    QMetaObject::invokeMethod(textBrowser, "setSource", Qt::QueuedConnection,
                              Q_ARG(QUrl, QUrl(page)));
}

// The step through "dummy" changes the source, so the second call loads the page afresh even if it
// was the one on display.
void HelpViewer::reloadFrom(const QString &folder, const QString &page)
{
    setSource(folder, QStringLiteral("dummy"));
    setSource(folder, page);
}

void HelpViewer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "languageChanged: " << "HelpViewer";
        // Word 23 is translated to the folder code of the language just installed. The page name
        // is taken before reloadFrom runs, because its first step replaces the source it is read
        // from.
        reloadFrom(baseText(23), pageName(textBrowser->source()));
    }
    QFrame::changeEvent(event);
}
