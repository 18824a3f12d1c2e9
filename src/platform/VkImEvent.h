#pragma once
// The events the program hands to the on-screen keyboard's input context:
// 1000 once it has been created (empty text), 1001 on every language change
// (the language code as text).

#include <QEvent>
#include <QString>

class VkImEvent : public QEvent
{
public:
    static constexpr int created = QEvent::User;      // 1000
    static constexpr int languageChanged = QEvent::User + 1;

    VkImEvent(int type, const QString &text) : QEvent(QEvent::Type(type)), text(text) {}

    QString text;
};
