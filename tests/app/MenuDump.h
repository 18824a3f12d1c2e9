#pragma once
// The menu tree of a window as text, for comparing with the expected order.

#include <QAction>
#include <QMenu>
#include <QStringList>

// One line per entry: "id text shortcut", submenus indented below their entry.
inline QStringList dumpMenu(const QList<QAction *> &actions, const QString &indent = QString())
{
    QStringList lines;
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            lines << indent + QStringLiteral("-- %1").arg(action->data().toString());
            continue;
        }
        lines << indent + QStringLiteral("%1 %2 %3")
                              .arg(action->data().isValid() ? action->data().toString() : QStringLiteral("."),
                                   action->text(), action->shortcut().toString());
        if (action->menu())
            lines += dumpMenu(action->menu()->actions(), indent + QStringLiteral("  "));
    }
    return lines;
}
