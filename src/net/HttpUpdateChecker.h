#pragma once
// Looks for a newer version of the program on the update server, shows its
// release notes, downloads and verifies an accepted installer, and starts
// the newest verified installer once the program has ended.

#include <QObject>
#include <QString>

class ProgressWindow;
class QNetworkReply;
class QVersionNumber;
class QWidget;

class HttpUpdateChecker : public QObject
{
    Q_OBJECT

public:
    HttpUpdateChecker();
    ~HttpUpdateChecker() override;

    static bool isAutoCheckEnabled();
    static QString packageName();
    static int osCode();
    static QString osName(int code);
    static QString infoUrl();
    static QString updateDir();
    static QString installerFileName();
    static QString installerFileName(int code);
    // The install step after the event loop: removes outdated installers and
    // partial downloads, starts the newest verified installer above the
    // running version. It shows nothing: why an installer was not started
    // is logged and told at the next start (tellHeldInstallRefusal).
    static void checkInstallUpdate();
    static void tellHeldInstallRefusal(QWidget *parent);
    // The version text as it may appear in a file name.
    static QString fileNameVersion(const QString &version);
    // A version number ("4.4.7"), perhaps followed by letters, digits, "-",
    // "_" and blanks ("4.4.7 beta"): nothing that could name another path.
    static bool isVersionText(const QString &version);
    static bool isNewer(const QString &version, const QString &running);

    void requestVersion();
    void requestVersionText();
    void failureNotice();
    void downloadUpdate(const QString &version);
    bool checkDownloadedFile();

    // Delay before all windows close after a good download; tests shorten it.
    void setCloseDelayMs(int ms) { closeDelayMs = ms; }
    QString announcedVersion() const { return newVersion; }
    bool usesHttps() const { return useHttps; }
    ProgressWindow *progress() const { return progressWindow; }

    bool offerDownload = false;

public slots:
    void dialog();
    void check();
    void checkVerbose();
    void dataFromHttp(QNetworkReply *reply);
    void crcFromHttp(QNetworkReply *reply);
    void versionTextFromHttp(QNetworkReply *reply);
    void httpDownloadFinished(QNetworkReply *reply);
    void downloadProgress(QString filename, qlonglong size);

private:
    bool readVersionLine(QNetworkReply *reply);
    void handleNewerVersion(QNetworkReply *reply);
    void retryOverHttps(QNetworkReply *reply);
    void account(bool success, bool userTold = false);
    void refuseVersion(const QString &version);
    bool verifyDownload() const;
    bool moveToVersionedName();
    void reportDownloadError(QNetworkReply *reply);
    void announceInstall();
    QString schemed(const QString &address) const;

    QString downloadVersion;
    int expectedSize = -1;
    quint32 expectedCrc = 0;
    bool sideFileOverHttps = false;
    QString downloadFile;
    ProgressWindow *progressWindow = nullptr;
    bool verbose = false;
    bool useHttps = false;
    QString newVersion;
    QString failureCause; // of the last failed version request
    int closeDelayMs = 5000;
};
