#include "app/SingleInstance.h"

#include "db/DatabaseLock.h"
#include "files/Dialogs.h"
#include "files/FileRefusal.h"
#include "files/RichText.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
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

// A request may be a megabyte, and any program of the user may send one:
// the log keeps its start, enough to tell what came.
QString logExcerpt(const QStringList &request)
{
    constexpr int shown = 200;
    const QString all = request.join(QLatin1Char('|'));
    return all.size() <= shown ? all : all.left(shown) + QStringLiteral("... (%1 characters)").arg(all.size());
}

} // namespace

SingleInstance::SingleInstance(const QString &name) : name(name), socketName(serverNameFor(name, &noSocket))
{
    if (socketName.isEmpty()) {
        qDebug().noquote() << "no place for the socket: this copy neither hands over nor takes requests:" << noSocket;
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

QString SingleInstance::serverNameFor(const QString &name, QString *why)
{
    QString ignored;
    if (!why)
        why = &ignored;
    const QString folder = PlatformPaths::instance()->privateRuntimeFolder(name, why);
    if (folder.isEmpty())
        return QString();
    const QString path = folder + QLatin1Char('/') + name;
    if (PlatformPaths::fitsLocalSocket(path))
        return path;
    qDebug() << "socket path too long:" << path;
    *why = FileRefusal::text(FileRefusal::NameTooLong, path);
    return QString();
}

// Without the socket a second start cannot hand its files over: it is
// kept off this copy's database and ends, and its files stay unread.
QString SingleInstance::withoutHandOver() const
{
    if (!socketName.isEmpty())
        return QString();
    return QCoreApplication::translate(
               "singleInstance",
               "Tessro findet keinen Ordner, der nur Ihnen gehört, für die Verbindung zu einem zweiten Start: "
               "%1<br><br>Dateien, die Sie Tessro übergeben, während es läuft (etwa mit einem Doppelklick), "
               "kommen deshalb in dieser Sitzung nicht in diesem Fenster an. Öffnen Sie sie bitte über das Menü "
               "„Datei“.")
        .arg(noSocket);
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

bool SingleInstance::mayStart(const QString &databasePath)
{
    if (first)
        return true;
    if (QCoreApplication::arguments().size() != 1)
        return false;
    if (!mayWorkOn(databasePath))
        return false;
    const QString text = QCoreApplication::translate(
        "singleInstance",
        "Das Programm <b>%1</b> scheint <b>schon einmal gestartet</b> zu sein.<br>Wenn das Programm mehrfach "
        "gestartet wird, kann es zu <b>Datenverlusten</b> kommen! <br><br>Wollen Sie das Programm <b>trotzdem "
        "(noch einmal) starten</b>?");
    return Dialogs::show({QCoreApplication::translate("singleInstance", "Programmstart"), text.arg(richTextValue(name)),
                          QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
        == QMessageBox::Yes;
}

// Without the socket (no place for it, or a running copy that does not
// answer) two copies could still work on one database and overwrite each
// other's entries: the database's lock keeps the second one off. The
// database takes the lock itself when it is opened; here a copy that finds
// it held is ended before it builds its window. Where no lock can be had,
// the database is opened only to be read, and the start-up checks say why.
bool SingleInstance::mayWorkOn(const QString &databasePath)
{
    // No database to work on: the window says why.
    if (databasePath.isEmpty())
        return true;
    if (!DatabaseLock::heldElsewhere(databasePath))
        return true;
    tellAlreadyRunning(databasePath);
    return false;
}

void SingleInstance::tellAlreadyRunning(const QString &databasePath) const
{
    QString text = QCoreApplication::translate(
                       "singleInstance",
                       "Das Programm <b>%1</b> läuft bereits und arbeitet mit der Datenbank '<b>%2</b>'.<br>Ein "
                       "zweites Programm darf mit dieser Datenbank nicht arbeiten, sonst kann es zu "
                       "<b>Datenverlusten</b> kommen.<br><br>Arbeiten Sie bitte im laufenden Programm weiter.")
                       .arg(richTextValue(name), richTextValue(databasePath));
    if (QCoreApplication::arguments().size() > 1)
        text += QStringLiteral("<br>")
            + QCoreApplication::translate("singleInstance",
                                          "Die angegebenen Dateien wurden <b>nicht importiert</b>; importieren Sie "
                                          "sie bitte dort.");
    Dialogs::show({QCoreApplication::translate("singleInstance", "Programmstart"), text, QMessageBox::Critical,
                   QMessageBox::Ok, QMessageBox::Ok});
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
    qDebug().noquote() << request.size() << "strings:" << logExcerpt(request);
    pass(request);
}

bool SingleInstance::requestTaken() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&SingleInstance::gotRequest));
}

// A request that came before anything listened waits; later ones queue
// behind it, so that the files are imported in the order they came.
void SingleInstance::pass(const QStringList &request)
{
    if (kept.isEmpty() && requestTaken()) {
        emit gotRequest(request);
        return;
    }
    kept.append(request);
    if (requestTaken())
        queueDelivery();
    else
        qDebug() << "request kept until the window takes it";
}

// Called while the connection is being made, perhaps under the toolkit's
// lock: the kept requests go out later, from the event loop.
void SingleInstance::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&SingleInstance::gotRequest) && !kept.isEmpty())
        queueDelivery();
}

void SingleInstance::queueDelivery()
{
    if (deliveryQueued)
        return;
    deliveryQueued = true;
    QMetaObject::invokeMethod(this, &SingleInstance::deliverKept, Qt::QueuedConnection);
}

void SingleInstance::deliverKept()
{
    deliveryQueued = false;
    while (!kept.isEmpty() && requestTaken())
        emit gotRequest(kept.takeFirst());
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
