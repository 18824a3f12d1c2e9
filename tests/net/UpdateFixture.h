#pragma once
// What the update tests share: a per-user folder and settings of their own,
// the program's names and version, a local server with TLS, and a hand that
// answers the release-notes dialog.

#include "net/HttpEngine.h"
#include "net/HttpUpdateChecker.h"
#include "net/NetConfig.h"
#include "net/ReleaseNotesDialog.h"

#include "LocalHttpServer.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTextBrowser>
#include <QTimer>

namespace UpdateFixture {

// Home folder and settings in a temporary folder; call before the first QSettings.
inline void isolate(const QString &home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.4.6"));
}

// Certificates made once per test program, a fresh TLS-capable server per test.
class ServerEnvironment
{
public:
    // Home and settings in a temporary folder, a test CA trusted by this process.
    bool prepare(QString *error)
    {
        isolate(m_home.path());
        if (!m_certificates.make(m_certDir.path())) {
            *error = m_certificates.error;
            return false;
        }
        m_certificates.trustCa();
        return true;
    }

    LocalHttpServer *startServer()
    {
        server = new LocalHttpServer;
        if (!server->start())
            return nullptr;
        server->setTls(m_certificates.server, m_certificates.serverKey);
        NetConfig::setServerBase(server->base());
        HttpEngine::instance()->setDelays(1, 1);
        return server;
    }

    void stopServer()
    {
        delete HttpEngine::instance();
        delete server;
        server = nullptr;
    }

    LocalHttpServer *server = nullptr;

private:
    TestSupport::TempDir m_home;
    TestSupport::TempDir m_certDir;
    TestCertificates m_certificates;
};

// The installer the tests download: 10 KiB of varied bytes.
inline QByteArray installerBody()
{
    QByteArray body;
    for (int i = 0; i < 10 * 1024; ++i)
        body.append(char((i * 31) % 256));
    return body;
}

inline quint32 crcOf(const QByteArray &bytes)
{
    TestSupport::TempDir dir;
    QFile file(dir.path(QStringLiteral("crc")));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    return fileCrc32(file.fileName());
}

inline QByteArray archivePath()
{
    return "/ARCHIVE/" + HttpUpdateChecker::installerFileName().toUtf8();
}

// Serves the download hit, the installer with the given status and its side
// file from `sideFile`: %1 the installer's name, %2 its size, %3 its CRC-32
// in hex; an empty pattern leaves the side file missing.
inline void routeInstaller(LocalHttpServer *server, const QByteArray &body, const QString &sideFile,
                           int status = 200)
{
    if (!sideFile.isEmpty()) {
        const QString text = sideFile.arg(HttpUpdateChecker::installerFileName())
                                 .arg(body.size())
                                 .arg(QString::number(crcOf(body), 16));
        server->route(archivePath() + ".crc32", LocalResponse{200, text.toUtf8()});
    }
    server->route("/download.php", LocalResponse{200, ""});
    server->route(archivePath(), LocalResponse{status, body});
}

inline void clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

inline QVariant setting(const char *key)
{
    return QSettings().value(QLatin1String(key));
}

// Answers every release-notes dialog that opens: ticks the box when asked
// and presses the button with the given text; records what it saw.
class NotesAnswerer : public QObject
{
public:
    NotesAnswerer(const QString &button, bool tick) : m_button(button), m_tick(tick)
    {
        connect(&m_poll, &QTimer::timeout, this, &NotesAnswerer::poll);
        m_poll.start(5);
    }

    int shown = 0;
    QString notesHtml;
    QStringList labels;
    QStringList buttons;

private:
    void poll()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<ReleaseNotesDialog *>(widget);
            if (dialog && dialog->isVisible() && !m_answered.contains(dialog))
                answer(dialog);
        }
    }

    void answer(ReleaseNotesDialog *dialog)
    {
        m_answered.append(dialog);
        ++shown;
        notesHtml = dialog->notesView()->toPlainText();
        labels.clear();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            labels.append(label->text());
        buttons.clear();
        QAbstractButton *chosen = nullptr;
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (qobject_cast<QCheckBox *>(button)) {
                button->setChecked(m_tick);
                continue;
            }
            buttons.append(button->text());
            if (button->text() == m_button)
                chosen = button;
        }
        if (chosen)
            chosen->click();
        else
            dialog->reject();
    }

    QString m_button;
    bool m_tick;
    QTimer m_poll;
    QList<QPointer<ReleaseNotesDialog>> m_answered;
};

} // namespace UpdateFixture
