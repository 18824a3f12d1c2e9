/*
 * Sets up a combo box and raises its minimum width to fit the longest text added through addItems.
 */
#include "widgets/DalvoComboBox.h"

#include <QFontMetrics>

DalvoComboBox::DalvoComboBox(QWidget *parent, const char *name) : QComboBox(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    setInputMethodHints(Qt::ImhNoPredictiveText);
}

DalvoComboBox::DalvoComboBox(bool editable, QWidget *parent, const char *name) : QComboBox(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    setEditable(editable);
    setInputMethodHints(Qt::ImhNoPredictiveText);
}

void DalvoComboBox::adjustMinimumWidth(int chars)
{
    // With an x 7 pixels wide, 10 characters give 88.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('x')) * chars + 18;
    if (minimumWidth() < width)
        setMinimumWidth(width);
}

// Not virtual in QComboBox: a call through a base pointer adds the items without widening.
void DalvoComboBox::addItems(const QStringList &items)
{
    int longest = 0;
    for (const QString &item : items)
        longest = qMax(longest, item.size());
    insertItems(count(), items);
    adjustMinimumWidth(longest);
}
