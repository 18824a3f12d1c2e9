/*
 * Edits a table cell through a combo box filled from the column's list. The view calls
 * createEditor, then setEditorData to show the cell's text, and on commit setModelData, which
 * writes the text back and emits valueChanged. The lists are read through a pointer at each step,
 * so they must outlive the delegate's use of them.
 */
#include "widgets/ComboBoxDelegate.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace {

// A right click on an open editor must not reach the table's own menu.
class Delegate : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void contextMenuEvent(QContextMenuEvent *) override {}
};

} // namespace

ComboBoxDelegate::ComboBoxDelegate(QObject *parent, QVector<QStringList> *lists)
    : QItemDelegate(parent), m_lists(lists)
{
}

const QStringList *ComboBoxDelegate::columnList(int column) const
{
    if (!m_lists || column < 0 || column >= m_lists->size())
        return nullptr;
    return &m_lists->at(column);
}

QWidget *ComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    const QStringList *list = columnList(index.column());
    // Given no editor, the view opens nothing, so a column without choices cannot be edited here.
    if (!list || list->isEmpty())
        return nullptr;
    auto *editor = new Delegate(parent);
    editor->setEditable(true);
    // Typed text must not become a new entry, or the combo box's positions would no longer match
    // the list's.
    editor->setInsertPolicy(QComboBox::NoInsert);
    editor->setInputMethodHints(Qt::ImhNoPredictiveText);
    editor->addItems(*list);
    auto *completer = new QCompleter(*list, editor);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    editor->setCompleter(completer);
    return editor;
}

void ComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    const QStringList *list = columnList(index.column());
    if (!combo || combo->count() == 0 || !list)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    const int position = list->indexOf(text);
    // Text outside the list, such as a first typed key, is shown as it stands and leaves the index
    // alone.
    if (position >= 0)
        combo->setCurrentIndex(position);
    else
        combo->setEditText(text);
}

void ComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    int value = combo->currentIndex();
    const QStringList *list = columnList(index.column());
    // Typing need not move the current index: with A, B, C opened on A, typing C finds position 2,
    // which replaces 0. Text not in the list leaves the combo box's own index as the value.
    if (combo->lineEdit() && list && combo->lineEdit()->text() != index.data(Qt::EditRole).toString()) {
        const int typed = list->indexOf(combo->lineEdit()->text());
        if (typed != -1)
            value = typed;
    }
    // Written before the signal, so that a slot redrawing the cell has the last word.
    model->setData(index, combo->currentText(), Qt::EditRole);
    emit valueChanged(index.row(), index.column(), value);
}

void ComboBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
