#pragma once
// An editable drop-down list of the built-in three-letter nation codes. A
// code that is not built in is shown as it is, in place of the first item.

#include <QComboBox>
#include <QStringList>

class Validator;

class NationSelector : public QComboBox
{
public:
    NationSelector(QWidget *parent, const char *code);
    NationSelector(QWidget *parent, const QString &code);
    ~NationSelector() override;

    // A null code changes nothing.
    void setNation(const char *code);

private:
    void build(const char *code);

    Validator *validator = nullptr;
    QStringList codes;
};
