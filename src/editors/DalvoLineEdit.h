#pragma once
// The line edit of the club and contact boxes: red text while its validator
// rejects the text, and, while read-only, a flat look and a focused() signal
// on a click so that the box around it can react.

#include <QLineEdit>

class DalvoLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DalvoLineEdit(QWidget *parent);

    virtual void setReadOnly(bool readOnly);

signals:
    void focused();

public slots:
    // Shows the beginning of a long text.
    virtual void setText(const QString &text);
    void adjustTextColor();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
