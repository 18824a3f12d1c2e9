#include "ui/TooltipEater.h"

#include "db/DalvoProps.h"

#include <QEvent>

bool TooltipEater::setTooltip(bool enable)
{
    // The stored choice, switched on again at start, needs no write; without
    // a database the choice holds for the run.
    DalvoProps *props = DalvoProps::instance();
    bool stored = false;
    const bool storedOn = props->getInt("TOOLTIP", 1, &stored) != 0;
    if (props->isBound() && (!stored || storedOn != enable) && !props->setInt("TOOLTIP", enable ? 1 : 0))
        return false;
    enabled = enable;
    return true;
}

bool TooltipEater::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !enabled) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
