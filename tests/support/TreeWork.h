#pragma once
// What the trees of the program's windows do between two turns of the
// runner (LongWork), as their models tell it: the rows each takes, gives up
// or puts in another order. A sort or a reset counts every row. A test of
// long work reads the most a tree did between two turns.

#include <QAbstractItemModel>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTreeWidget>

#include <map>
#include <memory>

namespace TestSupport {

class TreeWork : public QObject
{
public:
    // fromNow: the rows the tree holds now are not counted as its work.
    explicit TreeWork(QTreeWidget *tree, bool fromNow = true)
        : m_tree(tree), m_rowsAtStart(fromNow ? 0 : tree->topLevelItemCount())
    {
        QAbstractItemModel *model = tree->model();
        const auto rows = [this](const QModelIndex &, int first, int last) { m_sinceTurn += last - first + 1; };
        connect(model, &QAbstractItemModel::rowsInserted, this, rows);
        connect(model, &QAbstractItemModel::rowsRemoved, this, rows);
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { m_sinceTurn += m_tree->topLevelItemCount(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { m_sinceTurn += m_tree->topLevelItemCount(); });
    }

    void turned()
    {
        m_most = qMax(m_most, m_sinceTurn);
        m_sinceTurn = 0;
    }
    // The stretch after the last turn counts as one more.
    qint64 most() const { return qMax(m_most, m_sinceTurn); }
    // The rows the tree held when it was first watched, unless watched
    // from then on.
    int rowsAtStart() const { return m_rowsAtStart; }

private:
    QPointer<QTreeWidget> m_tree;
    const int m_rowsAtStart;
    qint64 m_sinceTurn = 0;
    qint64 m_most = 0;
};

// Every tree of the program's windows, each watched from the first turn it
// is seen at (a list made during the work fills after its first turn).
class TreesWork
{
public:
    // At a turn of the runner: a tree seen first took its rows since the
    // last turn.
    void turned()
    {
        watchNew(false);
        for (auto &watched : m_trees)
            watched.second->turned();
    }
    // The trees there are now, from now on.
    void watchFromNow() { watchNew(true); }
    // Null when the tree was never seen at a turn.
    const TreeWork *of(QTreeWidget *tree) const
    {
        const auto found = m_trees.find(tree);
        return found == m_trees.end() ? nullptr : found->second.get();
    }

private:
    void watchNew(bool fromNow)
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *tree = qobject_cast<QTreeWidget *>(widget);
            if (tree && m_trees.find(tree) == m_trees.end())
                m_trees.emplace(tree, std::make_unique<TreeWork>(tree, fromNow));
        }
    }

    std::map<QTreeWidget *, std::unique_ptr<TreeWork>> m_trees;
};

} // namespace TestSupport
