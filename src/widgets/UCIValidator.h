#pragma once
// The validator of a UCI-ID line edit: complete at eleven digits or when
// empty (a person without an id), incomplete (shown red) while the text
// begins with a digit, refused otherwise.

#include <QRegExpValidator>

class UCIValidator : public QRegExpValidator
{
public:
    explicit UCIValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
