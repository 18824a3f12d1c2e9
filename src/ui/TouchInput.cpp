/*
 * Decides once whether the program runs in touch mode and holds the on-screen keyboard's input
 * context. touchInput() first lets touchCheck() rule touch out from what the platform reports, and
 * asks the user only when nothing stands against it. A yes creates the context, which later
 * receives the language codes. The decision and the context are shared by the whole process.
 */
#include "ui/TouchInput.h"

#include "files/Dialogs.h"
#include "platform/TouchPlatform.h"
#include "platform/VkImEvent.h"
#include "ui/IconById.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// -1 means not decided yet, 0 no touch, 1 touch.
int decision = -1;
QObject *keyboardContext = nullptr;

// The notices of touch input are the main window's texts.
struct WindowText
{
    Q_DECLARE_TR_FUNCTIONS(ApplicationWindow)
};

void tellPluginMissing()
{
    Dialogs::information(
        WindowText::tr("Toucheingabe"),
        WindowText::tr("Ihr PC verfügt über einen Touchbildschirm.<br><br> Jedoch konnte das benötigte plugin für "
           "die <b>virturelle Tastatur nicht gefunden</b> werden!<br>Entweder die <b>Installation war "
           "unvollständig</b>, oder auf dem PC befindet sich noch eine <b>andere QT Installation</b> "
           "(die irrtümlicher Weise verwendet wird).<br><br>Die Toucheingabe ist somit leider nicht "
           "möglich."));
}

// Two buttons without text: a keyboard (0) and a tablet (1).
bool userChoosesTouch()
{
    DialogRequest request;
    request.title = QStringLiteral("Toucheingabe / Touchinput");
    request.text = QString::fromUtf8(
        "Ihr PC verfügt über einen Touchbildschirm.<br> Wollen Sie die Eingaben mittels "
        "<b>Toucheingabe</b> oder <b>Tastatur</b> vornehmen?<br><br>Your PC has an touchscreen.<br>"
        "Do you want to use the <b>touchscreen</b> or only the <b>keyboard</b>?");
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::NoButton;
    // The icons stand in button order, 44 for the keyboard and 45 for the tablet; swapping them
    // would turn the answer around. Any result other than 1 means keyboard.
    return Dialogs::choose(request, {QString(), QString()}, nullptr, {iconById(44), iconById(45)})
        == 1;
}

void createKeyboardContext(TouchPlatform &platform)
{
    // Without a context, touch mode stays on but tellVirtualKeyboardLanguage() does nothing.
    keyboardContext = platform.createInputContext(QLatin1String(TouchPlatform::virtualKeyboardKey()));
    if (!keyboardContext)
        return;
    VkImEvent created(VkImEvent::created, QString());
    platform.sendToInputContext(keyboardContext, &created);
}

} // namespace

// The order matters: a missing plug-in is reported only when the keyboard was requested and a
// touch screen exists, so that other users never see the notice.
TouchCheck touchCheck(const TouchPlatform &platform)
{
    if (platform.requestedInputModule() != QLatin1String(TouchPlatform::virtualKeyboardKey()))
        return TouchCheck::NotRequested;
    qDebug("%d touch devices found", platform.touchDeviceCount());
    if (platform.touchScreenCount() == 0)
        return TouchCheck::NoTouchScreen;
    if (!platform.inputContextKeys().contains(QLatin1String(TouchPlatform::virtualKeyboardKey())))
        return TouchCheck::PluginMissing;
    return TouchCheck::Ask;
}

bool touchInput()
{
    if (decision >= 0)
        return decision == 1;
    // Set before any dialog opens: a call that arrives while one is showing gets false instead of
    // asking a second time. It also serves as the lasting answer for the early returns below.
    decision = 0;
    TouchPlatform &platform = *TouchPlatform::instance();
    switch (touchCheck(platform)) {
    case TouchCheck::NotRequested:
    case TouchCheck::NoTouchScreen:
        return false;
    case TouchCheck::PluginMissing:
        tellPluginMissing();
        return false;
    case TouchCheck::Ask:
        break;
    }
    decision = userChoosesTouch() ? 1 : 0;
    if (decision == 1)
        createKeyboardContext(platform);
    return decision == 1;
}

QObject *virtualKeyboardContext()
{
    return keyboardContext;
}

// Before touch mode has made a context the code is dropped, not kept for later, so it must be sent
// again once there is one.
void tellVirtualKeyboardLanguage(const QString &code)
{
    if (!keyboardContext)
        return;
    VkImEvent event(VkImEvent::languageChanged, code);
    TouchPlatform::instance()->sendToInputContext(keyboardContext, &event);
}

void resetTouchDecision()
{
    decision = -1;
    keyboardContext = nullptr;
}
