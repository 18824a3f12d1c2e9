/*
 * Copies the entry into the button, independent of the caller's list.
 */
#include "net/CompetitionButton.h"

CompetitionButton::CompetitionButton(const HttpCompetition &entry, QWidget *parent)
    : QToolButton(parent), competition(entry)
{
}
