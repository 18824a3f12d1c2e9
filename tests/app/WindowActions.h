#pragma once
// Everything a user can set off in a window, found from the window itself:
// every entry of its menus (the menu bar's, each submenu's, every context
// menu a widget of it holds), every action with a shortcut, every button
// and every shortcut object, and a double click on the first row of each of
// its lists. One added later is found too. Each can be fired as the user
// does it: a click on the entry of its menu (popped up first), its key, a
// click on the button, a double click on the row; the events go through
// the application as the window system's would.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <QtTest>

#include <functional>

struct WindowTrigger
{
    QString name;
    QPointer<QAction> action;
    QPointer<QAbstractButton> button;
    QPointer<QShortcut> shortcut;
    QPointer<QAbstractItemView> view;
};

namespace WindowActions {

// The menu that shows the action, if any.
inline QMenu *menuOf(QAction *action)
{
    for (QWidget *widget : action->associatedWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(widget))
            return menu;
    }
    return nullptr;
}

inline QString actionName(QAction *action)
{
    QString name = action->text();
    name.remove(QLatin1Char('&'));
    if (QMenu *menu = menuOf(action)) {
        QString title = menu->title();
        title.remove(QLatin1Char('&'));
        name = (title.isEmpty() ? QStringLiteral("menu") : title) + QStringLiteral(" > ") + name;
    }
    if (!action->shortcut().isEmpty())
        name += QStringLiteral(" (%1)").arg(action->shortcut().toString());
    return name;
}

// Every trigger of the window; an action the user cannot reach (in no menu,
// without a shortcut) is none.
inline QList<WindowTrigger> triggersOf(QWidget *window)
{
    QList<WindowTrigger> triggers;
    QList<QAction *> seen;
    const auto addAction = [&](QAction *action) {
        if (!action || seen.contains(action) || action->isSeparator() || action->menu())
            return;
        seen << action;
        if (menuOf(action) || !action->shortcut().isEmpty())
            triggers << WindowTrigger{actionName(action), action, nullptr, nullptr, nullptr};
    };
    for (QAction *action : window->findChildren<QAction *>())
        addAction(action);
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        for (QAction *action : widget->actions())
            addAction(action);
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        QString name = button->text().remove(QLatin1Char('&'));
        if (name.isEmpty())
            name = button->toolTip().left(40);
        triggers << WindowTrigger{QStringLiteral("button \"%1\"").arg(name), nullptr, button, nullptr, nullptr};
    }
    for (QShortcut *shortcut : window->findChildren<QShortcut *>())
        triggers << WindowTrigger{QStringLiteral("shortcut %1").arg(shortcut->key().toString()), nullptr, nullptr,
                                  shortcut, nullptr};
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->model() && view->model()->rowCount() > 0)
            triggers << WindowTrigger{QStringLiteral("double click in %1").arg(view->objectName().isEmpty()
                                                                                   ? QString::fromLatin1(view->metaObject()->className())
                                                                                   : view->objectName()),
                                      nullptr, nullptr, nullptr, view};
    }
    return triggers;
}

inline void pressKeys(QWidget *window, const QKeySequence &keys)
{
    if (keys.isEmpty())
        return;
    const int combined = keys[0];
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key(combined & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
}

// Fires the trigger as the user would; the window is where keys go.
inline void fire(const WindowTrigger &trigger, QWidget *window)
{
    if (QAction *action = trigger.action) {
        if (QMenu *menu = menuOf(action)) {
            const QPointer<QMenu> shown(menu);
            menu->popup(window->mapToGlobal(QPoint(10, 10)));
            const QRect place = menu->actionGeometry(action);
            if (place.isValid())
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
            if (shown)
                shown->hide();
        }
        if (action)
            pressKeys(window, action->shortcut());
    } else if (QAbstractButton *button = trigger.button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    } else if (QShortcut *shortcut = trigger.shortcut) {
        pressKeys(shortcut->parentWidget() ? shortcut->parentWidget() : window, shortcut->key());
    } else if (QAbstractItemView *view = trigger.view) {
        const QRect row = view->visualRect(view->model()->index(0, 0));
        if (row.isValid())
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    }
}

// Counts what a trigger set off (an action triggered, a button clicked, a
// shortcut activated, a row double-clicked) while counting is on.
class Reached : public QObject
{
public:
    explicit Reached(const QList<WindowTrigger> &triggers)
    {
        for (const WindowTrigger &trigger : triggers) {
            const QString name = trigger.name;
            const auto note = [this, name] {
                if (counting)
                    names << name;
            };
            if (trigger.action)
                connect(trigger.action, &QAction::triggered, this, note);
            else if (trigger.button)
                connect(trigger.button, &QAbstractButton::clicked, this, note);
            else if (trigger.shortcut)
                connect(trigger.shortcut, &QShortcut::activated, this, note);
            else if (trigger.view)
                connect(trigger.view, &QAbstractItemView::doubleClicked, this, note);
        }
    }

    bool counting = false;
    QStringList names;
};

} // namespace WindowActions
