#pragma once
// A figure of the rulebook named by its number, e.g. 1145ba. The first digit
// is the discipline; an invalid text never survives in a figure.

#include <QString>

bool isValidFigureNumber(const QString &text);

class FigureNumber
{
public:
    FigureNumber() = default;
    explicit FigureNumber(const QString &text) { set(text); }

    FigureNumber &set(const QString &text);
    bool isSet() const { return !m_text.isEmpty(); }
    int discipline() const;
    int number() const;
    const QString &text() const { return m_text; }

    bool operator==(const FigureNumber &other) const { return m_text == other.m_text; }
    bool operator!=(const FigureNumber &other) const { return m_text != other.m_text; }
    bool operator==(const QString &text) const { return m_text == text; }
    bool operator!=(const QString &text) const { return m_text != text; }

private:
    QString m_text;
};

extern const FigureNumber nullFigure;
