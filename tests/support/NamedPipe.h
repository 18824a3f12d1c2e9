#pragma once
// A named pipe where a file from outside is expected, and a watch on it.
//
// Whoever opens the pipe for reading without O_NONBLOCK waits for a writer,
// for ever; a test that did so would hang. After a grace the watch plays the
// writer from a thread of its own: it opens the pipe for writing whenever a
// reader waits there (the open succeeds only then) and closes it at once,
// so the reader reads an empty file and the test goes on, and it counts
// each such rescue. A program that never waits on the pipe leaves the count
// at 0.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class NamedPipe
{
public:
    explicit NamedPipe(const QString &path, int graceMs = 3000)
        : m_path(path.toLocal8Bit()), m_made(::mkfifo(m_path.constData(), 0600) == 0)
    {
        if (!m_made)
            return;
        m_watch = std::thread([this, graceMs] {
            const auto start = std::chrono::steady_clock::now();
            while (!m_stop) {
                if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(graceMs) && readerWaits())
                    ++m_rescued;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~NamedPipe()
    {
        stop();
        ::unlink(m_path.constData());
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool made() const { return m_made; }
    // Whether a reader waits on the pipe right now; it is let go.
    bool readerWaits() const
    {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
    // Ends the watch; the readers it had to let go.
    int stop()
    {
        m_stop = true;
        if (m_watch.joinable())
            m_watch.join();
        return m_rescued;
    }

private:
    const QByteArray m_path;
    const bool m_made;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_rescued{0};
    std::thread m_watch;
};
