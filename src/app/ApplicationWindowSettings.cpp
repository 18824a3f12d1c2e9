// The stored choices brought back at start, the style and font choices and
// the window's context menu.
#include "app/ApplicationWindow.h"

#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "ui/DalvoTouchArea.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QFontDialog>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Checks the first entry of the group carrying the id; checking does not
// trigger it, so nothing is stored.
void checkEntry(QActionGroup *group, int id)
{
    for (QAction *action : group->actions()) {
        if (action->data().toInt() == id) {
            action->setChecked(true);
            return;
        }
    }
}

} // namespace

void ApplicationWindow::restoreSettings()
{
    languageChanged();
    restoreDatabaseSettings();
    const QFont font = QSettings().value(QStringLiteral("GlobalFont")).value<QFont>();
    if (font != QFont())
        QApplication::setFont(font);
    fitToScreen();
}

// What the data database stores is read again whenever another file is
// opened: the choices of the previous one are not this one's.
void ApplicationWindow::restoreDatabaseSettings()
{
    restoreTooltips();
    restoreChoices();
    restoreStyle();
}

void ApplicationWindow::restoreStyle()
{
    // A style that could not be read, or none stored, leaves the one shown.
    const StoredSetting style = DalvoProps::instance()->read("STYLE");
    if (!style.isRead()) {
        qWarning().noquote() << "restoreStyle: the style is not read:" << style.reason();
        return;
    }
    if (!style.isStored())
        return;
    QAction chosen(style.text(), nullptr);
    styleSelected(&chosen);
}

void ApplicationWindow::restoreTooltips()
{
    if (touchInput()) {
        tooltipAction->setChecked(false);
        tooltipAction->setVisible(false);
        return;
    }
    // A choice that could not be read leaves the entry as it is; switching
    // it reads the stored one again.
    const StoredSetting stored = DalvoProps::instance()->read("TOOLTIP");
    if (!stored.isRead()) {
        qWarning().noquote() << "restoreTooltips: the choice is not read:" << stored.reason();
        return;
    }
    showTooltips(stored.intOr(1) != 0);
}

void ApplicationWindow::restoreChoices()
{
    if (nameFormatGroup) {
        const bool lastNameFirst = DalvoProps::nameFormat();
        qDebug("NameFormat=%d", lastNameFirst ? 1 : 0);
        checkEntry(nameFormatGroup, lastNameFirst ? 142 : 141);
    }
    if (decimalGroup)
        checkEntry(decimalGroup, DalvoProps::decimalSeparator() == '.' ? 147 : 146);
}

// The most the window takes of its screen: the whole width, and the height
// less a margin for the desktop's own bars.
QSize ApplicationWindow::roomOnScreen() const
{
    const QScreen *screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), sizeHint());
    return QSize(available.width(), available.height() - 100);
}

void ApplicationWindow::fitToScreen()
{
    adjustSize();
    updateGeometry();
    const QSize hint = sizeHint();
    const QSize maximum = roomOnScreen();
    qDebug("height: hint=%d / %d   maxScreen=%d / %d", hint.width(), hint.height(), maximum.width(),
           maximum.height());
    resize(DalvoTouchArea::cappedSize(hint, maximum));
}

void ApplicationWindow::styleSelected(QAction *action)
{
    if (touchInput())
        return;
    QStyle *style = QStyleFactory::create(action->text());
    if (!style)
        return;
    // The stored style, applied again at start, needs no write; a style
    // that could not be stored, or read to know whether it must be, is not
    // applied either.
    DalvoProps *props = DalvoProps::instance();
    const StoredSetting stored = props->read("STYLE");
    if (!stored.isRead() || (action->text() != stored.text() && !props->setString("STYLE", action->text()))) {
        delete style;
        tellSettingNotStored();
        return;
    }
    QApplication::setStyle(style);
}

void ApplicationWindow::chooseFont()
{
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, this->font(), this, QString());
    if (accepted)
        useFont(font);
}

void ApplicationWindow::useFont(const QFont &font)
{
    QApplication::setFont(font);
    if (Dialogs::question(windowTitle(), tr("Möchten Sie diese Einstellung in Zukunft immer verwenden?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this)
        == QMessageBox::Yes)
        QSettings().setValue(QStringLiteral("GlobalFont"), font);
}

void ApplicationWindow::contextMenuEvent(QContextMenuEvent *event)
{
    if (applicationMenu && !applicationMenu->actions().isEmpty())
        applicationMenu->exec(QCursor::pos());
    else
        QMainWindow::contextMenuEvent(event);
}
