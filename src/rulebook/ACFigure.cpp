/*
 * Resets a figure to empty, so isValid() is false until refilled.
 */
#include "rulebook/ACFigure.h"

void ACFigure::clear()
{
    number = FigureNumber();
    text.clear();
    points = 0.0;
}
