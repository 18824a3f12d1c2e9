// The base window's commands: retitling on a language change, the close
// protection, the about box, help, tutorials and the two choice menus.
#include "app/ApplicationWindow.h"

#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "files/RichText.h"
#include "net/NetConfig.h"
#include "platform/UrlOpener.h"
#include "ui/DalvoAction.h"
#include "ui/HelpViewer.h"
#include "ui/MenuText.h"
#include "widgets/DalvoDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QSysInfo>
#include <QTimer>

namespace {

// Gives null for a widget of another class, so the returned pointer also serves as the yes/no test
// that recordEditorOpen() hands to std::any_of.
DalvoDialog *recordEditor(QWidget *widget)
{
    return qobject_cast<DalvoDialog *>(widget);
}

} // namespace

// Collects the titles in the menu bar, then the entries of the five menus. Those menus must exist
// before the first call, since their pointers are used unchecked; only the two choice groups may
// still be null.
QList<QAction *> ApplicationWindow::retitledActions() const
{
    QList<QAction *> actions = menuBar()->actions();
    for (const QMenu *menu : {fileMenu, settingsMenu, helpMenu, toolsMenu, applicationMenu})
        actions += menu->actions();
    // QMenu::actions() does not descend into submenus, so the choices are fetched from their
    // groups.
    for (const QActionGroup *group : {nameFormatGroup, decimalGroup}) {
        if (group)
            actions += group->actions();
    }
    return actions;
}

// Only the menu's entry in the bar goes; the QMenu object stays, so retitledActions() can still
// walk it. Nothing here puts the entry back if the menu is filled later.
void ApplicationWindow::hideIfEmpty(QMenu *menu)
{
    if (!menu->actions().isEmpty())
        return;
    menu->setTitle(QString());
    menuBar()->removeAction(menu->menuAction());
}

void ApplicationWindow::languageChanged()
{
    for (QAction *action : retitledActions()) {
        // An action without an id would read as 0 and get the text of menuText(0); it keeps its
        // own title instead.
        if (!action->data().isValid() || action->isSeparator())
            continue;
        action->setText(menuText(action->data().toInt()));
    }
    aboutAction->setIcon(windowIcon());
    hideIfEmpty(toolsMenu);
    hideIfEmpty(applicationMenu);
}

// Qt sends LanguageChange when a translator is installed or removed. The call is virtual, so a
// derived window's override runs too, and it must bear being run repeatedly.
void ApplicationWindow::changeEvent(QEvent *event)
{
    if (event && event->type() == QEvent::LanguageChange) {
        qDebug() << "languageChanged: " << "ApplicationWindow";
        languageChanged();
    }
    QMainWindow::changeEvent(event);
}

// Does not stop at the first editor that stays: the unmodified ones are closed even when the
// result is false.
bool ApplicationWindow::closeRecordEditors()
{
    bool allClosed = true;
    for (QWidget *widget : QApplication::allWidgets()) {
        DalvoDialog *editor = recordEditor(widget);
        if (!editor)
            continue;
        if (editor->isModified())
            allClosed = false; // left open and not asked
        else if (!editor->close())
            allClosed = false;
    }
    return allClosed;
}

// Counts every existing editor, hidden or unmodified ones included, so it asks more broadly than
// closeRecordEditors().
bool ApplicationWindow::recordEditorOpen()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::any_of(widgets.cbegin(), widgets.cend(), recordEditor);
}

void ApplicationWindow::closeEvent(QCloseEvent *event)
{
    // A work running stores its records through this window's database:
    // closed now, it would end half done. The close is refused as under a
    // modal dialog; the work's own "Abbrechen" is the way out.
    if (LongWork::current() && !ProgramEnd::requested()) {
        qDebug() << "the window's close is refused: a work runs";
        event->ignore();
        return;
    }
    // This has an effect even when the window stays: editors without changes are gone after a
    // refused close. A requested program end skips the refusal above and arrives here although a
    // work runs.
    if (closeRecordEditors()) {
        event->accept();
        closeAll->start();
    } else {
        // The reminder is left to the timer, so no message box opens inside the event handler.
        closeFailed->start();
        event->ignore();
    }
}

void ApplicationWindow::tellCloseFailed()
{
    qDebug() << "tellCloseFailed()";
    // The editors may have gone since the refusal; the close is then tried again and passes
    // through closeEvent() with all its checks.
    if (!recordEditorOpen()) {
        close();
        return;
    }
    DialogRequest request;
    request.title = QStringLiteral("Tessro-Qt");
    request.text = tr("<b>Bitte schliessen Sie die Fenster</b> mit bearbeiteten Daten.");
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Ok;
    request.defaultButton = QMessageBox::Ok;
    Dialogs::show(request, this);
}

QString ApplicationWindow::aboutText(const QString &productText) const
{
    const QString address = NetConfig::supportAddress();
    // Each arg() binds only to the literal before it, so a "%1" inside productText stays as it is.
    // productText is inserted as rich text: plain text must be escaped by the caller.
    return QStringLiteral("<b>") + QApplication::applicationName() + QStringLiteral("</b><br><br>")
        + tr("Programm Version") + QStringLiteral(": <b>") + QApplication::applicationVersion()
        + QStringLiteral("</b> ") + QStringLiteral("&nbsp;&nbsp;(") + QSysInfo::kernelType()
        + QLatin1Char(' ') + QSysInfo::buildCpuArchitecture() + QStringLiteral(")<br>") + productText
        + QStringLiteral("<br><br>") + tr("Bug-Reports bitte an")
        + QStringLiteral(": <a href=\"mailto: %1\">%1</a><br>").arg(address) + tr("Homepage")
        + QStringLiteral(" : <a href=\"%1\">%2</a>").arg(NetConfig::homepageUrl(), NetConfig::webHost());
}

void ApplicationWindow::aboutBox(const QString &productText)
{
    Dialogs::about(objectName(), aboutText(productText), this);
}

void ApplicationWindow::about()
{
    aboutBox(QString());
}

void ApplicationWindow::help()
{
    HelpViewer::showHelp(objectName());
    // Set at each call, so the shared viewer follows the window's present icon.
    HelpViewer::instance()->setWindowIcon(windowIcon());
}

void ApplicationWindow::aboutQt()
{
    QMessageBox::aboutQt(this, objectName());
}

void ApplicationWindow::tutorials()
{
    const QUrl tutorials(NetConfig::tutorialsUrl());
    if (!UrlOpener::openWebLink(tutorials))
        UrlOpener::tellNotOpened(tutorials, this);
}

void ApplicationWindow::chooseLang()
{
    if (!languageDialog)
        return;
    languageDialog->exec();
}

void ApplicationWindow::nameFormatSelected(QAction *action)
{
    const int id = action->data().toInt();
    qDebug("nameFormatSelected: %d", id);
    // Entry 142 stores format 1; any other id, also the 0 of an action without data, stores format
    // 0.
    if (!DalvoProps::setNameFormat(id == 142 ? 1 : 0))
        tellSettingNotStored();
}

void ApplicationWindow::dezimalTrennerSelected(QAction *action)
{
    // Entry 147 stores the point, any other id the comma.
    if (!DalvoProps::setDecimalSeparator(action->data().toInt() == 147 ? '.' : ','))
        tellSettingNotStored();
}

// The menus show the stored choice again: names and points are shown in it
// (nothing else was stored), and the user learns why and what to do.
void ApplicationWindow::tellSettingNotStored()
{
    // Done before the message, so the menus already show the choice in force while the user reads
    // it.
    restoreChoices();
    DalvoProps::tellNotStored(this);
}
