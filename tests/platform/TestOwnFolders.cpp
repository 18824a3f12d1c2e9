// The program's own folders, as an older version left them open to everyone:
// each start closes them to others. The user's shared folders they lie in
// (~/.cache, ~/.local, ~/.config) lose others' write right only, and are
// named for the user to be told. A link in the place of one and another
// user's folder there stay as they are.

#include "files/PrivateFiles.h"
#include "platform/PlatformPaths.h"
#include "TestSupport.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class HomePaths : public PlatformPaths
{
public:
    QString home;
    QString homePath() const override { return home; }
};

// The XDG folders below the test's home while the object lives.
class XdgFoldersIn
{
public:
    explicit XdgFoldersIn(const QString &home)
    {
        for (const auto &[name, below] : kFolders) {
            m_old << qgetenv(name);
            qputenv(name, QFile::encodeName(home + QLatin1String(below)));
        }
    }
    ~XdgFoldersIn()
    {
        for (int index = 0; index < 3; ++index)
            qputenv(kFolders[index].first, m_old.at(index));
    }

private:
    static constexpr std::pair<const char *, const char *> kFolders[3] = {
        {"XDG_DATA_HOME", "/.local/share"}, {"XDG_CONFIG_HOME", "/.config"}, {"XDG_CACHE_HOME", "/.cache"}};
    QList<QByteArray> m_old;
};

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestOwnFolders : public QObject
{
    Q_OBJECT

private slots:
    void closedAtStart_data();
    void closedAtStart();
};

void TestOwnFolders::closedAtStart_data()
{
    QTest::addColumn<QString>("folder"); // below the home
    QTest::addColumn<QString>("found");  // "open", "link" or "foreign"
    QTest::addColumn<int>("mode");       // afterwards; of the link's target for a link
    QTest::newRow("the maker's folder") << "/Kunstrad" << "open" << 0700;
    QTest::newRow("the update folder") << "/Kunstrad/update" << "open" << 0700;
    QTest::newRow("the data folder") << "/.local/share/Tessro_Morvik" << "open" << 0700;
    QTest::newRow("the databases' folder") << "/.local/share/Tessro_Morvik/databases" << "open" << 0700;
    QTest::newRow("the settings folder") << "/.config/Tessro_Morvik" << "open" << 0700;
    QTest::newRow("the cache folder") << "/.cache/Tessro_Morvik" << "open" << 0700;
    QTest::newRow("the run folder in the cache") << "/.cache/Tessro_Morvik-run" << "open" << 0700;
    QTest::newRow("the shared cache folder") << "/.cache" << "open" << 0755;
    QTest::newRow("the shared data folder") << "/.local" << "open" << 0755;
    QTest::newRow("the shared data folder's share") << "/.local/share" << "open" << 0755;
    QTest::newRow("the shared settings folder") << "/.config" << "open" << 0755;
    QTest::newRow("a link in place of the update folder") << "/Kunstrad/update" << "link" << 0755;
    QTest::newRow("another user's folder") << "/Kunstrad/update" << "foreign" << 0777;
}

void TestOwnFolders::closedAtStart()
{
    QFETCH(QString, folder);
    QFETCH(QString, found);
    QFETCH(int, mode);
    if (found == QLatin1String("foreign") && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    TestSupport::TempDir temp;
    const QString home = temp.path(QStringLiteral("home"));
    const QString path = home + folder;
    const QString documents = home + QStringLiteral("/Dokumente");
    QVERIFY(QDir().mkpath(path) && QDir().mkpath(documents));
    QVERIFY(setMode(documents, 0755));
    if (found == QLatin1String("link"))
        QVERIFY(QDir(path).removeRecursively() && QFile::link(documents, path));
    else
        QVERIFY(setMode(path, 0777));
    if (found == QLatin1String("foreign"))
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);

    HomePaths paths;
    paths.home = home;
    XdgFoldersIn xdg(home);
    QCoreApplication::setApplicationName(QStringLiteral("Tessro2008"));
    const QStringList closed = PrivateFiles::closeOwnFolders(paths.ownFolders());

    QCOMPARE(TestSupport::fileMode(found == QLatin1String("link") ? documents : path), mode);
    QCOMPARE(closed, found == QLatin1String("open") && mode == 0755 ? QStringList{path} : QStringList());
    if (found == QLatin1String("link"))
        QVERIFY(QFileInfo(path).isSymLink());
}

QTEST_GUILESS_MAIN(TestOwnFolders)
#include "TestOwnFolders.moc"
