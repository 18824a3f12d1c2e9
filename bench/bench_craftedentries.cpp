// The memory and time it takes to read or refuse the entry files of
// tools/make-crafted-entries.py, each built to break the XML readers: a
// federation file nested 200 levels deep and one nested 40,000 deep, a
// 4-byte container, one
// unpacking to MEGABYTES (default 100) of small elements no reader knows,
// one with 200 MB of blanks in <Version>, one unpacking past the longest
// text the program reads, ones holding one token of 100 or 200 MB of markup
// (a comment, also in UTF-16, a CDATA section, a processing instruction, a
// DOCTYPE subset),
// a federation file of 180 KB whose entity references stand for 240 M
// characters, files beyond the readers' other limits (a tag of 2,000
// attributes, 2,000 attribute defaults, an entity standing for markup,
// 5,000 references to an entity, 2.1 million figures of one sheet), three
// texts of 12 million characters (read: the writer writes texts up to its
// limit), and the workbooks of
// tools/make-workbooks.py beyond them (a cell of 2,000 attributes, a sheet
// nested 300 deep, a shared string of two runs of 20,000 characters, an
// entity standing for an element, 10,001 sheets, 10,001 relationships).
// Further files, such as workbooks, may
// be named after MEGABYTES: each is read alike and told, without a goal.
// Each file is read by its reader in a process of
// its own, so that the peak memory (maximum resident set) is the file's;
// expat merely going through the same many-elements text is the baseline
// of its time. The benchmark fails (exit 1) when a file is
// not read or refused as it should be, or its reading grows beyond 300 MB.
// Usage: bench_craftedentries [MEGABYTES [FILE...]]

#include "BenchSupport.h"
#include "TestSupport.h"

#include "exchange/ExcelReader.h"
#include "exchange/KurasXmlImport.h"
#include "exchange/XmlImport.h"
#include "exchange/XqzFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <expat.h>

#include <memory>

namespace {

constexpr qint64 MemoryGoalKb = 300 * 1024;


// One reading in this process: "<ms> <peak kB> <refused 0/1> <document read 0/1>".
int readSide(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    if (file.endsWith(QLatin1String(".xlsx"))) {
        QString refusal;
        const std::unique_ptr<ExcelReader> workbook(ExcelReader::create(file, &refusal));
        const qint64 ms = timer.elapsed();
        QTextStream(stdout) << ms << ' ' << Bench::peakKilobytes() << ' ' << int(!refusal.isEmpty()) << ' '
                            << int(workbook != nullptr) << '\n';
        if (!refusal.isEmpty())
            QTextStream(stderr) << file << ": " << refusal << '\n';
        return 0;
    }
    std::unique_ptr<XmlEntryImport> reader;
    if (file.endsWith(QLatin1String(".xml")))
        reader.reset(new KurasXmlImport(file));
    else
        reader.reset(new XmlImport(file));
    const qint64 ms = timer.elapsed();
    QTextStream(stdout) << ms << ' ' << Bench::peakKilobytes() << ' ' << int(reader->refused()) << ' '
                        << int(reader->getNode(QStringLiteral("Version")) != XmlElementTree::Null
                               || reader->getNode(QStringLiteral("Hauptversion")) != XmlElementTree::Null)
                        << '\n';
    return 0;
}

// The leanest raw reading of the unpacked text: expat going through it
// with no handler, so that it keeps nothing.
int baselineSide(const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return 2;
    QElapsedTimer timer;
    timer.start();
    XqzReader unpacked(&input);
    XML_Parser parser = XML_ParserCreate(nullptr);
    bool sound = true;
    for (bool done = false; sound && !done;) {
        void *buffer = XML_GetBuffer(parser, 1 << 16);
        const qint64 got = buffer ? unpacked.read(static_cast<char *>(buffer), 1 << 16) : -1;
        done = got <= 0;
        sound = got >= 0 && XML_ParseBuffer(parser, int(qMax<qint64>(got, 0)), done) == XML_STATUS_OK;
    }
    XML_ParserFree(parser);
    QTextStream(stdout) << timer.elapsed() << ' ' << Bench::peakKilobytes() << " 0 " << int(sound) << '\n';
    return 0;
}

QStringList runSide(const QString &side, const QString &file)
{
    return QString::fromLatin1(Bench::runSide({side, file})).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--read")
        return readSide(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--baseline")
        return baselineSide(QString::fromLocal8Bit(argv[2]));
    const int megabytes = qMin(Bench::sizeArgument(argc, argv, 100), 500);
    QTemporaryDir dir;
    for (const QStringList &script :
         {QStringList{QStringLiteral("tools/make-crafted-entries.py"), dir.path(), QString::number(megabytes)},
          QStringList{QStringLiteral("tools/make-workbooks.py"), dir.path(), QStringLiteral("limits")}}) {
        if (!dir.isValid() || !Bench::runScript(script.first(), script.mid(1)))
            return 1;
    }

    struct Case
    {
        const char *name;
        bool refused;
    };
    const Case cases[] = {{"nested.xml", false},       {"short.xqz", true},       {"many-elements.xqz", false},
                          {"long-version.xqz", true}, {"past-limit.xqz", true},  {"comment.xqz", true},
                          {"cdata.xqz", true},        {"instruction.xqz", true}, {"doctype.xqz", true},
                          {"comment-utf16.xqz", true}, {"entities.xml", true},      {"too-deep.xml", true},
                          {"attributes.xqz", true},    {"defaults.xml", true},      {"entity-markup.xml", true},
                          {"entity-total.xml", true},  {"many-uebung.xqz", true},   {"long-texts.xqz", false},
                          {"attributes.xlsx", true},   {"deep.xlsx", true},         {"runs.xlsx", true},
                          {"entity.xlsx", true},       {"sheets.xlsx", true},       {"relations.xlsx", true}};
    QTextStream out(stdout);
    bool allMet = true;
    qint64 manyMs = 0;
    for (const Case &c : cases) {
        const QString file = dir.filePath(QLatin1String(c.name));
        const QStringList result = runSide(QStringLiteral("--read"), file);
        const bool asExpected = result.size() == 4 && (result.at(2) == QLatin1String("1")) == c.refused
            && (c.refused || result.at(3) == QLatin1String("1"));
        const qint64 peak = result.value(1).toLongLong();
        const bool met = asExpected && peak < MemoryGoalKb;
        allMet = allMet && met;
        if (QLatin1String(c.name) == QLatin1String("many-elements.xqz"))
            manyMs = result.value(0).toLongLong();
        out << c.name << " (" << QFileInfo(file).size() / 1024 << " kB): "
            << (result.value(2) == QLatin1String("1") ? "refused" : "read") << " in " << result.value(0)
            << " ms, peak " << peak / 1024 << " MB (goal: " << (c.refused ? "refused" : "read") << ", under "
            << MemoryGoalKb / 1024 << " MB)" << (met ? "" : "  MISSED") << '\n';
    }
    for (int i = 2; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        const QStringList result = runSide(QStringLiteral("--read"), file);
        out << file << " (" << QFileInfo(file).size() / 1024 << " kB): "
            << (result.value(2) == QLatin1String("1") ? "refused" : "read") << " in " << result.value(0)
            << " ms, peak " << result.value(1).toLongLong() / 1024 << " MB\n";
    }
    const QStringList baseline = runSide(QStringLiteral("--baseline"), dir.filePath(QStringLiteral("many-elements.xqz")));
    const qint64 baselineMs = qMax<qint64>(1, baseline.value(0).toLongLong());
    out << "many-elements.xqz: expat alone takes " << baselineMs << " ms; the reader takes "
        << QString::number(double(manyMs) / baselineMs, 'f', 2) << " times as long\n";
    return allMet && baseline.size() == 4 ? 0 : 1;
}
