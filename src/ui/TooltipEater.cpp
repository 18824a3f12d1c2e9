#include "ui/TooltipEater.h"

#include "db/DalvoProps.h"

#include <QEvent>

bool TooltipEater::setTooltip(bool enable)
{
    // The stored choice, switched on again at start, needs no write; without
    // a database the choice holds for the run. One whose stored state could
    // not be read is not taken (the reason in the settings' lastError()).
    DalvoProps *props = DalvoProps::instance();
    if (props->isBound()) {
        const StoredSetting stored = props->read("TOOLTIP");
        if (!stored.isRead())
            return false;
        if ((!stored.isStored() || (stored.intOr(1) != 0) != enable) && !props->setInt("TOOLTIP", enable ? 1 : 0))
            return false;
    }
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
