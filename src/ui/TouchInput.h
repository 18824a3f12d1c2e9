#pragma once
// The process-wide touch decision, taken once per run: touch mode needs the
// on-screen keyboard's module requested, a touch screen, the keyboard's
// plug-in, and the user's answer. Nothing is remembered between runs.

#include <QString>

class QObject;
class TouchPlatform;

enum class TouchCheck {
    NotRequested,  // the keyboard's module is not the requested one
    NoTouchScreen, // no touch device is a screen
    PluginMissing, // touch screen, but the keyboard's plug-in is not installed
    Ask            // everything is there: the user chooses
};

// What the platform allows, before anybody is asked.
TouchCheck touchCheck(const TouchPlatform &platform);

// The decision; the first call may ask the user.
bool touchInput();

// The on-screen keyboard's input context, null unless touch mode made one.
QObject *virtualKeyboardContext();
// Tells the on-screen keyboard the language code, when there is a keyboard.
void tellVirtualKeyboardLanguage(const QString &code);

// Forgets the decision (tests only: the program decides once per run).
void resetTouchDecision();
