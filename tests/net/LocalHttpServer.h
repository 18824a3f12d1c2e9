#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the network tests. Plain and TLS
// connections share one port (the first byte of a TLS handshake tells them
// apart), so an "http:" address and its "https:" twin reach the same server.
// Every path answers from a script of responses; the last one repeats.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

struct LocalResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    bool silent = false;     // accept the request and never answer
    int chunkSize = 0;       // > 0: send the body in chunks ...
    int chunkIntervalMs = 0; // ... this far apart
    qint64 fillBytes = 0;    // > 0: the body goes on with this many filler bytes, made as the socket drains
    enum Framing { Length, Close, Chunked };
    Framing framing = Length; // how the end of the body is told: its length, the close, chunks
    QByteArray encoding = QByteArray(); // the Content-Encoding, when set
};
Q_DECLARE_METATYPE(LocalResponse)

struct ReceivedRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    bool tls = false;
    QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
};

class LocalHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit LocalHttpServer(QObject *parent = nullptr);

    bool start();
    QString base() const; // "http://127.0.0.1:<port>"

    // Responses for a path (without query), used in turn; the last repeats.
    void route(const QByteArray &path, const QList<LocalResponse> &responses);
    void route(const QByteArray &path, const LocalResponse &response) { route(path, QList<LocalResponse>{response}); }

    // Enables TLS on the shared port with this certificate and key.
    void setTls(const QSslCertificate &certificate, const QSslKey &key);

    QList<ReceivedRequest> requests;
    QList<QByteArray> targets() const;
    int count(const QByteArray &path) const;
    // The bytes of streamed bodies handed to the sockets so far.
    qint64 streamedBytes = 0;

signals:
    void requestReceived();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void acceptPlain(qintptr descriptor);
    void acceptTls(qintptr descriptor);
    void serve(QTcpSocket *socket, bool tls);
    void answer(QTcpSocket *socket, const ReceivedRequest &request);
    void stream(QTcpSocket *socket, const LocalResponse &response);
    LocalResponse responseFor(const QByteArray &path);

    QHash<QByteArray, QList<LocalResponse>> m_routes;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

// Test certificates made with openssl in a folder: a CA, a server
// certificate for 127.0.0.1 signed by it, and a self-signed rogue one.
struct TestCertificates
{
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey serverKey;
    QSslCertificate rogue;
    QSslKey rogueKey;
    QString error;

    bool make(const QString &folder);
    // Adds the CA to the default TLS configuration of this process.
    void trustCa() const;
};
