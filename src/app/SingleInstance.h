#pragma once
// Makes sure that one copy of the program works on the data at a time. A
// second start hands its file arguments over a local socket to the running
// copy and ends; the running copy emits them as a request.
//
// The message is a QDataStream QStringList: a signed 32-bit count, then per
// string its byte length (0xFFFFFFFF for a null string) and its UTF-16 code
// units, all big-endian.

#include <QHash>
#include <QObject>
#include <QStringList>


class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance() override;

    // Whether this process may build its window (the first one, or a second
    // one that the user wants anyway). A second one is not offered to start
    // where the lock of the database it would work on keeps it off: it is
    // told so (mayWorkOn) instead.
    bool mayStart(const QString &databasePath);
    bool isFirst() const { return first; }
    // The socket's full name, in a folder only this user can create files
    // in, so that users never reach each other; empty when there is no such
    // folder (the program then runs without the hand-over).
    QString serverName() const { return socketName; }
    // The same; *why (when given) says, where it is empty, which folder
    // stands in the way and what the user can do.
    static QString serverNameFor(const QString &name, QString *why = nullptr);
    // Rich text for the user when this copy runs without the hand-over:
    // why, and what that means; empty while the socket is there.
    QString withoutHandOver() const;

    // False, after telling the user, when another running copy holds the
    // data database's lock, by whatever name it reaches it (DatabaseLock).
    bool mayWorkOn(const QString &databasePath);

    // A longer message is refused before it is read whole: a request is a
    // handful of file names.
    static constexpr int maxRequestBytes = 1024 * 1024;

    // The strings of a message; false for a message that is cut short or
    // announces more strings than its bytes can hold.
    static bool parseRequest(const QByteArray &message, QStringList &request);
    static QByteArray encodeRequest(const QStringList &request);

    // Requests that came while nothing took them (the window was still
    // being built, with the language question open); they follow, in order,
    // once something connects to gotRequest.
    int keptRequests() const { return kept.size(); }

signals:
    void gotRequest(QStringList request);

public slots:
    void newConnection();

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    bool requestTaken() const;
    void pass(const QStringList &request);
    void queueDelivery();
    void deliverKept();
    bool sendArguments();
    void listen();
    void readFrom(QLocalSocket *socket);
    void finish(QLocalSocket *socket);
    void tellAlreadyRunning(const QString &databasePath) const;

    bool first = false;
    QString name;
    // Declared before the socket's name, which is found together with it.
    QString noSocket;
    QString socketName;
    QLocalServer *server = nullptr;
    QHash<QLocalSocket *, QByteArray> pending;
    QList<QStringList> kept;
    bool deliveryQueued = false;
};
