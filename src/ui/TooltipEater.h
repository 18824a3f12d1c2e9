#pragma once
// Switches the tooltips of the whole application: installed as event filter
// on the application object, it swallows every tooltip event while tooltips
// are off.

#include <QObject>

class TooltipEater : public QObject
{
    Q_OBJECT

public:
    explicit TooltipEater(QObject *parent = nullptr) : QObject(parent) {}

    bool isEnabled() const { return enabled; }
    // Follows the stored choice (or its default) without storing anything.
    void restore(bool enable) { enabled = enable; }

public slots:
    // Switches the tooltips and stores the choice as "TOOLTIP". A choice
    // that could not be stored changes nothing: false, the reason in
    // DalvoProps::lastError().
    bool setTooltip(bool enable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool enabled = false;
};
