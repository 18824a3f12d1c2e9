#pragma once
// The zoom percentage typed in the print preview: 1 to 1000 with one decimal,
// an optional "%" at the end. While typing, up to four digits stay editable
// even beyond the range; more are refused. The number is written the way of
// the program's language ("12,5" in German), whatever the computer's own
// settings, and read back the same way; a thousands separator is neither
// shown nor taken.

#include <QDoubleValidator>
#include <QLocale>

class ZoomFactorValidator : public QDoubleValidator
{
public:
    ZoomFactorValidator(double bottom, double top, int decimals, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // The locale every zoom text is written and read with.
    static QLocale numberLocale();
};
