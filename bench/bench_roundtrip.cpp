// A season written by the program is read back whole: a data database of
// ENTRIES score sheets (default 60,000) of 30 figures each, every fifth a
// pair with its stored team, one club per twenty entries, is exported
// through the own writer as ".xml" and as ".xqz" (one sheet after the other,
// then finish(), as the main panel does), and each file is read by the own
// reader (clubs, persons, entries). Each side runs in a process of its own,
// so that its peak memory (maximum resident set) is its own; the reader's is
// printed beside the file's size, and its time beside the best raw read of
// the same plain file (one QXmlStreamReader pass). The benchmark stops with
// exit code 1 when a file read back holds another number of entries,
// persons, clubs or teams than the database it was written from.
// Usage: bench_roundtrip [ENTRIES]

#include "BenchSupport.h"
#include "RulebookBuilder.h"
#include "SeasonFixture.h"
#include "SheetFixture.h"

#include "db/DalvoProps.h"
#include "exchange/XmlExporter.h"
#include "exchange/XmlImport.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "sheet/ACCompetitorSheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {


// What a side tells the parent, on one line.
struct Figures
{
    qint64 ms = -1;
    qint64 kilobytes = -1;
    int entries = -1;
    int persons = -1;
    int clubs = -1;
    int teams = -1;
};

int report(qint64 ms, const SeasonFixture::Counts &counts)
{
    QTextStream(stdout) << ms << ' ' << Bench::peakKilobytes() << ' ' << counts.entries << ' ' << counts.persons << ' '
                        << counts.clubs << ' ' << counts.teams << '\n';
    return 0;
}

int exportSide(const QString &rulebook, const QString &data, const QString &file, int count)
{
    ReglementDB rules;
    MeldeListeDB db;
    if (!rules.open(rulebook, true) || !db.open(data, false))
        return 2;
    DalvoProps::instance()->setDB(&db);
    QElapsedTimer timer;
    timer.start();
    SeasonFixture::Counts written;
    {
        XmlExporter writer(file, count, 0, file.endsWith(QLatin1String(".xqz")));
        ACCompetitorSheet sheet(&db, &rules, Competition());
        for (int id = 1; id <= count; ++id) {
            if (sheet.loadCompetitor(id) != ACCompetitorSheet::Load::Loaded || !writer.addStarter(sheet)) {
                QTextStream(stderr) << "export refused sheet " << id << ": " << writer.error << '\n';
                return 3;
            }
            ++written.entries;
        }
        if (!writer.finish()) {
            QTextStream(stderr) << "export failed: " << writer.error << '\n';
            return 3;
        }
    }
    DalvoProps::instance()->setDB(nullptr);
    return report(timer.elapsed(), written);
}

int readSide(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    XmlImport reader(file);
    SeasonFixture::Counts read;
    if (!reader.Import()) {
        QTextStream(stderr) << "read failed: " << reader.failureMessage() << '\n';
        return report(timer.elapsed(), read);
    }
    read.entries = reader.entries.size();
    read.persons = reader.athletes.size();
    read.clubs = reader.clubs.size();
    QSet<QString> teams;
    for (const ACCompetitorData &entry : qAsConst(reader.entries)) {
        if (!entry.team.email.isEmpty())
            teams << entry.team.email;
    }
    read.teams = teams.size();
    return report(timer.elapsed(), read);
}

// The best raw read of the plain file: one stream pass, the entries counted.
int rawSide(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return 2;
    QXmlStreamReader xml(&input);
    SeasonFixture::Counts read;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Starter"))
            ++read.entries;
    }
    return xml.hasError() ? 4 : report(timer.elapsed(), read);
}

Figures runSide(const QStringList &arguments)
{
    Figures figures;
    const QByteArray output = Bench::runSide(arguments);
    if (output.isEmpty())
        return figures;
    QTextStream line(output);
    line >> figures.ms >> figures.kilobytes >> figures.entries >> figures.persons >> figures.clubs >> figures.teams;
    return figures;
}

bool sameCounts(const Figures &read, const SeasonFixture::Counts &stored)
{
    return read.entries == stored.entries && read.persons == stored.persons && read.clubs == stored.clubs
        && read.teams == stored.teams;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 6 && arguments.at(1) == QLatin1String("--export"))
        return exportSide(arguments.at(2), arguments.at(3), arguments.at(4), arguments.at(5).toInt());
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--read"))
        return readSide(arguments.at(2));
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--raw"))
        return rawSide(arguments.at(2));

    QTextStream out(stdout);
    const int count = Bench::sizeArgument(argc, argv, 60000);
    QTemporaryDir dir;
    Bench::logOn(dir.path());
    const QString rulebook = dir.filePath(QStringLiteral("Reglement.ldb"));
    const QString data = dir.filePath(QStringLiteral("TessroMelde.ldb"));
    QString error;
    SeasonFixture::Counts stored;
    {
        MeldeListeDB db;
        Bench::require(RulebookBuilder::build(rulebook, SheetFixture::variant(QStringLiteral("01.01.2022")), &error),
                       "rulebook");
        Bench::require(db.open(data, false), "data database");
        Bench::require(SeasonFixture::fill(db, count, &stored), "season");
    }
    out << "season: " << stored.entries << " entries of 30 figures, " << stored.persons << " persons, "
        << stored.clubs << " clubs, " << stored.teams << " teams\n";
    bool whole = true;
    for (const char *suffix : {"xml", "xqz"}) {
        const QString file = dir.filePath(QStringLiteral("Saison.") + QLatin1String(suffix));
        const Figures written = runSide({QStringLiteral("--export"), rulebook, data, file, QString::number(count)});
        const Figures read = runSide({QStringLiteral("--read"), file});
        const double megabytes = QFileInfo(file).size() / 1048576.0;
        out << suffix << ": file " << QString::number(megabytes, 'f', 1) << " MB; export " << written.ms
            << " ms, peak " << written.kilobytes / 1024 << " MB; read " << read.ms << " ms, peak "
            << read.kilobytes / 1024 << " MB (" << QString::number(read.kilobytes / 1024.0 * 1000 / qMax(1, count), 'f', 2)
            << " MB per 1,000 entries); read back " << read.entries << " entries, " << read.persons << " persons, "
            << read.clubs << " clubs, " << read.teams << " teams\n";
        if (QLatin1String(suffix) == QLatin1String("xml")) {
            const Figures raw = runSide({QStringLiteral("--raw"), file});
            out << "xml: raw stream pass " << raw.ms << " ms, peak " << raw.kilobytes / 1024 << " MB; reader/raw "
                << QString::number(double(read.ms) / qMax<qint64>(1, raw.ms), 'f', 2) << "x\n";
        }
        if (written.entries != count || !sameCounts(read, stored)) {
            out << "FAILED: the " << suffix << " file read back does not hold what was written\n";
            whole = false;
        }
    }
    return whole ? 0 : 1;
}
