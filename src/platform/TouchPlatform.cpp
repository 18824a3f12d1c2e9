/*
 * Answers questions about touch input from the environment, the plug-in folders and Qt's device
 * list. Callers go through instance(), which yields the platform set by setInstance() or else a
 * built-in one, so a fake can stand in for the virtual methods. requestVirtualKeyboard() takes its
 * platform as an argument instead and changes the process environment.
 */
#include "platform/TouchPlatform.h"

#include "platform/ChildProgram.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTouchDevice>

namespace {

TouchPlatform *installedPlatform = nullptr;

QStringList pluginKeys(const QString &file)
{
    // The metadata is read without loading the plug-in, so none of its code runs; a file without
    // it yields no keys.
    const QJsonObject meta = QPluginLoader(file).metaData().value(QLatin1String("MetaData")).toObject();
    QStringList keys;
    for (const QJsonValue &key : meta.value(QLatin1String("Keys")).toArray())
        keys.append(key.toString());
    return keys;
}

} // namespace

QString TouchPlatform::requestedInputModule() const
{
    return QString::fromLocal8Bit(qgetenv("QT_IM_MODULE"));
}

QStringList TouchPlatform::inputContextKeys() const
{
    QStringList keys;
    for (const QString &path : QCoreApplication::libraryPaths()) {
        const QDir folder(path + QStringLiteral("/platforminputcontexts"));
        for (const QString &file : folder.entryList(QDir::Files))
            keys += pluginKeys(folder.absoluteFilePath(file));
    }
    keys.removeDuplicates();
    return keys;
}

int TouchPlatform::touchDeviceCount() const
{
    return QTouchDevice::devices().size();
}

int TouchPlatform::touchScreenCount() const
{
    int screens = 0;
    // One touch screen and one touch pad give 1 here but 2 from touchDeviceCount().
    for (const QTouchDevice *device : QTouchDevice::devices())
        screens += device->type() == QTouchDevice::TouchScreen ? 1 : 0;
    return screens;
}

// Creating a plug-in's context takes the toolkit's private factory; the
// program goes without the keyboard events then and keeps the touch mode.
QObject *TouchPlatform::createInputContext(const QString &key)
{
    qDebug() << "TouchPlatform: no input context created for" << key;
    return nullptr;
}

void TouchPlatform::sendToInputContext(QObject *context, QEvent *event)
{
    // Delivered before this returns; the event stays the caller's.
    if (context && event)
        QCoreApplication::sendEvent(context, event);
}

TouchPlatform *TouchPlatform::instance()
{
    static TouchPlatform system;
    return installedPlatform ? installedPlatform : &system;
}

TouchPlatform *TouchPlatform::setInstance(TouchPlatform *platform)
{
    // Not owned: the platform must outlive its installation. Passing the returned pointer back,
    // null included, restores the former state.
    TouchPlatform *previous = installedPlatform;
    installedPlatform = platform;
    return previous;
}

bool TouchPlatform::requestVirtualKeyboard(const TouchPlatform &platform)
{
    if (!platform.inputContextKeys().contains(QLatin1String(virtualKeyboardKey())))
        return false;
    ChildProgram::setOwnVariable("QT_IM_MODULE", virtualKeyboardKey());
    return true;
}
