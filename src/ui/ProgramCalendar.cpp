#include "ui/ProgramCalendar.h"

#include "db/ProgramLocale.h"

#include <QDateEdit>
#include <QEvent>

ProgramCalendar::ProgramCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    followProgramLanguage();
}

ProgramCalendar *ProgramCalendar::attachTo(QDateEdit *field)
{
    auto *calendar = new ProgramCalendar(field);
    field->setCalendarPopup(true);
    field->setCalendarWidget(calendar);
    return calendar;
}

// The texts of a newly chosen language announce themselves with a
// LanguageChange; by then the program's locale has been switched.
void ProgramCalendar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        followProgramLanguage();
    QCalendarWidget::changeEvent(event);
}

void ProgramCalendar::followProgramLanguage()
{
    setLocale(ProgramLocale::locale());
    // A locale brings its own first day of the week.
    setFirstDayOfWeek(Qt::Monday);
}
