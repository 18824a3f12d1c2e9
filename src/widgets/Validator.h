#pragma once
// The validator of a nation-code input: upper-cases what is typed, accepts
// three letters and shows a shorter code in red.

#include <QRegExpValidator>

class Validator : public QRegExpValidator
{
public:
    explicit Validator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
