#pragma once
// Takes the place of the system's URL handler while it lives and records
// every address handed to it.

#include "platform/UrlOpener.h"

#include <QList>
#include <QUrl>

class UrlRecorder
{
public:
    UrlRecorder()
    {
        m_previous = UrlOpener::setHandler([this](const QUrl &url) {
            opened.append(url);
            return opens;
        });
    }
    ~UrlRecorder() { UrlOpener::setHandler(m_previous); }
    UrlRecorder(const UrlRecorder &) = delete;
    UrlRecorder &operator=(const UrlRecorder &) = delete;

    QList<QUrl> opened;
    // False: no program takes the addresses (none is set up for them).
    bool opens = true;

private:
    UrlOpener::Handler m_previous;
};
