#pragma once
// The menu tree of a window as text, for comparing with the expected order,
// and its entries by menu id.

#include <QAction>
#include <QMenu>
#include <QKeySequence>
#include <QStringList>
#include <QStyleFactory>

// The entry of a menu that carries this menu id, or null.
inline QAction *entry(QMenu *menu, int id)
{
    for (QAction *action : menu->actions()) {
        if (action->data().isValid() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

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

// The base window's menus in German source texts; touch mode has neither the
// font entry nor the style submenu.
inline QStringList expectedMenuTree(bool touch)
{
    QStringList tree{
        "0 Datei ",
        "  -- 98",
        "  99 Quit " + QKeySequence(QKeySequence::Quit).toString(),
        "100 Einstellungen ",
    };
    if (!touch) {
        tree << "  101 Schrift "
             << "  103 Style ";
        for (const QString &name : QStyleFactory::keys())
            tree << QStringLiteral("    . %1 ").arg(name);
    }
    tree += QStringList{
        "  110 Sprache... ",
        "  -- 109",
        "  140 Namen Format ",
        "    141 Vorname Nachname ",
        "    142 Nachname, Vorname ",
        "  145 Dezimal Trennzeichen ",
        "    146 ,  (Komma) ",
        "    147 .  (Punkt) ",
        "  -- 179",
        "200 Werkzeuge ",
        "300 Application ",
        "900 Help ",
        "  901 Help " + QKeySequence(QKeySequence::HelpContents).toString(),
        QString::fromUtf8("  912 über Morvik Ctrl+F1"),
        "  980 Tutorials ",
        "  990 About Qt ",
        "  991 Tooltipps ",
    };
    return tree;
}
