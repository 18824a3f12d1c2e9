#pragma once
// What a person needs of every window the program opens: a top-level window
// with a frame, a title and a close button.

#include <QString>
#include <QStringList>
#include <QWidget>

namespace TestSupport {

// Empty when the widget is such a window; otherwise its class followed by
// what is wrong with it.
inline QString windowFaults(const QWidget *widget)
{
    QStringList faults;
    if (!widget->isWindow())
        faults << QStringLiteral("drawn inside another window");
    if (widget->windowTitle().trimmed().isEmpty())
        faults << QStringLiteral("no title");
    const Qt::WindowFlags flags = widget->windowFlags();
    if (flags & Qt::FramelessWindowHint)
        faults << QStringLiteral("no frame");
    if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowCloseButtonHint))
        faults << QStringLiteral("no close button");
    if (faults.isEmpty())
        return QString();
    return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(": ") + faults.join(", ");
}

} // namespace TestSupport
