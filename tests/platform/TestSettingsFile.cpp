#include "platform/SettingsFile.h"

#include "TestSupport.h"

#include <QSettings>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t otherAccount = 65534;

QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

// The settings name the database the program opens: another user who
// could write them could have the program set up its database in a file of
// theirs. Each row runs under umask 000.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void onlyTheUsersOwnSettingsAreRead_data();
    void onlyTheUsersOwnSettingsAreRead();

private:
    TestSupport::TempDir m_config;
};

// QSettings takes its folder from the environment at its first use.
void TestSettingsFile::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path(QStringLiteral("config"))));
    QCoreApplication::setOrganizationName(QStringLiteral("Tessro_Morvik"));
}

// Each row its own application name: QSettings keeps what it read of a
// file for the whole process.
void TestSettingsFile::init()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path(QStringLiteral("config")));
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
}

void TestSettingsFile::onlyTheUsersOwnSettingsAreRead_data()
{
    QTest::addColumn<int>("folderMode"); // -1: no folder, no file
    QTest::addColumn<int>("fileMode");   // -1: no file
    QTest::addColumn<QString>("owner");  // "folder" or "file": of another account; "above": the folder
                                         // that holds the settings folder, open to all
    QTest::addColumn<QString>("outcome"); // read, set aside, not used
    QTest::newRow("first start") << -1 << -1 << QString() << "read";
    QTest::newRow("own file others may read") << 0755 << 0644 << QString() << "read";
    QTest::newRow("own folder others may change") << 0777 << 0600 << QString() << "read";
    QTest::newRow("own file others may change") << 0700 << 0666 << QString() << "set aside";
    QTest::newRow("own file its group may change") << 0700 << 0620 << QString() << "set aside";
    QTest::newRow("file of another account") << 0700 << 0600 << "file" << "set aside";
    // The user's own folder above (~/.config) is closed to others' writing.
    QTest::newRow("folder above others may change") << 0700 << 0600 << "above" << "read";
    QTest::newRow("folder of another account") << 0755 << 0644 << "folder" << "not used";
}

void TestSettingsFile::onlyTheUsersOwnSettingsAreRead()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(QString, owner);
    QFETCH(QString, outcome);
    const bool above = owner == QLatin1String("above");
    if (!owner.isEmpty() && !above && ::geteuid() != 0)
        QSKIP("only root can give a file to another account");
    TestSupport::Umask mask(0);
    const QString file = SettingsFile::fileName();
    const QString folder = QFileInfo(file).absolutePath();
    const QByteArray planted = "[General]\nALTERNATIVE_DB=/home/other/their.ldb\n";
    if (folderMode >= 0) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(planted) == planted.size());
        out.close();
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(fileMode)) == 0);
        const QString given = owner == QLatin1String("file") ? file : folder;
        if (!owner.isEmpty() && !above)
            QVERIFY(::chown(QFile::encodeName(given).constData(), otherAccount, otherAccount) == 0);
    }
    // Another account could rename the settings folder away and put one of
    // its own in its place while the program runs. The first row's start
    // made the folder above for the user alone.
    const QByteArray configFolder = QFile::encodeName(QFileInfo(folder).path());
    if (above)
        QVERIFY(::chmod(configFolder.constData(), 0777) == 0);
    const auto restore = qScopeGuard([&] {
        if (above)
            ::chmod(configFolder.constData(), 0700);
    });

    QString told;
    const bool trusted = SettingsFile::secure(&told);
    const QString stored = QSettings().value(QStringLiteral("ALTERNATIVE_DB")).toString();
    const QStringList aside = QDir(folder).entryList({QFileInfo(file).fileName() + QStringLiteral(".untrusted-*")},
                                                     QDir::Files);
    if (outcome == QLatin1String("read")) {
        QVERIFY2(trusted && told.isEmpty(), qPrintable(told));
        QCOMPARE(QSettings().fileName(), file);
        QCOMPARE(TestSupport::fileMode(folder), 0700);
        QCOMPARE(TestSupport::fileMode(file), 0600);
        QCOMPARE(stored, folderMode < 0 ? QString() : QStringLiteral("/home/other/their.ldb"));
        if (folderMode < 0)
            QCOMPARE(TestSupport::fileMode(QFileInfo(folder).path()), 0700);
        if (above)
            QCOMPARE(TestSupport::fileMode(QFile::decodeName(configFolder)), 0755);
        QVERIFY(aside.isEmpty());
    } else if (outcome == QLatin1String("set aside")) {
        QVERIFY(!trusted);
        QCOMPARE(stored, QString());
        QCOMPARE(aside.size(), 1);
        QCOMPARE(contents(folder + QLatin1Char('/') + aside.first()), planted);
        QVERIFY2(told.contains(aside.first()), qPrintable(told));
        QCOMPARE(TestSupport::fileMode(file), 0600);
        QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
        QSettings().sync();
        QVERIFY(contents(file).contains("LANGUAGE=DE"));
        QCOMPARE(TestSupport::fileMode(file), 0600);
    } else {
        QVERIFY(!trusted);
        QCOMPARE(stored, QString());
        QVERIFY2(told.contains(above ? QFile::decodeName(configFolder) : folder), qPrintable(told));
        QSettings settings;
        settings.setValue(QStringLiteral("ALTERNATIVE_DB"), QStringLiteral("/mine.ldb"));
        settings.sync();
        QCOMPARE(contents(file), planted);
        QCOMPARE(TestSupport::fileMode(folder), folderMode);
    }
}

QTEST_MAIN(TestSettingsFile)
#include "TestSettingsFile.moc"
