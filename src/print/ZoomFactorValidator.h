#pragma once
// The zoom percentage typed in the print preview: 1 to 1000 with one decimal,
// an optional "%" at the end. While typing, up to four digits stay editable
// even beyond the range; more are refused.

#include <QDoubleValidator>

class ZoomFactorValidator : public QDoubleValidator
{
public:
    ZoomFactorValidator(double bottom, double top, int decimals, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
