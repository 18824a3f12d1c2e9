#include "net/HttpEngine.h"

#include "files/Dialogs.h"
#include "files/DeviceWrite.h"
#include "files/FileRefusal.h"
#include "files/HeldFolder.h"
#include "files/LongWork.h"
#include "db/ProgramLocale.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

#include <cerrno>
#include <climits>

#include <unistd.h>

namespace {

HttpEngine *theInstance = nullptr;

const char *const kFileNameProperty = "FILENAME";
// On a reply the engine cut off: the bytes its request could take.
const char *const kTooLargeProperty = "TOO_LARGE";
// On a reply the engine cut off at its deadline: the milliseconds it had.
const char *const kOverdueProperty = "OVERDUE";
// Why the answer could not be kept in its file, in the program's language.
const char *const kNotSavedProperty = "NOT_SAVED";
const int kChunkSize = 4096;
// What a download may hold in memory before it is written to its file.
const qint64 kDownloadBuffer = 1024 * 1024;

QString partName(const QString &target)
{
    return target + QStringLiteral(".part");
}

// The method name of a SLOT text: the code digit and the argument list cut off.
QByteArray methodName(const QByteArray &member)
{
    QByteArray name = member;
    const int paren = name.indexOf('(');
    if (paren > 0)
        name.truncate(paren);
    QByteArray plain;
    for (char c : name) {
        if (c < '0' || c > '9')
            plain.append(c);
    }
    return plain.trimmed();
}

bool takesNoArgument(const QByteArray &member)
{
    const int paren = member.indexOf('(');
    return paren >= 0 && member.mid(paren + 1) == ")";
}

} // namespace

// The folder of a download is held from the moment its way is cleared: the
// partial file is made there anew, for the user alone and never through a
// link, written through its descriptor across all chunks and renamed to the
// target only while its name still holds it. Nothing is opened by name
// again, so a link or another account's file put under either name
// meanwhile takes no byte of the download.
struct HttpEngine::Partial
{
    HeldFolder folder;
    QFile file;
    QString target;

    QString targetName() const { return QFileInfo(target).fileName(); }
    QString name() const { return QFileInfo(partName(target)).fileName(); }
};

HttpEngine *HttpEngine::instance()
{
    if (!theInstance)
        new HttpEngine;
    return theInstance;
}

HttpEngine::HttpEngine()
{
    theInstance = this;
    timer.setSingleShot(true);
    deadline.setSingleShot(true);
    manager = new QNetworkAccessManager;
    connect(manager, &QNetworkAccessManager::finished, this, &HttpEngine::httpResponse);
    connect(&timer, &QTimer::timeout, this, &HttpEngine::timeout);
    connect(&deadline, &QTimer::timeout, this, &HttpEngine::overdue);
    // The application owns the engine: it stops at aboutToQuit and is deleted
    // right after it, or with the application object at the latest.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        setParent(app);
        connect(app, &QCoreApplication::aboutToQuit, this, &HttpEngine::quit);
        connect(app, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
    }
}

HttpEngine::~HttpEngine()
{
    quit();
}

void HttpEngine::setDelays(int afterSuccessMs, int afterErrorMs)
{
    successDelayMs = afterSuccessMs;
    errorDelayMs = afterErrorMs;
}

int HttpEngine::pendingRequests()
{
    QMutexLocker lock(&mutex);
    return queue.size();
}

void HttpEngine::get(const QUrl &url, QObject *receiver, const char *member)
{
    get(url, QString(), receiver, member);
}

void HttpEngine::get(const QUrl &url, const QString &fileName, QObject *receiver, const char *member)
{
    HttpRequest request;
    request.receiver = receiver;
    request.member = member ? QByteArray(member) : QByteArray();
    request.fileName = fileName;
    request.maxBytes = fileName.isEmpty() ? maxReplyBytes : maxDownloadBytes;
    if (!prepareFile(fileName))
        return;
    request.request = QNetworkRequest(url);
    request.request.setRawHeader("User-Agent", "Tessro-HttpEngine");
    if (!checkReceiver(request))
        return;
    qDebug() << "HttpEngine::get" << url.toString();
    enqueue(request);
}

void HttpEngine::limitDownload(const QString &fileName, qint64 maxBytes)
{
    if (fileName.isEmpty())
        return;
    {
        QMutexLocker lock(&mutex);
        for (HttpRequest &request : queue) {
            if (request.fileName == fileName)
                request.maxBytes = qMin(request.maxBytes, maxBytes);
        }
    }
    if (m_reply && m_reply->property(kFileNameProperty).toString() == fileName) {
        m_limit = qMin(m_limit, maxBytes);
        startDeadline();
    }
}

bool HttpEngine::isNotSaved(const QNetworkReply *reply)
{
    return reply && reply->property(kNotSavedProperty).isValid();
}

bool HttpEngine::isTooLarge(const QNetworkReply *reply)
{
    return reply && reply->property(kTooLargeProperty).isValid();
}

bool HttpEngine::isOverdue(const QNetworkReply *reply)
{
    return reply && reply->property(kOverdueProperty).isValid();
}

// Qt's own text of a failed reply is English and names no cause the user can
// act on: the kind of failure is said in the program's language, the server's
// answer code (when there was one) kept for whoever helps. Plain text, as
// every failure text of a reply.
QString HttpEngine::networkFailure(const QNetworkReply *reply)
{
    const QString host = reply->url().host();
    switch (reply->error()) {
    case QNetworkReply::HostNotFoundError:
        return tr("Der Server '%1' wurde nicht gefunden. Prüfen Sie die Verbindung zum Internet und versuchen "
                  "Sie es dann noch einmal.")
            .arg(host);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return tr("Die Verbindung zum Server '%1' ist gescheitert. Prüfen Sie die Verbindung zum Internet und "
                  "versuchen Sie es später noch einmal.")
            .arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        return tr("Die sichere Verbindung zum Server '%1' kam nicht zustande. Prüfen Sie Datum und Uhrzeit "
                  "des Rechners und versuchen Sie es dann noch einmal.")
            .arg(host);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return tr("Der Proxy-Server ist nicht erreichbar. Prüfen Sie die Einstellungen des Netzwerks und versuchen "
                  "Sie es dann noch einmal.");
    case QNetworkReply::OperationCanceledError:
        return tr("Die Anfrage an den Server '%1' wurde abgebrochen. Versuchen Sie es noch einmal.").arg(host);
    default:
        break;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0)
        return tr("Der Server '%1' antwortete mit dem Fehler %2. Versuchen Sie es später noch einmal.")
            .arg(host)
            .arg(status);
    return tr("Die Anfrage an den Server '%1' ist gescheitert (Fehler %2). Versuchen Sie es später noch "
              "einmal.")
        .arg(host)
        .arg(int(reply->error()));
}

QString HttpEngine::failureText(const QNetworkReply *reply)
{
    if (isOverdue(reply)) {
        const qint64 seconds = (reply->property(kOverdueProperty).toLongLong() + 999) / 1000;
        return tr("Die Antwort des Servers war nach %1 Sekunden noch nicht vollständig; sie wurde abgebrochen. "
                  "Versuchen Sie es später noch einmal.")
            .arg(seconds);
    }
    if (isNotSaved(reply))
        return reply->property(kNotSavedProperty).toString();
    if (!isTooLarge(reply))
        return reply ? networkFailure(reply) : QString();
    const qint64 limit = reply->property(kTooLargeProperty).toLongLong();
    return tr("Die Antwort des Servers ist größer als erwartet (mehr als %1); sie wurde abgebrochen.")
        .arg(ProgramLocale::locale().formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat));
}

bool HttpEngine::checkReceiver(HttpRequest &request)
{
    if (!request.receiver || request.member.isEmpty()) {
        request.receiver = nullptr;
        request.member.clear();
        return true;
    }
    if (!QMetaObject::checkConnectArgs("2finished(QNetworkReply *)", request.member.constData())) {
        qDebug() << "HttpEngine::get: receiver method is not compatible, ignoring request";
        request.receiver = nullptr;
        request.member.clear();
        return false;
    }
    connect(request.receiver, &QObject::destroyed, this, &HttpEngine::objectDeleted,
            Qt::UniqueConnection);
    return true;
}

void HttpEngine::enqueue(const HttpRequest &request)
{
    bool wasEmpty = false;
    {
        QMutexLocker lock(&mutex);
        wasEmpty = queue.isEmpty();
        queue.append(request);
    }
    if (wasEmpty) {
        tries = 0;
        sendFromQueue();
    }
}

void HttpEngine::dequeue()
{
    QMutexLocker lock(&mutex);
    if (!queue.isEmpty())
        queue.removeFirst();
    tries = 0;
}

bool HttpEngine::takeHead(HttpRequest &head)
{
    QMutexLocker lock(&mutex);
    if (active) {
        qDebug() << ">>>>>>>>>>>  HttpEngine::sendFromQueue  called, while active <<<<<<<<<<<<<<<<<<";
        return false;
    }
    if (queue.isEmpty())
        return false;
    head = queue.first();
    active = true;
    return true;
}

void HttpEngine::sendFromQueue()
{
    HttpRequest head;
    if (!takeHead(head))
        return;
    if (!prepareFile(head.fileName, &m_partial)) {
        dequeue();
        active = false;
        scheduleNext(successDelayMs);
        return;
    }
    sendRequest(head);
}

void HttpEngine::sendRequest(HttpRequest &head)
{
    if (!manager)
        return;
    QUrl url = head.request.url();
    if (url.scheme().isEmpty()) {
        url.setScheme(QStringLiteral("file"));
        head.request.setUrl(url);
    }
    if (url.scheme() == QLatin1String("https")) {
        // The peer must prove who it is, over TLS 1.2 or later.
        QSslConfiguration ssl = head.request.sslConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl.setProtocol(QSsl::TlsV1_2OrLater);
        head.request.setSslConfiguration(ssl);
    }
    m_reply = manager->get(head.request);
    qDebug("HttpEngine::sendFromQueue  m_reply = %p", static_cast<void *>(m_reply));
    qDebug() << "GET" << url.toString();
    for (const QByteArray &header : head.request.rawHeaderList())
        qDebug() << "   " << header << head.request.rawHeader(header);
    m_limit = head.maxBytes;
    // A reply kept in memory stops reading a little past its limit, so the
    // limit is seen and little beyond it is held (the reply stops short of
    // its buffer by up to a block read); a download is written to its file
    // as it arrives.
    m_reply->setReadBufferSize(head.fileName.isEmpty() ? m_limit + m_limit / 4 + kDownloadBuffer : kDownloadBuffer);
    m_reply->setProperty(kFileNameProperty, head.fileName);
    m_taken = 0;
    // Every arrival is counted: the reply holds back progress signals that
    // come close together, and a full buffer brings no later one.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpEngine::watchSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpEngine::watchSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpEngine::progress);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpEngine::progress);
    connect(m_reply, &QNetworkReply::uploadProgress, this, &HttpEngine::progress);
    watchSilence();
    m_download = !head.fileName.isEmpty();
    m_sent.start();
    startDeadline();
}

qint64 HttpEngine::deadlineFor(qint64 limit, bool download) const
{
    if (!download)
        return deadlineMs;
    return deadlineMs + limit / slowestBytesPerSecond * 1000;
}

// Started with the send, and again when a download learns its limit: its
// time is counted from the send all the same.
void HttpEngine::startDeadline()
{
    if (!m_reply)
        return;
    const qint64 left = deadlineFor(m_limit, m_download) - m_sent.elapsed();
    deadline.start(int(qBound<qint64>(0, left, INT_MAX)));
}

void HttpEngine::overdue()
{
    if (!m_reply || m_reply->isFinished())
        return;
    const qint64 allowed = deadlineFor(m_limit, m_download);
    qDebug() << "HttpEngine: the answer did not end within" << allowed << "ms";
    m_reply->setProperty(kOverdueProperty, allowed);
    m_reply->abort();
}

void HttpEngine::progress()
{
    watchSilence();
    if (!m_reply || m_reply->error() != QNetworkReply::NoError)
        return;
    const QString target = m_reply->property(kFileNameProperty).toString();
    if (target.isEmpty())
        return;
    const qint64 available = m_reply->bytesAvailable();
    qDebug() << "saveAs" << target << available << "/" << m_reply->size();
    if (available < kChunkSize)
        return;
    const QByteArray chunk = m_reply->read(available);
    m_taken += chunk.size();
    QString reason;
    if (!writePartial(chunk, &reason)) {
        m_reply->setProperty(kNotSavedProperty, reason);
        m_reply->abort();
        return;
    }
    emit downloadProgress(target, m_partial->file.size());
}

// The partial file is made at the first bytes of the try and kept open.
bool HttpEngine::writePartial(const QByteArray &bytes, QString *reason)
{
    if (!m_partial) {
        *reason = FileRefusal::fromError(EBADF, QString());
        qDebug() << "writing part. failed: no folder held for the download";
        return false;
    }
    const QString part = m_partial->folder.filePath(m_partial->name());
    if (!m_partial->file.isOpen() && !m_partial->folder.createFile(m_partial->name(), m_partial->file, reason)) {
        qDebug() << "writing part. failed " << part << *reason;
        return false;
    }
    errno = 0;
    if (!DeviceWrite::all(m_partial->file, bytes, part, reason)) {
        qDebug() << "writing part. failed " << part << *reason;
        return false;
    }
    // What the buffer held goes to the disk now: a full disk is told here.
    if (!m_partial->file.flush()) {
        *reason = FileRefusal::fromError(errno != 0 ? errno : ENOSPC, part);
        qDebug() << "writing part. failed " << part << *reason;
        return false;
    }
    return true;
}

// Ends the try's hold on the folder; a partial file that is not to be kept
// goes while its name still holds it.
void HttpEngine::dropPartial(bool remove)
{
    if (!m_partial)
        return;
    QString reason;
    if (remove && m_partial->file.isOpen() && m_partial->folder.holds(m_partial->name(), m_partial->file)
        && !m_partial->folder.removeFile(m_partial->name(), &reason))
        qDebug() << "the partial file stays:" << reason;
    m_partial.reset();
}

// Counts what arrived, and what the server announces, against the limit.
void HttpEngine::watchSize()
{
    if (!m_reply || m_reply->isFinished() || isCutOff(m_reply))
        return;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const qint64 received = m_taken + m_reply->bytesAvailable();
    if (received <= m_limit && announced <= m_limit)
        return;
    qDebug() << "HttpEngine: the answer is larger than" << m_limit << "bytes:" << received << "/" << announced;
    m_reply->setProperty(kTooLargeProperty, m_limit);
    // The reply ends within its own signal; its end is handled once the
    // signal has returned.
    m_cutting = true;
    m_reply->abort();
    m_cutting = false;
}

qint64 HttpEngine::arrived() const
{
    return m_reply ? m_taken + m_reply->bytesAvailable() : 0;
}

void HttpEngine::watchSilence()
{
    m_arrivedAtWatch = arrived();
    timer.start(timeoutMs);
}

// The reply holds back its signals while more of the answer is on its way
// to it, so on a busy machine an answer can stream in for longer than the
// time-out without a signal: the line is silent only when nothing arrived
// since the watch began.
void HttpEngine::timeout()
{
    qDebug("HttpEngine::timeout() m_reply=%p", static_cast<void *>(m_reply));
    if (!m_reply || m_reply->isFinished())
        return;
    if (arrived() != m_arrivedAtWatch) {
        watchSilence();
        watchSize();
        return;
    }
    m_reply->abort();
}

bool HttpEngine::writeRest(QNetworkReply *reply)
{
    qDebug() << "FINALE saveAs" << reply->property(kFileNameProperty).toString() << reply->bytesAvailable() << "/"
             << reply->size();
    const QByteArray rest = reply->readAll();
    QString reason;
    if (!writePartial(rest, &reason)) {
        reply->setProperty(kNotSavedProperty, reason);
        dropPartial(true);
        return false;
    }
    if (!m_partial->file.isOpen() || ::fsync(m_partial->file.handle()) != 0)
        reason = FileRefusal::fromError(errno, m_partial->folder.filePath(m_partial->name()));
    else if (m_partial->folder.renameFile(m_partial->name(), m_partial->targetName(), true, &reason,
                                          &m_partial->file))
        return true;
    qDebug() << "the download does not take its name:" << m_partial->target << reason;
    reply->setProperty(kNotSavedProperty, reason);
    return false;
}

void HttpEngine::httpResponse(QNetworkReply *)
{
    if (m_cutting) {
        timer.stop();
        deadline.stop();
        QMetaObject::invokeMethod(this, [this] { httpResponse(nullptr); }, Qt::QueuedConnection);
        return;
    }
    timer.stop();
    deadline.stop();
    // What a reply's receiver does (the update check's boxes, a download's
    // install) would run inside a long work's turn: it comes after it.
    if (LongWork::current()) {
        LongWork::afterWork(this, [this] { httpResponse(nullptr); });
        return;
    }
    qDebug("HttpEngine::httpResponse(%p)", static_cast<void *>(m_reply));
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply) {
        qDebug() << ">>>>>>>>>>>>>><< void HttpEngine::httpResponse  called twice !!! <<<<<<<<<<<<<<<<<<< ";
        return;
    }
    int err = reply->error();
    const QString target = reply->property(kFileNameProperty).toString();
    if (err == QNetworkReply::NoError && !target.isEmpty() && !writeRest(reply))
        err = QNetworkReply::OperationCanceledError;
    // The same server would send the same answer again: a cut-off answer is
    // not asked for twice, and nothing of it is kept.
    const bool cutOff = isCutOff(reply);
    dropPartial(cutOff);
    if (err != QNetworkReply::NoError && !cutOff && ++tries < maxTries) {
        active = false;
        scheduleNext(errorDelayMs);
        reply->deleteLater();
        return;
    }
    qDebug("HttpEngine::httpResponse finished error=%d", err);
    deliver(reply);
    dequeue();
    active = false;
    scheduleNext(err == QNetworkReply::NoError ? successDelayMs : errorDelayMs);
    reply->deleteLater();
}

void HttpEngine::deliver(QNetworkReply *reply)
{
    QObject *receiver = nullptr;
    QByteArray member;
    {
        QMutexLocker lock(&mutex);
        if (!queue.isEmpty()) {
            receiver = queue.first().receiver;
            member = queue.first().member;
        }
    }
    if (member.isEmpty()) {
        emit finished(reply);
        return;
    }
    qDebug() << "special processing required";
    if (!receiver) {
        qDebug() << "receiver was deleted, ignoring data ...";
        return;
    }
    const QByteArray name = methodName(member);
    if (takesNoArgument(member))
        QMetaObject::invokeMethod(receiver, name.constData(), Qt::AutoConnection);
    else
        QMetaObject::invokeMethod(receiver, name.constData(), Qt::AutoConnection,
                                  Q_ARG(QNetworkReply *, reply));
}

void HttpEngine::scheduleNext(int delayMs)
{
    QTimer::singleShot(delayMs, this, &HttpEngine::sendFromQueue);
}

void HttpEngine::objectDeleted(QObject *obj)
{
    qDebug("object %p will be deleted now", static_cast<void *>(obj));
    QMutexLocker lock(&mutex);
    if (!queue.isEmpty() && queue.first().receiver == obj) {
        qDebug() << "resetting receiver for current request ...";
        queue.first().receiver = nullptr;
        tries = maxTries;
    }
    for (int i = 1; i < queue.size();) {
        if (queue.at(i).receiver == obj) {
            qDebug("removing request (%d) ...", i);
            queue.removeAt(i);
        } else {
            ++i;
        }
    }
}

bool HttpEngine::prepareFile(const QString &fileName, std::unique_ptr<Partial> *partial)
{
    if (fileName.isEmpty())
        return true;
    auto held = std::make_unique<Partial>();
    held->target = QFileInfo(fileName).absoluteFilePath();
    QString message;
    QString reason;
    if (!held->folder.open(QFileInfo(held->target).absolutePath(), &reason))
        message += QStringLiteral("<br>") + reason;
    for (const QString &name : {held->targetName(), held->name()}) {
        if (!held->folder.isOpen())
            break;
        const QString path = held->folder.filePath(name);
        const Standing standing = held->folder.entry(name);
        if (standing.isFolder() || standing.type() == Standing::Special)
            message += QStringLiteral("<br>") + tr("%1 existiert, ist aber keine Datei!").arg(richTextValue(path));
        else if (!held->folder.removeFile(name, &reason))
            message += QStringLiteral("<br>")
                + tr("%1 existiert, kann aber nicht überschrieben werden!").arg(richTextValue(path))
                + QStringLiteral("<br>") + reason;
    }
    if (message.isEmpty()) {
        if (partial)
            *partial = std::move(held);
        return true;
    }
    Dialogs::show({QStringLiteral("Download"),
                   message + QStringLiteral("<br><br>") + tr("Die Datei kann nicht heruntergeladen werden!"),
                   QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    return false;
}

void HttpEngine::quit()
{
    qDebug() << "HttpEngine::quit()";
    if (theInstance == this)
        theInstance = nullptr;
    timer.stop();
    deadline.stop();
    {
        QMutexLocker lock(&mutex);
        queue.clear();
    }
    m_reply = nullptr;
    m_partial.reset();
    delete manager;
    manager = nullptr;
    active = false;
}

quint32 fileCrc32(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    quint32 crc = 0;
    char block[1024];
    qint64 done = 0;
    const qint64 size = file.size();
    while (done < size) {
        const qint64 got = file.read(block, sizeof block);
        if (got <= 0)
            break;
        done += got;
        for (qint64 i = 0; i < got; ++i) {
            quint8 byte = static_cast<quint8>(block[i]);
            for (int bit = 0; bit < 8; ++bit) {
                if ((byte ^ crc) & 1)
                    crc = (crc >> 1) ^ 0xEDB88320u;
                else
                    crc >>= 1;
                byte >>= 1;
            }
        }
    }
    return crc;
}
