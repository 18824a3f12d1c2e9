/*
 * Answers HTTP requests on a loopback port from scripted responses and makes the certificates its
 * TLS side needs. A new connection is peeked at and becomes a plain or a TLS socket; from there
 * both go the same way: serve collects the request head, records it in requests and hands it to
 * answer, which takes the next response of the path's script and writes it at once, on a timer or
 * through stream. The work hangs on signals, so the event loop must run. Call start before base,
 * and setTls before the first TLS client connects.
 */
#include "LocalHttpServer.h"

#include "TestSupport.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer(QObject *parent) : QTcpServer(parent)
{
}

bool LocalHttpServer::start()
{
    // Port 0 lets the system pick a free port, so base names a usable address only after this has
    // succeeded.
    return listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

// A second call for the same path replaces its script, and the new one starts at its first
// response.
void LocalHttpServer::route(const QByteArray &path, const QList<LocalResponse> &responses)
{
    m_routes.insert(path, responses);
}

void LocalHttpServer::setTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_certificate = certificate;
    m_key = key;
}

QList<QByteArray> LocalHttpServer::targets() const
{
    QList<QByteArray> list;
    for (const ReceivedRequest &r : requests)
        list.append(r.target);
    return list;
}

// The query is cut off before comparing, so /a?x=1 and /a?x=2 both count for /a.
int LocalHttpServer::count(const QByteArray &path) const
{
    int n = 0;
    for (const ReceivedRequest &r : requests)
        n += r.path() == path ? 1 : 0;
    return n;
}

void LocalHttpServer::incomingConnection(qintptr descriptor)
{
    // Wait for the first byte without taking it: 0x16 opens a TLS handshake.
    auto *notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, descriptor] {
        // Peeking leaves the byte readable and deleteLater acts only later, so a notifier still
        // enabled would fire again and set up a second socket on the same descriptor.
        notifier->setEnabled(false);
        notifier->deleteLater();
        char first = 0;
        const ssize_t got = ::recv(static_cast<int>(descriptor), &first, 1, MSG_PEEK);
        // Zero means the client closed without sending, a negative result an error. No socket
        // object owns the descriptor yet, so it is closed by hand.
        if (got <= 0) {
            ::close(static_cast<int>(descriptor));
            return;
        }
        if (first == 0x16 && !m_certificate.isNull())
            acceptTls(descriptor);
        else
            acceptPlain(descriptor);
    });
}

void LocalHttpServer::acceptPlain(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    serve(socket, false);
}

void LocalHttpServer::acceptTls(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setProtocol(QSsl::TlsV1_2OrLater);
    connect(socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), socket,
            [socket](const QList<QSslError> &) { socket->abort(); });
    // readyRead is connected before the handshake starts, so the decrypted request finds its
    // handler; the certificate and key have to be in place by then as well.
    serve(socket, true);
    socket->startServerEncryption();
}

void LocalHttpServer::serve(QTcpSocket *socket, bool tls)
{
    // Each connection has its own buffer, since a request head may arrive in several reads. It is
    // freed when its socket is destroyed, which follows the disconnect.
    auto *buffer = new QByteArray;
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, socket, [buffer] { delete buffer; });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, tls] {
        buffer->append(socket->readAll());
        // The blank line ends the head; until it is there the bytes stay in the buffer for the
        // next readyRead.
        const int end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below removes. Whatever followed the head in the buffer is dropped.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        ReceivedRequest request;
        request.tls = tls;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            // Only the first colon divides name from value, so "Host: a:80" gives "host" and
            // "a:80". Lines without a name before a colon are skipped.
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
        }
        // The request is recorded before the signal, so a slot finds it in requests; the response
        // is chosen after it, so a directly connected slot can still change the route.
        requests.append(request);
        emit requestReceived();
        answer(socket, request);
    });
}

LocalResponse LocalHttpServer::responseFor(const QByteArray &path)
{
    auto it = m_routes.find(path);
    if (it == m_routes.end() || it->isEmpty()) {
        LocalResponse missing;
        missing.status = 404;
        missing.body = "not found";
        return missing;
    }
    // The script is used up until one response is left: A, B answers A, B, B and so on. An unknown
    // path or an empty script gives the 404 above.
    return it->size() > 1 ? it->takeFirst() : it->first();
}

void LocalHttpServer::answer(QTcpSocket *socket, const ReceivedRequest &request)
{
    const LocalResponse response = responseFor(request.path());
    // The request stays recorded and the connection open, so the client waits until it gives up by
    // itself.
    if (response.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    if (!response.encoding.isEmpty())
        head += "Content-Encoding: " + response.encoding + "\r\n";
    // The announced length includes the filler: a body of 10 bytes with 100 filler bytes declares
    // 110. With Close neither header is sent, and the end of the connection ends the body.
    if (response.framing == LocalResponse::Length)
        head += "Content-Length: " + QByteArray::number(response.body.size() + response.fillBytes) + "\r\n";
    else if (response.framing == LocalResponse::Chunked)
        head += "Transfer-Encoding: chunked\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (response.fillBytes > 0 || response.framing != LocalResponse::Length) {
        stream(socket, response);
        return;
    }
    // disconnectFromHost closes only after the pending bytes are written, so the whole body still
    // goes out.
    if (response.chunkSize <= 0) {
        socket->write(response.body);
        socket->disconnectFromHost();
        return;
    }
    QPointer<QTcpSocket> guarded(socket);
    // The timer is a child of the socket and ends with it. The first piece goes out after one
    // interval, not at once. These pieces are plain body bytes under a Content-Length, not chunked
    // encoding.
    auto *timer = new QTimer(socket);
    auto offset = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, socket, [guarded, timer, offset, response] {
        if (!guarded)
            return;
        guarded->write(response.body.mid(*offset, response.chunkSize));
        *offset += response.chunkSize;
        // With 5 bytes and a chunkSize of 2 the ticks write 2, 2 and 1 bytes; the offset is then
        // 6, past the end, and the connection closes.
        if (*offset >= response.body.size()) {
            timer->stop();
            guarded->disconnectFromHost();
        }
    });
    timer->start(response.chunkIntervalMs);
}

// Writes the body and its filler in pieces whenever the socket has taken
// most of what it was given, so that a body of any length costs the server
// no memory and stops when the client goes.
void LocalHttpServer::stream(QTcpSocket *socket, const LocalResponse &response)
{
    const qint64 piece = 64 * 1024;
    const QByteArray filler(piece, 'f');
    auto position = std::make_shared<qint64>(0);
    const qint64 total = response.body.size() + response.fillBytes;
    QPointer<QTcpSocket> guarded(socket);
    // The position is shared because the lambda is copied into the connection: the direct call
    // below and each bytesWritten must go on from the same place. Up to about four pieces, 256
    // KiB, wait in the socket at a time.
    auto more = [this, guarded, position, total, filler, response] {
        while (guarded && guarded->state() == QAbstractSocket::ConnectedState && *position < total
               && guarded->bytesToWrite() < 4 * filler.size()) {
            const qint64 left = total - *position;
            // The body goes first and a piece never mixes it with filler: a body of 60 bytes gives
            // a piece of 60, then filler pieces of 65536, the last one cut to what is left.
            QByteArray data = *position < response.body.size()
                ? response.body.mid(int(*position), int(filler.size()))
                : filler.left(int(qMin<qint64>(filler.size(), left)));
            *position += data.size();
            // Counted before the chunk framing is added, so this is payload only. A full piece is
            // framed with its size in hexadecimal, 10000.
            streamedBytes += data.size();
            if (response.framing == LocalResponse::Chunked)
                data = QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
            guarded->write(data);
        }
        // disconnectFromHost takes the socket out of ConnectedState, so a later bytesWritten does
        // not send the closing chunk again.
        if (guarded && *position >= total && guarded->state() == QAbstractSocket::ConnectedState) {
            if (response.framing == LocalResponse::Chunked)
                guarded->write("0\r\n\r\n");
            *position = total + 1;
            guarded->disconnectFromHost();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

namespace {

bool runOpenssl(const QString &folder, const QStringList &arguments, QString *error)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    // waitForFinished is also false when openssl cannot be started or runs too long, so these
    // cases fail like a bad exit code.
    if (!openssl.waitForFinished(TestSupport::LongWaitMs) || openssl.exitCode() != 0) {
        *error = QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    return true;
}

QSslCertificate readCertificate(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QSslCertificate(&f, QSsl::Pem) : QSslCertificate();
}

QSslKey readKey(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QSslKey(&f, QSsl::Ec, QSsl::Pem) : QSslKey();
}

} // namespace

bool TestCertificates::make(const QString &folder)
{
    // The keys are written without a passphrase, because readKey passes none, and they are
    // elliptic curve keys, the one kind it reads.
    const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                               QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                               QStringLiteral("-nodes")};
    // The signing step takes the server's extensions from this file. The address must be a subject
    // alternative name for clients to match it, and the file is closed first so that openssl sees
    // its full content.
    QFile extensions(folder + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                     "extendedKeyUsage=serverAuth\n");
    extensions.close();
    // Each step reads files of those before it: the signing needs the CA pair and the server's
    // request. The chain stops at the first failure, so error holds that step's output. The rogue
    // certificate names the same address as the server's, and differs in being signed by itself.
    const bool made =
        runOpenssl(folder, QStringList{"req", "-x509"} + ecKey
                   + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Tessro Test CA"},
                   &error)
        && runOpenssl(folder, QStringList{"req"} + ecKey
                      + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                      &error)
        && runOpenssl(folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                               "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"},
                      &error)
        && runOpenssl(folder, QStringList{"req", "-x509"} + ecKey
                      + QStringList{"-keyout", "rogue.key", "-out", "rogue.pem", "-days", "2", "-subj",
                                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                      &error);
    if (!made)
        return false;
    ca = readCertificate(folder + QStringLiteral("/ca.pem"));
    server = readCertificate(folder + QStringLiteral("/server.pem"));
    serverKey = readKey(folder + QStringLiteral("/server.key"));
    rogue = readCertificate(folder + QStringLiteral("/rogue.pem"));
    rogueKey = readKey(folder + QStringLiteral("/rogue.key"));
    return !ca.isNull() && !server.isNull() && !serverKey.isNull() && !rogue.isNull() && !rogueKey.isNull();
}

void TestCertificates::trustCa() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // This replaces the list of authorities in the default configuration, so connections using it
    // accept chains to this CA and not those to the system's authorities.
    configuration.setCaCertificates({ca});
    QSslConfiguration::setDefaultConfiguration(configuration);
}
