#include "widgets/EmailEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

QValidator *createEmailValidator(QObject *parent)
{
    static const QRegularExpression address(QStringLiteral("\\b\\S+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return new QRegularExpressionValidator(address, parent);
}

EmailEdit::EmailEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(createEmailValidator(this));
    connect(this, &QLineEdit::textChanged, this, &EmailEdit::adjustTextColor);
}

void EmailEdit::adjustTextColor()
{
    setStyleSheet(hasAcceptableInput() ? QStringLiteral("QLineEdit { color: black;}")
                                       : QStringLiteral("QLineEdit { color: red;}"));
}
