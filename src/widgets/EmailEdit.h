#pragma once
// A line edit for e-mail addresses whose text is red while the address is
// not acceptable.

#include <QLineEdit>

class QValidator;

// The shared e-mail validator, owned by parent.
QValidator *createEmailValidator(QObject *parent);

class EmailEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit EmailEdit(QWidget *parent = nullptr);

public slots:
    void adjustTextColor();
};
