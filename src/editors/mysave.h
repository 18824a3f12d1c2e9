#pragma once
// The save and delete buttons of the competition box.

#include <QWidget>

class QPushButton;

class mysave : public QWidget
{
    Q_OBJECT

public:
    explicit mysave(QWidget *parent);

    QPushButton *saveButton() const { return saveBtn; }
    QPushButton *removeButton() const { return removeBtn; }

signals:
    void save();
    void remove();

private:
    QPushButton *saveBtn;
    QPushButton *removeBtn;
};
