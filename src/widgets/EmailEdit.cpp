#include "widgets/EmailEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

// The ending of the domain is any top-level domain: two or more letters
// (".de", ".online", ".berlin", also in other scripts, ".рф") or its
// ASCII form ("xn--p1ai"). Domains may be written in any script.
QValidator *createEmailValidator(QObject *parent)
{
    static const QRegularExpression address(
        QStringLiteral("\\b\\S+@[\\p{L}\\p{N}.-]+\\.(?:\\p{L}{2,63}|xn--[a-z0-9-]{1,59})\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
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
