#include "app/SingleInstance.h"

#include "db/Dialogs.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

namespace {

constexpr int connectWaitMs = 1000;
// A peer that has not finished its message by then is dropped.
constexpr int readLimitMs = 5000;
constexpr quint32 nullString = 0xFFFFFFFFu;

bool readUInt32(const QByteArray &message, int &at, quint32 &value)
{
    if (message.size() - at < 4)
        return false;
    value = qFromBigEndian<quint32>(message.constData() + at);
    at += 4;
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString &name) : name(name), socketName(serverNameFor(name))
{
    if (socketName.isEmpty()) {
        qDebug() << "no private folder for the socket: this copy neither hands over nor takes requests";
        first = true;
        return;
    }
    if (!sendArguments())
        listen();
}

SingleInstance::~SingleInstance()
{
    if (server) {
        server->close();
        delete server;
    }
}

QString SingleInstance::serverNameFor(const QString &name)
{
    const QString folder = PlatformPaths::instance()->privateRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

// The file names go only to a socket this user made: one planted by
// someone else is never written to, and listen() replaces it.
bool SingleInstance::sendArguments()
{
    if (!PlatformPaths::isOwnSocket(socketName)) {
        if (QFileInfo::exists(socketName))
            qDebug() << "not this user's socket:" << socketName;
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(connectWaitMs)) {
        socket.disconnectFromServer();
        socket.close();
        return false;
    }
    qDebug() << "Connected!";
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments.removeDuplicates();
    socket.write(encodeRequest(arguments));
    socket.flush();
    socket.waitForBytesWritten(connectWaitMs);
    socket.close();
    socket.disconnectFromServer();
    first = false;
    return true;
}

// Nobody answered: a socket file left by a crashed run is removed, and only
// this user may connect.
void SingleInstance::listen()
{
    QLocalServer::removeServer(serverName());
    server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (server->listen(serverName()))
        connect(server, &QLocalServer::newConnection, this, &SingleInstance::newConnection);
    else
        qDebug() << "listen failed" << server->errorString();
    qDebug() << server->fullServerName();
    first = true;
}

bool SingleInstance::mayStart() const
{
    if (first)
        return true;
    if (QCoreApplication::arguments().size() != 1)
        return false;
    const QString text = QCoreApplication::translate(
        "singleInstance",
        "Das Programm <b>%1</b> scheint <b>schon einmal gestartet</b> zu sein.<br>Wenn das Programm mehrfach "
        "gestartet wird, kann es zu <b>Datenverlusten</b> kommen! <br><br>Wollen Sie das Programm <b>trotzdem "
        "(noch einmal) starten</b>?");
    return Dialogs::show({QCoreApplication::translate("singleInstance", "Programmstart"), text.arg(name),
                          QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
        == QMessageBox::Yes;
}

// Reading never blocks: the bytes gather as they come, and the message is
// taken when the peer closes its end.
void SingleInstance::newConnection()
{
    qDebug() << "SingleInstance::newConnection()";
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        QTimer::singleShot(readLimitMs, socket, [socket] { socket->abort(); });
        readFrom(socket);
        if (socket->state() != QLocalSocket::ConnectedState)
            finish(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    auto entry = pending.find(socket);
    if (entry == pending.end())
        return;
    if (entry->size() + socket->bytesAvailable() > maxRequestBytes) {
        qDebug() << "request refused: more than" << maxRequestBytes << "bytes";
        pending.erase(entry);
        socket->abort();
        socket->deleteLater();
        return;
    }
    entry->append(socket->readAll());
}

void SingleInstance::finish(QLocalSocket *socket)
{
    if (!pending.contains(socket))
        return;
    readFrom(socket);
    const QByteArray message = pending.take(socket);
    socket->deleteLater();
    qDebug() << "got" << message.size() << "bytes";
    QStringList request;
    if (!parseRequest(message, request)) {
        qDebug() << "request refused";
        return;
    }
    qDebug() << request;
    emit gotRequest(request);
}

bool SingleInstance::parseRequest(const QByteArray &message, QStringList &request)
{
    request.clear();
    int at = 0;
    quint32 count = 0;
    if (!readUInt32(message, at, count))
        return false;
    // Every string takes at least its 4-byte length.
    if (qint32(count) < 0 || count > quint32(message.size() - at) / 4)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!readUInt32(message, at, length))
            return false;
        if (length == nullString) {
            request.append(QString());
            continue;
        }
        if (length % 2 != 0 || length > quint32(message.size() - at))
            return false;
        QString text(int(length / 2), Qt::Uninitialized);
        for (int c = 0; c < text.size(); ++c)
            text[c] = QChar(qFromBigEndian<quint16>(message.constData() + at + 2 * c));
        at += int(length);
        request.append(text);
    }
    return true;
}

QByteArray SingleInstance::encodeRequest(const QStringList &request)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << request;
    return message;
}
