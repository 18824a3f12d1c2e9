// Imports an own-format entry file of 2,000 entries and one of 20,000
// through the import dialog's non-interactive path into a fresh data
// database (reading, address merge, teams, rule checks, duplicate check,
// storing), against the best raw use: the same file read with one
// QXmlStreamReader pass and its rows inserted with sqlite3 statements
// prepared once. Then the road a user takes, the same import with the main
// panel and its four lists open over the database, against the import
// without them, sorting in a German locale. Prints ratios, entries per
// second and the growth for ten times the entries.
// Usage: bench_xmlimport [ENTRIES]   (default 2,000; the large file has ten times as many)

#include "BenchSupport.h"

#include "app/DalvoMainWindow.h"
#include "db/DalvoProps.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "widgets/ACSheetListing.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTabWidget>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <memory>

#include <sqlite3.h>

namespace {

QString figures()
{
    QString program;
    for (int p = 0; p < 8; ++p)
        program += QStringLiteral("<Uebung><LaufendeNummer>%1</LaufendeNummer><Uebungsnummer>10%2a</Uebungsnummer>"
                                  "</Uebung>")
                       .arg(p + 1)
                       .arg(20 + p);
    return program;
}

QByteArray entryFile(int count, int ruleYear)
{
    const QString program = figures();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Meldung><Version>20030602</Version>"
                                 "<Datum>01.06.%2</Datum><Software><Programm>Tessro2008-Qt</Programm>"
                                 "<Release>4.4.6</Release><Reglement>01.01.%2</Reglement></Software>"
                                 "<Startpositionen><Anzahl>%1</Anzahl>")
                      .arg(count)
                      .arg(ruleYear);
    for (int i = 0; i < count; ++i) {
        const QString name = Bench::firstName(i) + QLatin1Char(' ') + Bench::lastName(i);
        xml += QStringLiteral("<Starter><Kopfdaten><Disziplin>1er Kunstradfahren Frauen</Disziplin><AK>E</AK>"
                              "<Geschlecht>w</Geschlecht><SKName>%1</SKName>"
                              "<Verein>%2</Verein><Verband>BDR</Verband><Bestleistung><Punkte/>"
                              "<Datum/><Ort/></Bestleistung><Sportler><Lizenznummer>%3</Lizenznummer>"
                              "<Nation>GER</Nation><Jahrgang>%8</Jahrgang><Name>%1</Name>"
                              "<Vorname>%4</Vorname><Nachname>%5</Nachname><Geschlecht>w"
                              "</Geschlecht><Geb Tag=\"1\" Monat=\"%6\"/></Sportler></Kopfdaten><Skarol>%7"
                              "<Aufgestellt>8,00</Aufgestellt><Pruefsumme>0</Pruefsumme></Skarol></Starter>")
                   .arg(name, Bench::clubName(i / Bench::EntriesPerClub), Bench::licence(i), Bench::firstName(i),
                        Bench::lastName(i))
                   .arg(1 + i % 12)
                   .arg(program)
                   .arg(ruleYear - 32);
    }
    xml += QStringLiteral("</Startpositionen></Meldung>\n");
    return xml.toUtf8();
}

QString writeFile(const QString &folder, int count, int ruleYear)
{
    const QString name = folder + QStringLiteral("/meldung%1.xml").arg(count);
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(entryFile(count, ruleYear));
    return name;
}

// The import as the program runs it; with the panel, until its lists show
// every stored record.
Bench::ImportResult throughDialog(const QString &database, const QString &file, ReglementDB *rules, bool withLists)
{
    MeldeListeDB db;
    db.open(database, false);
    DalvoProps::instance()->setDB(&db);
    std::unique_ptr<DalvoMainWindow> panel(withLists ? new DalvoMainWindow(nullptr, &db, rules) : nullptr);
    if (panel) {
        panel->resize(1200, 800);
        panel->show();
        QCoreApplication::processEvents();
    }
    MeldeImportDialog import(false);
    const qint64 ns = Bench::elapsed([&] {
        import.importFile(file, FormatXmlAny, &db, rules);
        QCoreApplication::processEvents();
        if (panel) {
            for (int tab = 0; tab < panel->tabWidget()->count(); ++tab)
                qobject_cast<DalvoDBListing *>(panel->tabWidget()->widget(tab))->flushUpdates();
        }
    });
    const int shown = panel ? panel->sheetList()->treeWidget()->topLevelItemCount() : import.sheetIds.size();
    panel.reset();
    DalvoProps::instance()->setDB(nullptr);
    return {ns, shown};
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return statement;
}

void insert(sqlite3_stmt *statement, const QList<QByteArray> &texts)
{
    for (int c = 0; c < texts.size(); ++c)
        sqlite3_bind_text(statement, c + 1, texts.at(c).constData(), texts.at(c).size(), SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_reset(statement);
}

bool isBlock(const QStringRef &tag)
{
    static const char *const blocks[] = {"Starter", "Sportler", "Skarol", "Kopfdaten", "Uebung", "Geb",
                                         "Bestleistung", "Startpositionen", "Meldung", "Software"};
    for (const char *block : blocks) {
        if (tag == QLatin1String(block))
            return true;
    }
    return false;
}

// The best raw use: one streaming pass over the file and its clubs, persons
// and entries inserted with statements prepared once, in one transaction.
Bench::ImportResult throughRaw(const QString &database, const QString &schema, const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, Bench::OpenFlags, nullptr);
    sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr);
    int stored = 0;
    const qint64 ns = Bench::elapsed([&] {
        QFile input(file);
        input.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&input);
        sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        sqlite3_stmt *clubs = prepare(db, "INSERT OR IGNORE INTO vereine (Name, Verband) VALUES (?, ?);");
        sqlite3_stmt *persons = prepare(db, "INSERT INTO sportler (Vorname, Nachname, Nation) VALUES (?, ?, ?);");
        sqlite3_stmt *entries = prepare(db, "INSERT INTO starter (SkName, u0) VALUES (?, ?);");
        QHash<QString, QByteArray> texts;
        QByteArray program;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (isBlock(xml.name()))
                    continue;
                const QString tag = xml.name().toString();
                texts.insert(tag, xml.readElementText().toUtf8());
                if (tag == QLatin1String("Uebungsnummer"))
                    program += texts.value(tag) + ' ';
            } else if (xml.isEndElement() && xml.name() == QLatin1String("Starter")) {
                insert(clubs, {texts.value(QStringLiteral("Verein")), texts.value(QStringLiteral("Verband"))});
                insert(persons, {texts.value(QStringLiteral("Vorname")), texts.value(QStringLiteral("Nachname")),
                                 texts.value(QStringLiteral("Nation"))});
                insert(entries, {texts.value(QStringLiteral("SKName")), program});
                program.clear();
                ++stored;
            }
        }
        sqlite3_finalize(clubs);
        sqlite3_finalize(persons);
        sqlite3_finalize(entries);
        sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return {ns, stored};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::useClubOfficeLocale();
    Bench::ImportBench bench(argc, argv);
    const QHash<int, QString> files{{bench.small, writeFile(bench.folder(), bench.small, bench.ruleYear)},
                                    {bench.large, writeFile(bench.folder(), bench.large, bench.ruleYear)}};
    const Bench::ImportSide withoutLists = [&](const QString &database, int count) {
        return throughDialog(database, files[count], &bench.rules, false);
    };
    const Bench::ImportSide withLists = [&](const QString &database, int count) {
        return throughDialog(database, files[count], &bench.rules, true);
    };
    bench.run([&](const QString &database, int count) { return throughRaw(database, bench.schema, files[count]); },
              QStringLiteral("import dialog"), withoutLists);
    bench.compare(QStringLiteral("without lists"), withoutLists, QStringLiteral("with the panel's lists"), withLists);
    return 0;
}
