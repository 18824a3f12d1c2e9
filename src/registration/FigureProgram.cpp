#include "registration/FigureProgram.h"

#include <QDebug>

namespace {

constexpr quint32 Polynomial = 0xEDB88320u;

// The value of one figure in the checksum; the discipline digit does not
// enter it, and of a six-character figure only the length counts.
quint32 figureCode(const FigureNumber &figure)
{
    const QString &text = figure.text();
    quint32 code = quint32(figure.number() % 1000) * 25 + quint32(text.at(4).unicode() - 'a');
    if (text.size() == 6)
        code *= 25;
    return code;
}

quint32 feed16(quint32 reg, quint32 code)
{
    for (int step = 0; step < 16; ++step) {
        const quint32 bit = (reg ^ code) & 1u;
        reg >>= 1;
        if (bit)
            reg ^= Polynomial;
        code >>= 1;
    }
    return reg;
}

} // namespace

FigureProgram::FigureProgram() : figures(Size) {}

void FigureProgram::clear()
{
    figures.fill(FigureNumber(), Size);
    discipline = 0;
}

FigureNumber FigureProgram::at(int index) const
{
    if (index < 0 || index >= figures.size()) {
        qDebug() << "return Null figure";
        return nullFigure;
    }
    return figures.at(index);
}

bool FigureProgram::setFigure(int index, const FigureNumber &figure)
{
    if (index < 0 || index >= figures.size())
        return false;
    const bool accepted = discipline == 0 || figure.discipline() == discipline;
    const bool tookDiscipline = figures.at(index).discipline() != 0;
    figures[index] = accepted ? figure : FigureNumber();
    // Every stored figure carries the program's discipline, so only taking
    // one away calls for a look at all the others; a sheet is read figure by
    // figure.
    if (accepted && figure.discipline() != 0)
        discipline = figure.discipline();
    else if (tookDiscipline)
        updateDiscipline();
    return accepted;
}

bool FigureProgram::setFigure(int index, const QString &text)
{
    return setFigure(index, FigureNumber(text));
}

void FigureProgram::updateDiscipline()
{
    discipline = 0;
    for (const FigureNumber &figure : qAsConst(figures)) {
        discipline = figure.discipline();
        if (discipline != 0)
            return;
    }
}

bool FigureProgram::fitsDiscipline(const FigureNumber &figure) const
{
    return discipline == 0 || discipline == figure.discipline();
}

quint32 FigureProgram::checksum() const
{
    quint32 reg = 0;
    for (const FigureNumber &figure : figures) {
        if (figure.isSet())
            reg = feed16(reg, figureCode(figure) & 0xFFFFu);
    }
    return reg;
}
