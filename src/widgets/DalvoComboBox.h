#pragma once
// The program's drop-down list: named, without predictive text input, and
// never narrower than the longest text it was given.

#include <QComboBox>

class DalvoComboBox : public QComboBox
{
public:
    DalvoComboBox(QWidget *parent, const char *name);
    DalvoComboBox(bool editable, QWidget *parent, const char *name);
    ~DalvoComboBox() override = default;

    // Widens the minimum width to chars "x" characters plus the arrow; it
    // never shrinks.
    void adjustMinimumWidth(int chars);
    void addItems(const QStringList &items);
};
