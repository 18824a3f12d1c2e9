// The memory and time it takes to read or refuse spreadsheets built to
// break the spreadsheet readers: legacy workbooks of
// tools/make-damaged-xls.py (sheets that declare 65,536 x 256 cells, one
// sheet listed 2,000 times, a root name 0xFFFF bytes long, a second root, a
// text past its record, continuations without characters, a file over
// 64 MB, and one of MEGABYTES whose every table links to itself) and
// workbooks of tools/make-workbooks.py (18 million empty shared strings, a
// sheet that inflates beyond 100 MB, one of 101 MB of blanks, sheets of 24
// million empty cells and of 4.5 million cells naming one shared string,
// a comment of 90 MB in a sheet and in the workbook part, a CDATA section
// of 90 MB in the shared strings), and entry workbooks whose every sheet
// must be read: 60 sheets of 1,200 styled template rows, 12 sheets with a
// comment of 3 MB each, one empty sheet listed 5,000 (.xlsx) and 60,000
// times (.xls); and a legacy workbook of 63 MB of MULRK cells, which may
// take up to 250 MB (a cell in every six bytes of the file).
// Each file is opened through
// ExcelReader::create, every sheet selected and a cell read, in a process
// of its own, so that the peak memory (maximum resident set) is the file's.
// The benchmark fails (exit 1) when a file is not read or refused as it
// should be or its peak goes beyond its goal (150 MB but for the MULRK
// workbook). Its processor time is printed against the goal of 10 seconds
// and decides nothing: on a busy machine a process's own processor time
// grows too (cores and caches are shared), to 7.7 s at a load of 60.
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

constexpr qint64 MemoryGoalKb = 150 * 1024;
constexpr qint64 TimeGoalMs = 10000;

struct rusage usageSoFar()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

qint64 processorMs(const struct rusage &usage)
{
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
           + (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) / 1000;
}

// One reading in this process: "<processor ms> <peak kB> <read 0/1>", then
// the refusal.
int readSide(const QString &file)
{
    const qint64 before = processorMs(usageSoFar());
    QString refusal;
    std::unique_ptr<ExcelReader> reader(ExcelReader::create(file, &refusal));
    for (int sheet = 0; reader && sheet < reader->sheetCount(); ++sheet) {
        reader->selectSheet(sheet);
        reader->cellValue(0, 0);
    }
    const struct rusage usage = usageSoFar();
    QTextStream(stdout) << processorMs(usage) - before << ' ' << usage.ru_maxrss << ' ' << int(reader != nullptr) << ' '
                        << refusal << '\n';
    return 0;
}

QString runSide(const QString &file)
{
    return QString::fromUtf8(Bench::runSide({QStringLiteral("--read"), file})).trimmed();
}


} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--read")
        return readSide(QString::fromLocal8Bit(argv[2]));
    const int megabytes = qMin(Bench::sizeArgument(argc, argv, 16), 48);
    QTemporaryDir dir;
    if (!dir.isValid()
        || !Bench::runScript(QStringLiteral("tools/make-damaged-xls.py"),
                      {dir.filePath(QStringLiteral("xls")), QString::number(megabytes), QStringLiteral("large"),
                       QStringLiteral("mulrk")})
        || !Bench::runScript(QStringLiteral("tools/make-workbooks.py"),
                      {dir.filePath(QStringLiteral("xlsx")), QStringLiteral("bomb"), QStringLiteral("strings"),
                       QStringLiteral("cells"), QStringLiteral("entries")}))
        return 1;

    struct Case
    {
        const char *name;
        bool read;
        qint64 goalKb = MemoryGoalKb;
    };
    const Case cases[] = {{"xls/sound.xls", true},           {"xls/dimensions-8.xls", true},
                          {"xls/dimensions-30.xls", true},   {"xls/listed-twice.xls", true},
                          {"xls/root-name-ffff.xls", false}, {"xls/second-root.xls", false},
                          {"xls/label-overrun.xls", false},  {"xls/sst-stop.xls", false},
                          {"xls/too-large.xls", false},      {"xls/everything.xls", false},
                          {"xlsx/many-strings.xlsx", true},  {"xlsx/bomb.xlsx", false},
                          {"xlsx/blanks.xlsx", false},       {"xlsx/empty-cells.xlsx", true},
                          {"xlsx/shared-cells.xlsx", true},  {"xlsx/comment.xlsx", false},
                          {"xlsx/comment-workbook.xlsx", false}, {"xlsx/cdata-strings.xlsx", false},
                          {"xlsx/styled-entries.xlsx", true}, {"xlsx/commented-entries.xlsx", true},
                          {"xlsx/listed-sheets.xlsx", true},  {"xls/60000-sheets.xls", true},
                          {"xls/mulrk-63mb.xls", true, 250 * 1024}};
    QTextStream out(stdout);
    bool allMet = true;
    for (const Case &c : cases) {
        const QString file = dir.filePath(QLatin1String(c.name));
        const QString line = runSide(file);
        const QStringList result = line.split(QLatin1Char(' '));
        const bool read = result.value(2) == QLatin1String("1");
        const qint64 ms = result.value(0).toLongLong();
        const qint64 peak = result.value(1).toLongLong();
        const bool met = result.size() >= 3 && read == c.read && peak < c.goalKb;
        allMet = allMet && met;
        out << QFileInfo(file).fileName() << " (" << QFileInfo(file).size() / 1024 << " kB): "
            << (read ? "read" : "refused") << " in " << ms << " ms of processor time, peak " << peak / 1024 << " MB (goal: "
            << (c.read ? "read" : "refused") << ", under " << c.goalKb / 1024 << " MB and " << TimeGoalMs / 1000
            << " s, the time not judged)" << (met ? "" : "  MISSED") << (read ? QString() : QStringLiteral("  ") + result.mid(3).join(QLatin1Char(' ')))
            << '\n';
    }
    return allMet ? 0 : 1;
}
