// The memory and time it takes to refuse a legacy workbook built to exhaust
// memory: every table of its container links to itself (the directory's
// chain, one FAT sector listed as all of them, a self-linked DIFAT sector,
// a stream claiming 2 GB), written by tools/make-damaged-xls.py at the size
// given. Prints the file's size, the time to refuse it through the
// spreadsheet readers and how far the process's peak memory grew meanwhile.
// Usage: bench_damagedxls [MEGABYTES]   (default 16; at most 48, since a
// file above 64 MB is refused unread)

#include "BenchSupport.h"
#include "TestSupport.h"

#include "exchange/ExcelReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <memory>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = qMin(Bench::sizeArgument(argc, argv, 16), 48);
    QTemporaryDir dir;
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {TestSupport::sourcePath(QStringLiteral("tools/make-damaged-xls.py")), dir.path(),
                  QString::number(megabytes)});
    if (!dir.isValid() || !python.waitForFinished(300000) || python.exitCode() != 0)
        return 1;
    const QString file = dir.filePath(QStringLiteral("everything.xls"));

    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    QString damage;
    std::unique_ptr<ExcelReader> reader(ExcelReader::create(file, &damage));
    const qint64 ns = timer.nsecsElapsed();
    const long grown = peakKilobytes() - before;

    QTextStream out(stdout);
    out << "damaged .xls of " << QFileInfo(file).size() / 1024 << " kB: " << (reader ? "READ" : "refused") << " in "
        << ns / 1e6 << " ms, peak memory grew by " << grown << " kB (" << damage << ")\n";
    return reader ? 1 : 0;
}
