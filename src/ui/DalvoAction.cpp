/*
 * Builds actions that sort themselves into a widget by number. The constructors differ only in
 * what they hand to place, which stores the number, makes the optional connection and shortcut,
 * and then inserts the action. The order holds as long as the numbered actions already present are
 * in ascending order.
 */
#include "ui/DalvoAction.h"

#include <QMenu>

DalvoAction::DalvoAction(QWidget *target, const QString &text, int position)
    : QAction(text, target)
{
    place(target, nullptr, nullptr, QKeySequence(), position);
}

DalvoAction::DalvoAction(QWidget *target, const QString &text, QObject *receiver, const char *member,
                         const QKeySequence &shortcut, int position)
    : QAction(text, target)
{
    place(target, receiver, member, shortcut, position);
}

DalvoAction::DalvoAction(QWidget *target, const QIcon &icon, const QString &text, QObject *receiver,
                         const char *member, const QKeySequence &shortcut, int position)
    : QAction(icon, text, target)
{
    place(target, receiver, member, shortcut, position);
}

DalvoAction::~DalvoAction() = default;

void DalvoAction::place(QWidget *target, QObject *receiver, const char *member,
                        const QKeySequence &shortcut, int position)
{
    // Stored even without a target, so that later insertions can compare against it.
    setData(position);
    // The string form of connect needs a member wrapped in SLOT() or SIGNAL(); a wrong name shows
    // up only at run time.
    if (receiver && member)
        connect(this, SIGNAL(triggered(bool)), receiver, member);
    if (!shortcut.isEmpty())
        setShortcut(shortcut);
    if (!target)
        return;
    if (QAction *before = actionBefore(target, position))
        target->insertAction(before, this);
    else
        target->addAction(this);
}

QAction *DalvoAction::actionBefore(const QWidget *target, int position)
{
    const QList<QAction *> actions = target->actions();
    for (QAction *action : actions) {
        // Actions without data, such as plain separators, are skipped. With 10, 20 and 30 present,
        // a new 20 goes before the old 20, and a 40 finds nothing and is appended.
        if (action->data().isValid() && action->data().toInt() >= position)
            return action;
    }
    return nullptr;
}

QAction *DalvoAction::insertMenu(QMenu *target, QMenu *sub, int position)
{
    QAction *before = actionBefore(target, position);
    QAction *action = before ? target->insertMenu(before, sub) : target->addMenu(sub);
    // The submenu's own action gets the number, so later entries can be placed around it. QMenu
    // does not take ownership of the submenu.
    action->setData(position);
    return action;
}
