#pragma once
// An action that keeps its position number in its data and inserts itself
// into its menu or tool bar before the first numbered action whose number is
// greater or equal. Menus built from independent pieces thus keep one order,
// and the number is also the menu id that selects the entry's text.

#include <QAction>
#include <QKeySequence>

class QMenu;

class DalvoAction : public QAction
{
public:
    DalvoAction(QWidget *target, const QString &text, int position);
    DalvoAction(QWidget *target, const QString &text, QObject *receiver, const char *member,
                const QKeySequence &shortcut, int position);
    DalvoAction(QWidget *target, const QIcon &icon, const QString &text, QObject *receiver,
                const char *member, const QKeySequence &shortcut, int position);
    ~DalvoAction() override;

    // Inserts the submenu into the menu at its position; returns the
    // submenu's action, which then carries the position.
    static QAction *insertMenu(QMenu *target, QMenu *sub, int position);

    // The first numbered action of the widget whose number is >= position.
    static QAction *actionBefore(const QWidget *target, int position);

private:
    void place(QWidget *target, QObject *receiver, const char *member, const QKeySequence &shortcut,
               int position);
};
