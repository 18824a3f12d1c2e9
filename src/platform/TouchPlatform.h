#pragma once
// What the touch decision needs to know of the system: the input-method
// module requested from the toolkit, the input-context plug-ins installed,
// the touch screens, and the on-screen keyboard's input context. Tests
// install a fake.

#include <QObject>
#include <QString>
#include <QStringList>

class QEvent;

class TouchPlatform
{
public:
    virtual ~TouchPlatform() = default;

    // The module named by QT_IM_MODULE, empty when none is requested.
    virtual QString requestedInputModule() const;
    // The keys of the input-context plug-ins found in the plug-in folders.
    virtual QStringList inputContextKeys() const;
    // How many touch devices there are, and how many of them are screens
    // (touch pads do not count).
    virtual int touchDeviceCount() const;
    virtual int touchScreenCount() const;
    // The input context of a plug-in, or null when it cannot be created.
    virtual QObject *createInputContext(const QString &key);
    // Hands an event to an input context directly, without the event queue.
    virtual void sendToInputContext(QObject *context, QEvent *event);

    static TouchPlatform *instance();
    // Installs a platform (null restores the system's); returns the previous one.
    static TouchPlatform *setInstance(TouchPlatform *platform);

    // The key of the on-screen keyboard's plug-in.
    static const char *virtualKeyboardKey() { return "vkim"; }
    // Requests the on-screen keyboard's module for the application about to
    // be created, but only when its plug-in is installed, so that ordinary
    // keyboard input (compose, IBus) keeps working everywhere else. Call
    // before the application object exists.
    static bool requestVirtualKeyboard(const TouchPlatform &platform);
};
