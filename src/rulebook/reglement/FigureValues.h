#pragma once
// Figures of the rulebook catalogue: the figure number, a catalogue entry and
// the filter of a catalogue search. They stand with the rulebook database
// because its catalogue lookups return them and the registration data, which
// builds on the rulebook, stores them on every score sheet.

#include <QList>
#include <QString>

// True when the whole text is a figure number: a discipline digit 1, 2, 4-7,
// three digits, a lower-case letter and at most one further letter "a".
bool isValidFigureNumber(const QString &text);

// A figure number, or empty; an invalid text never survives in it.
class FigureNumber
{
public:
    FigureNumber() = default;
    FigureNumber(const QString &text) { set(text); }

    FigureNumber &set(const QString &text);
    bool isSet() const { return !m_text.isEmpty(); }
    const QString &text() const { return m_text; }
    int discipline() const;
    int number() const;

    bool operator==(const FigureNumber &other) const { return m_text == other.m_text; }
    bool operator!=(const FigureNumber &other) const { return m_text != other.m_text; }
    bool operator==(const QString &text) const { return m_text == text; }

private:
    QString m_text;
};

// One figure of the catalogue. Equal figures have equal numbers, so that
// indexOf finds a figure by its number alone.
struct ACFigure
{
    ACFigure() = default;
    void clear();
    bool isValid() const { return number.isSet() && !text.isEmpty(); }
    bool operator==(const ACFigure &other) const { return number == other.number; }

    FigureNumber number;
    QString text;
    double points = 0.0;
};

using ACFigureList = QList<ACFigure>;

// The filter of a catalogue search; empty texts and zeros mean "no condition".
// With an empty number only a discipline of 1 to 7 selects figures; exact
// points other than 0 make the bounds irrelevant.
struct FigureQuery
{
    QString number;
    int discipline = 0;
    QString text;
    double pointsFrom = 0.0;
    double pointsTo = 0.0;
    double points = 0.0;
};
