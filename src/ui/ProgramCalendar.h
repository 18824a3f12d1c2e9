#pragma once
// The calendar pop-up of a date field. It names months and days in the
// language chosen for the program's texts, not in the computer's, and
// follows a change of that language; weeks start on Monday. Only the
// calendar takes the program's locale: numbers keep the forms the program
// sets on its own (the decimal mark of the settings).

#include <QCalendarWidget>

class QDateEdit;

class ProgramCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit ProgramCalendar(QWidget *parent = nullptr);

    // Turns on the field's calendar pop-up with a calendar of this kind.
    static ProgramCalendar *attachTo(QDateEdit *field);

protected:
    void changeEvent(QEvent *event) override;

private:
    void followProgramLanguage();
};
