// The compressed own entry file both ways at the size of a large office:
// a registration database of ENTRIES score sheets (default 2,000) is
// exported as ".xqz" the way the main panel exports (one sheet after the
// other through the writer, then finish()), and the file is read back by the
// own-format reader (clubs, persons, entries). Each side runs in a process
// of its own, so that its peak memory (maximum resident set) is its own;
// the benchmark stops when the file read back holds another number of
// entries than were exported.
// Usage: bench_xqz [ENTRIES]

#include "BenchSupport.h"
#include "SheetBench.h"

#include "exchange/XmlExporter.h"
#include "exchange/XmlImport.h"
#include "sheet/ACCompetitorSheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QtEndian>

namespace {


// One side's line for the parent: milliseconds, peak kilobytes, entries.
int report(qint64 ms, int entries)
{
    QTextStream(stdout) << ms << ' ' << Bench::peakKilobytes() << ' ' << entries << '\n';
    return entries > 0 ? 0 : 1;
}

int exportSide(const QString &rulebook, const QString &data, const QString &file, int count)
{
    ReglementDB rules;
    MeldeListeDB db;
    if (!rules.open(rulebook, true) || !db.open(data, false))
        return 2;
    DalvoProps::instance()->setDB(&db);
    Competition competition;
    competition.Name = QStringLiteral("Bezirksmeisterschaft");
    competition.Ort = QStringLiteral("Hof");
    competition.Veranstalter = QStringLiteral("RSV Hof");
    competition.Datum = QDate(2017, 6, 10);
    QElapsedTimer timer;
    timer.start();
    int written = 0;
    {
        XmlExporter writer(file, count, 1, true);
        ACCompetitorSheet sheet(&db, &rules, Competition());
        sheet.setCompetition(competition);
        ACCompetitorSheet loader(&db, &rules, Competition());
        for (int id = 1; id <= count; ++id) {
            if (loader.loadCompetitor(id) != ACCompetitorSheet::Load::Loaded)
                continue;
            // The checks give the sheet its age class and gender, as the
            // panel's checks do before an export; their verdict on the
            // programs does not matter to the file.
            loader.testAll(false);
            sheet.setCompetitor(loader.data);
            if (!writer.addStarter(sheet))
                break;
            ++written;
        }
        if (!writer.finish()) {
            QTextStream(stderr) << "export failed: " << writer.error << '\n';
            return 3;
        }
    }
    DalvoProps::instance()->setDB(nullptr);
    return report(timer.elapsed(), written);
}

int importSide(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    XmlImport reader(file);
    const bool read = reader.ImportVereine() && reader.ImportSportler() && reader.ImportStarter();
    if (!read)
        QTextStream(stderr) << "import failed after " << reader.clubs.size() << " clubs, " << reader.athletes.size()
                            << " persons, " << reader.entries.size() << " entries: " << reader.error << '\n';
    return report(timer.elapsed(), read ? reader.entries.size() : 0);
}

struct Figures
{
    qint64 ms = -1;
    qint64 kilobytes = -1;
    int entries = -1;
};

Figures runSide(const QStringList &arguments)
{
    Figures figures;
    const QByteArray output = Bench::runSide(arguments);
    if (output.isEmpty())
        return figures;
    QTextStream line(output);
    line >> figures.ms >> figures.kilobytes >> figures.entries;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 6 && arguments.at(1) == QLatin1String("--export"))
        return exportSide(arguments.at(2), arguments.at(3), arguments.at(4), arguments.at(5).toInt());
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--import"))
        return importSide(arguments.at(2));

    QTextStream out(stdout);
    const int count = Bench::sizeArgument(argc, argv, 2000);
    SheetBench::Sheets sheets;
    QString error;
    if (!sheets.open(count, &error)) {
        out << "cannot set up: " << error << '\n';
        return 1;
    }
    const QString rulebook = sheets.rules.fileName();
    const QString data = sheets.dataFile;
    const QString file = QFileInfo(data).absolutePath() + QStringLiteral("/Meldung.xqz");
    sheets.db.close();
    DalvoProps::instance()->setDB(nullptr);

    const Figures written = runSide({QStringLiteral("--export"), rulebook, data, file, QString::number(count)});
    const Figures read = runSide({QStringLiteral("--import"), file});
    QFile container(file);
    const QByteArray head = container.open(QIODevice::ReadOnly) ? container.read(4) : QByteArray(4, '\0');
    out << "entries: " << count << ", file " << QFileInfo(file).size() / 1024 << " KB, text "
        << qFromBigEndian<quint32>(head.constData()) / (1024 * 1024) << " MB\n";
    out << "export: " << written.ms << " ms, peak " << written.kilobytes / 1024 << " MB, " << written.entries
        << " entries written\n";
    out << "import (reading): " << read.ms << " ms, peak " << read.kilobytes / 1024 << " MB, " << read.entries
        << " entries read\n";
    out.flush();
    if (written.entries != count || read.entries != count) {
        out << "FAILED: the file read back does not hold every exported entry\n";
        return 1;
    }
    return 0;
}
