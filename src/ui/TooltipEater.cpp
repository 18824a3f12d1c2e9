#include "ui/TooltipEater.h"

#include "db/DalvoProps.h"

#include <QEvent>

void TooltipEater::setTooltip(bool enable)
{
    enabled = enable;
    DalvoProps::instance()->setInt("TOOLTIP", enable ? 1 : 0);
}

bool TooltipEater::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !enabled) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
