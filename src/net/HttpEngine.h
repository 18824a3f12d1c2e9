#pragma once
// The one HTTP client of the process: a queue of GET requests sent one at a
// time, a silence watch, up to three sends per request, downloads written
// through a ".part" file that takes the target's name when complete, and
// delivery of each finished reply to a receiving method named by its SLOT
// text. An answer larger than its request may take is cut off as it
// arrives, whatever the server announces or sends: a reply kept in memory
// holds at most maxReplyBytes, a download at most its file's limit. An
// answer that has not arrived whole by its deadline is cut off as well, so a
// server that keeps the line open with a trickle of bytes holds neither its
// caller nor the queue behind it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

struct HttpRequest
{
    QByteArray data;
    QNetworkRequest request;
    int operation = 1; // GET
    QObject *receiver = nullptr;
    QByteArray member; // e.g. "1dataFromHttp(QNetworkReply *)"; empty: signal finished
    QString fileName;
    qint64 maxBytes = 0;
};

class HttpEngine : public QObject
{
    Q_OBJECT

public:
    // Far above any answer of the web service (version text, release notes,
    // calendar): more is a broken or hostile server, or a page in between.
    static constexpr qint64 maxReplyBytes = 16 * 1024 * 1024;
    // A download without a size announced for it: the largest file the
    // update's side file can announce.
    static constexpr qint64 maxDownloadBytes = 0x7FFFFFFF;
    // The time an answer kept in memory may take from its send to its end;
    // a download has this plus the time its limit takes at the slowest rate
    // a line still delivers updates at.
    static constexpr int answerDeadlineMs = 60000;
    static constexpr qint64 slowestBytesPerSecond = 16 * 1024;

    static HttpEngine *instance();
    ~HttpEngine() override;

    void get(const QUrl &url, const QString &fileName, QObject *receiver, const char *member);
    void get(const QUrl &url, QObject *receiver, const char *member);
    // The download to this file, queued or running, may take no more than
    // this many bytes (the size announced for it).
    void limitDownload(const QString &fileName, qint64 maxBytes);

    // Whether the engine cut the reply off because the answer was larger
    // than its request may take.
    static bool isTooLarge(const QNetworkReply *reply);
    // The answer came, but could not be kept in its file (a full disk,
    // another account's file in the way): failureText says why.
    static bool isNotSaved(const QNetworkReply *reply);
    // Whether the engine cut the reply off because it did not end by its
    // deadline.
    static bool isOverdue(const QNetworkReply *reply);
    // Either of the two: the answer was not read, and is not asked for again.
    static bool isCutOff(const QNetworkReply *reply) { return isTooLarge(reply) || isOverdue(reply); }
    // Why a failed reply failed, in words for the user; rich text, as every
    // reason (a file name in it escaped).
    static QString failureText(const QNetworkReply *reply);
    static QString networkFailure(const QNetworkReply *reply);

    // Timings; tests shorten them.
    void setTimeoutMs(int ms) { timeoutMs = ms; }
    void setDeadlineMs(int ms) { deadlineMs = ms; }
    void setDelays(int afterSuccessMs, int afterErrorMs);
    int pendingRequests();

signals:
    void finished(QNetworkReply *reply);
    void downloadProgress(const QString &filename, qint64 size);

private slots:
    void httpResponse(QNetworkReply *reply);
    void progress();
    void watchSize();
    void timeout();
    void overdue();
    void sendFromQueue();
    void objectDeleted(QObject *obj);
    void quit();

private:
    HttpEngine();

    struct Partial;
    // Clears the way for a download to the file; with partial, the folder
    // it goes into is held from now on for the try that follows.
    bool prepareFile(const QString &fileName, std::unique_ptr<Partial> *partial = nullptr);
    bool writePartial(const QByteArray &bytes, QString *reason);
    bool checkReceiver(HttpRequest &request);
    void enqueue(const HttpRequest &request);
    void dequeue();
    bool takeHead(HttpRequest &head);
    void sendRequest(HttpRequest &head);
    bool writeRest(QNetworkReply *reply);
    void dropPartial(bool remove);
    void deliver(QNetworkReply *reply);
    void scheduleNext(int delayMs);
    qint64 deadlineFor(qint64 limit, bool download) const;
    void startDeadline();
    // The bytes of the running answer that reached the reply so far.
    qint64 arrived() const;
    void watchSilence();

    QList<HttpRequest> queue;
    QMutex mutex;
    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    int maxTries = 3;
    int timeoutMs = 10000;
    int deadlineMs = answerDeadlineMs;
    int successDelayMs = 100;
    int errorDelayMs = 1000;
    int tries = 0;
    qint64 m_limit = 0;
    qint64 m_taken = 0; // bytes of the running download written to its file
    qint64 m_arrivedAtWatch = 0; // arrived() when the silence watch began
    bool m_cutting = false;
    bool m_download = false;
    QElapsedTimer m_sent;
    QTimer timer;
    QTimer deadline;
    bool active = false;
    // The partial file of the download on its way, for one try.
    std::unique_ptr<Partial> m_partial;
};

// CRC-32 of a file (reflected polynomial 0xEDB88320) with initial value 0
// and no final inversion, as the update server's side files announce it;
// 0 for a missing or empty file.
quint32 fileCrc32(const QString &fileName);
