/*
 * Gathers the texts a window shows into one flat list, in the order its widgets are found.
 * visibleTexts() walks the window and its descendants, takes each one's tooltip and main text, and
 * hands it to itemTexts() for texts held per tab or column. Menu entries come last through
 * actionTexts(), which follows submenus. Nothing is kept between calls.
 */
#pragma once
// What a person sees of a window: titles, labels, buttons, tabs, column
// headers, menus and tooltips.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QTreeWidget>

namespace VisibleTexts {

// Calls itself for an entry that opens a submenu, so a nested entry follows the one that opens it.
inline QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *action : actions) {
        texts << action->text() << action->toolTip();
        if (action->menu())
            texts += actionTexts(action->menu()->actions());
    }
    return texts;
}

inline QStringList itemTexts(QWidget *widget)
{
    QStringList texts;
    if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i) << tabs->tabToolTip(i);
    } else if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
        for (int column = 0; column < tree->columnCount(); ++column)
            texts << tree->headerItem()->text(column);
    } else if (auto *header = qobject_cast<QHeaderView *>(widget); header && header->model()) {
        for (int section = 0; section < header->count(); ++section)
            texts << header->model()->headerData(section, header->orientation()).toString();
    }
    return texts;
}

inline QStringList visibleTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : qAsConst(widgets)) {
        // isVisibleTo() asks whether the widget would show if the window did, so a window not yet
        // shown still yields its texts, while explicitly hidden parts stay out.
        if (widget != window && !widget->isVisibleTo(window))
            continue;
        texts << widget->toolTip();
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            texts << edit->placeholderText();
        texts += itemTexts(widget);
    }
    texts += actionTexts(window->actions());
    if (auto *main = qobject_cast<QMainWindow *>(window))
        texts += actionTexts(main->menuBar()->actions());
    // QString() equals the empty string, so this drops every blank entry; repeated texts stay.
    texts.removeAll(QString());
    return texts;
}

} // namespace VisibleTexts
