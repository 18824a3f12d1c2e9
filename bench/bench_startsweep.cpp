// The start's sweep of temporary folders left by killed runs, in a folder
// that holds NAMES other entries (default 400,000) beside two such folders:
// the sweep judges the names as it reads them, so its peak memory does not
// grow with the folder. Each side runs in a process of its own, so that its
// peak memory (maximum resident set) is its own; the baseline reads the
// same folder with a bare readdir loop that keeps nothing.
// Usage: bench_startsweep [NAMES]

#include "BenchSupport.h"

#include "platform/PrivateTemporaryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {


// The names of the folder, counted and forgotten.
int bareRead(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    int count = 0;
    while (dir && ::readdir(dir))
        ++count;
    if (dir)
        ::closedir(dir);
    return count;
}

bool makeFolder(const QString &folder, int names)
{
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return false;
    for (int index = 0; index < names; ++index) {
        const QByteArray name = QFile::encodeName(folder) + "/other-" + QByteArray::number(index);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    for (const char *left : {"/tessro-me5-a1B2c3", "/tessro-firebird-x9Y8z7"})
        if (!QDir().mkpath(folder + QLatin1String(left))
            || ::chmod(QFile::encodeName(folder + QLatin1String(left)).constData(), 0700) != 0)
            return false;
    return true;
}

// One side in this process: milliseconds, peak kilobytes, what it found.
int runSide(const QString &side, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    if (side == QLatin1String("raw")) {
        found = bareRead(folder);
    } else {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        found = PrivateTemporaryFolder::removeStale();
    }
    QTextStream(stdout) << timer.elapsed() << ' ' << Bench::peakKilobytes() << ' ' << found << '\n';
    return 0;
}

QList<qint64> runChild(const QString &side, const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--side"), side, folder});
    Bench::require(child.waitForFinished(600000) && child.exitCode() == 0, "a side");
    QList<qint64> values;
    for (const QByteArray &value : child.readAllStandardOutput().trimmed().split(' '))
        values << value.toLongLong();
    Bench::require(values.size() == 3, "a side's report");
    return values;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--side")
        return runSide(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int names = Bench::sizeArgument(argc, argv, 400000);
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/runtime");
    Bench::require(makeFolder(folder, names), "making the folder");
    const QList<qint64> raw = runChild(QStringLiteral("raw"), folder);
    const QList<qint64> sweep = runChild(QStringLiteral("sweep"), folder);
    Bench::require(sweep.at(2) == 2, "removing the two folders");
    QTextStream out(stdout);
    out << "start sweep over " << names << " names: " << sweep.at(0) << " ms (bare readdir " << raw.at(0)
        << " ms), peak " << sweep.at(1) << " KiB (bare readdir " << raw.at(1) << " KiB), ratio "
        << QString::number(double(sweep.at(1)) / double(qMax<qint64>(1, raw.at(1))), 'f', 2) << '\n';
    return 0;
}
