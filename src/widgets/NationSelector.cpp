/*
 * Fills an editable combo box from the built-in codes, ties a validator and a completer to it and
 * then selects the code given. The member codes keeps the built-in list unchanged, so setNation()
 * can look a code up there and restore the first item after another code has taken its place.
 */
#include "widgets/NationSelector.h"
#include "db/Nations.h"
#include "widgets/Validator.h"

#include <QCompleter>
#include <QLineEdit>

NationSelector::NationSelector(QWidget *parent, const char *code) : QComboBox(parent)
{
    build(code);
}

NationSelector::NationSelector(QWidget *parent, const QString &code) : QComboBox(parent)
{
    build(code.toUtf8().constData());
}

NationSelector::~NationSelector()
{
    // The line edit is the validator's parent and still exists here; deleting the validator first
    // takes it off its parent's list, so it is not deleted twice.
    delete validator;
    validator = nullptr;
}

void NationSelector::build(const char *code)
{
    setEditable(true);
    // The list must be filled before setNation() runs, which does nothing while it is empty.
    Nations::defaultCodeList(codes);
    addItems(codes);
    lineEdit()->setMaxLength(3);
    validator = new Validator(lineEdit());
    lineEdit()->setValidator(validator);
    auto *completer = new QCompleter(codes, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
    setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    setNation(code);
}

void NationSelector::setNation(const char *code)
{
    if (!code || codes.isEmpty())
        return;
    // The first item may still show a code that is not built in.
    setItemText(0, codes.first());
    const QString text = QString::fromUtf8(code);
    const int index = codes.indexOf(text);
    if (index >= 0) {
        setCurrentIndex(index);
        return;
    }
    setCurrentIndex(0);
    setItemText(0, text);
}
