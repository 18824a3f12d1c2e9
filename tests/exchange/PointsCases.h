#pragma once
// Points texts as an entry file may carry them, the same cases for every
// reader: a value is read whole or refused with the file's text, never read
// in part. Each case gives the refusal's words, with %1 for the name the
// reader gives the entry, or, when read, the hundredths stored.

#include <QString>
#include <QVector>

namespace PointsCases {

struct Case
{
    const char *tag;
    QString text;
    QString error; // empty: read
    int stored;

    // The refusal's words for the entry named owner; empty when read.
    QString errorFor(const QString &owner) const { return error.isEmpty() ? error : error.arg(owner); }
};

inline QVector<Case> best()
{
    return {
        {"thousands mark", QStringLiteral("1.000,00"), QStringLiteral("<b>1.000,00</b> von <b>%1</b> ist keine Punktzahl"), 0},
        {"four whole digits", QStringLiteral("1000,00"), QStringLiteral("<b>1000,00</b> von <b>%1</b> ist zu hoch (höchstens 655,35 Punkte)"), 0},
        {"largest", QStringLiteral("655,35"), QString(), 65535},
        {"just beyond the field", QStringLiteral("655.36"), QStringLiteral("<b>655,36</b> von <b>%1</b> ist zu hoch"), 0},
        {"exponent", QStringLiteral("1e3"), QStringLiteral("<b>1e3</b> von <b>%1</b> ist keine Punktzahl"), 0},
        {"letters after", QStringLiteral("12,5abc"), QStringLiteral("<b>12,5abc</b> von <b>%1</b> ist keine Punktzahl"), 0},
        {"third decimal", QStringLiteral("12,345"), QStringLiteral("<b>12,345</b> von <b>%1</b> ist keine Punktzahl"), 0},
        {"blanks around", QStringLiteral(" 12,50 "), QString(), 1250},
        {"empty", QString(), QString(), 0},
        {"negative", QStringLiteral("-1"), QStringLiteral("<b>-1,00</b> von <b>%1</b> ist negativ"), 0},
    };
}

// Declared points have no 16-bit field; their form holds three whole digits.
inline QVector<Case> declared()
{
    return {
        {"thousands mark", QStringLiteral("1.000,00"), QStringLiteral("<b>1.000,00</b> von <b>%1</b> sind keine Punktzahl"), 0},
        {"four whole digits", QStringLiteral("1000,00"), QStringLiteral("<b>1000,00</b> von <b>%1</b> sind zu hoch (höchstens 999,99 Punkte)"), 0},
        {"beyond the best points' field", QStringLiteral("655,36"), QString(), 65536},
        {"exponent", QStringLiteral("1e3"), QStringLiteral("<b>1e3</b> von <b>%1</b> sind keine Punktzahl"), 0},
        {"letters after", QStringLiteral("12,5abc"), QStringLiteral("<b>12,5abc</b> von <b>%1</b> sind keine Punktzahl"), 0},
        {"blanks around", QStringLiteral(" 12,50 "), QString(), 1250},
        {"negative", QStringLiteral("-1"), QStringLiteral("<b>-1,00</b> von <b>%1</b> sind negativ"), 0},
    };
}

} // namespace PointsCases
