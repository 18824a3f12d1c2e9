/*
 * Stands in for the platform behind TouchPlatform's instance: code under test reads its answers
 * from plain public fields, which a test may change at any moment. Calls that create a context or
 * send events leave a trace in lists, in call order, for the test to compare.
 */
#pragma once
// A touch platform whose answers the test sets (installed while it lives);
// it records the events handed to the keyboard's input context.

#include "platform/TouchPlatform.h"
#include "platform/VkImEvent.h"

#include <QEvent>
#include <QList>
#include <QPair>

class FakeTouchPlatform : public TouchPlatform
{
public:
    // The former instance is kept and put back on destruction, so nested fakes must end in reverse
    // order.
    FakeTouchPlatform() { m_previous = setInstance(this); }
    ~FakeTouchPlatform() override { setInstance(m_previous); }

    QString requestedInputModule() const override { return module; }
    QStringList inputContextKeys() const override { return keys; }
    int touchDeviceCount() const override { return devices; }
    int touchScreenCount() const override { return screens; }
    QObject *createInputContext(const QString &key) override
    {
        // The key is noted even when creation is refused.
        created << key;
        return canCreate ? &context : nullptr;
    }
    void sendToInputContext(QObject *target, QEvent *event) override
    {
        // The cast is unchecked: whatever is sent to this context must be a VkImEvent.
        if (target == &context)
            events << qMakePair(int(event->type()), static_cast<VkImEvent *>(event)->text);
    }

    QString module = QStringLiteral("vkim");
    QStringList keys{QStringLiteral("compose"), QStringLiteral("vkim")};
    int devices = 1;
    int screens = 1;
    bool canCreate = true;
    QObject context;
    QStringList created;
    QList<QPair<int, QString>> events;

private:
    TouchPlatform *m_previous = nullptr;
};
