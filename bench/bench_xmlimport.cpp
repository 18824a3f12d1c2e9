// Imports an own-format entry file of 2,000 entries and one of 20,000
// through the import dialog's non-interactive path into a fresh data
// database (reading, address merge, teams, rule checks, duplicate check,
// storing), against the best raw use: the same file read with one
// QXmlStreamReader pass and its rows inserted with sqlite3 statements
// prepared once. Prints ratios, entries per second and the growth for ten
// times the entries.

#include "db/Clock.h"
#include "db/DalvoProps.h"
#include "db/DebugLog.h"
#include "db/Dialogs.h"
#include "exchange/FileFormat.h"
#include "exchange/MeldeImportDialog.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "RulebookBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <sqlite3.h>

namespace {

constexpr int EntriesPerClub = 10;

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

QByteArray entryFile(int count)
{
    const QString program = figures();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Meldung><Version>20030602</Version>"
                                 "<Datum>01.06.2022</Datum><Software><Programm>Tessro2008-Qt</Programm>"
                                 "<Release>4.4.6</Release><Reglement>01.01.2022</Reglement></Software>"
                                 "<Startpositionen><Anzahl>%1</Anzahl>")
                      .arg(count);
    for (int i = 0; i < count; ++i) {
        xml += QStringLiteral("<Starter><Kopfdaten><Disziplin>1er Kunstradfahren Frauen</Disziplin><AK>E</AK>"
                              "<Geschlecht>w</Geschlecht><SKName>Vorname%1 Nachname%1</SKName>"
                              "<Verein>Radsportverein %2</Verein><Verband>BDR</Verband><Bestleistung><Punkte/>"
                              "<Datum/><Ort/></Bestleistung><Sportler><Lizenznummer>%3</Lizenznummer>"
                              "<Nation>GER</Nation><Jahrgang>1990</Jahrgang><Name>Vorname%1 Nachname%1</Name>"
                              "<Vorname>Vorname%1</Vorname><Nachname>Nachname%1</Nachname><Geschlecht>w"
                              "</Geschlecht><Geb Tag=\"1\" Monat=\"%4\"/></Sportler></Kopfdaten><Skarol>%5"
                              "<Aufgestellt>8,00</Aufgestellt><Pruefsumme>0</Pruefsumme></Skarol></Starter>")
                   .arg(i)
                   .arg(i / EntriesPerClub)
                   .arg(10000000000LL + i)
                   .arg(1 + i % 12)
                   .arg(program);
    }
    xml += QStringLiteral("</Startpositionen></Meldung>\n");
    return xml.toUtf8();
}

// Every box of the run takes its default button.
class DefaultAnswers : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        ++boxes;
        return request.defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : request.defaultButton;
    }
    int boxes = 0;
};

struct Result
{
    qint64 ns = 0;
    int stored = 0;
};

Result throughDialog(const QString &database, const QString &file, ReglementDB *rules)
{
    MeldeListeDB db;
    db.open(database, false);
    DalvoProps::instance()->setDB(&db);
    MeldeImportDialog import(false);
    QElapsedTimer timer;
    timer.start();
    import.importFile(file, FormatXmlAny, &db, rules);
    Result r{timer.nsecsElapsed(), import.sheetIds.size()};
    DalvoProps::instance()->setDB(nullptr);
    return r;
}

QString schemaOf(const QString &file)
{
    MeldeListeDB db;
    db.open(file, false);
    QueryResult result;
    db.query("SELECT sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL;", result);
    QString sql;
    for (const QStringList &row : qAsConst(result.rows))
        sql += row.value(0) + QStringLiteral(";\n");
    return sql;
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

// The best raw use: one streaming pass over the file and its clubs, persons
// and entries inserted with statements prepared once, in one transaction.
Result throughRaw(const QString &database, const QString &schema, const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(database.toUtf8().constData(), &db);
    sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    QFile input(file);
    input.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&input);
    sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
    sqlite3_stmt *clubs = prepare(db, "INSERT OR IGNORE INTO vereine (Name, Verband) VALUES (?, ?);");
    sqlite3_stmt *persons = prepare(db, "INSERT INTO sportler (Vorname, Nachname, Nation) VALUES (?, ?, ?);");
    sqlite3_stmt *entries = prepare(db, "INSERT INTO starter (SkName, u0) VALUES (?, ?);");
    QHash<QString, QByteArray> texts;
    QByteArray program;
    int stored = 0;
    QString club;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QString tag = xml.name().toString();
            if (tag == QLatin1String("Starter") || tag == QLatin1String("Sportler") || tag == QLatin1String("Skarol")
                || tag == QLatin1String("Kopfdaten") || tag == QLatin1String("Uebung") || tag == QLatin1String("Geb")
                || tag == QLatin1String("Bestleistung") || tag == QLatin1String("Startpositionen")
                || tag == QLatin1String("Meldung") || tag == QLatin1String("Software"))
                continue;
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
    Result r{timer.nsecsElapsed(), stored};
    sqlite3_close(db);
    return r;
}

struct Series
{
    QList<qint64> raw;
    QList<qint64> import;
    int stored = 0;
};

qint64 minimum(QList<qint64> values)
{
    return *std::min_element(values.begin(), values.end());
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void round(Series &series, ReglementDB *rules, const QString &schema, const QString &file)
{
    QTemporaryDir dir;
    series.raw << throughRaw(dir.filePath(QStringLiteral("raw.ldb")), schema, file).ns;
    const Result imported = throughDialog(dir.filePath(QStringLiteral("import.ldb")), file, rules);
    series.import << imported.ns;
    series.stored = imported.stored;
}

void print(QTextStream &out, int count, const Series &s)
{
    const double importMin = minimum(s.import) / 1e6;
    out << "entries: " << count << " (sheets stored " << s.stored << ")\n"
        << "  raw (stream + sqlite3): min " << minimum(s.raw) / 1e6 << " ms, median " << median(s.raw) / 1e6 << " ms\n"
        << "  import dialog:          min " << importMin << " ms, median " << median(s.import) / 1e6 << " ms\n"
        << "  ratio import/raw: min " << double(minimum(s.import)) / minimum(s.raw) << ", median "
        << double(median(s.import)) / median(s.raw) << "\n"
        << "  entries per second (best round, goal at least 5000): " << qRound(count / (importMin / 1000.0)) << "\n";
}

QString writeFile(const QTemporaryDir &dir, int count)
{
    const QString name = dir.filePath(QStringLiteral("meldung%1.xml").arg(count));
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(entryFile(count));
    return name;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    installDebugLog(dir.filePath(QStringLiteral("bench_xmlimport.log")));
    DefaultAnswers answers;
    Dialogs::setHandler(&answers);
    Clock::setNow(QDateTime(QDate(2022, 6, 1), QTime(12, 0)));

    const QString rulebook = dir.filePath(QStringLiteral("Reglement.ldb"));
    RulebookBuilder::Variant variant = RulebookBuilder::standard(QStringLiteral("01.01.2022"));
    for (int group = 20; group < 50; ++group)
        variant.extraStatements << QStringLiteral("INSERT INTO uebungen VALUES ('10%1a', 'Testfigur', 1.0);").arg(group);
    RulebookBuilder::build(rulebook, variant);
    ReglementDB rules;
    rules.open(rulebook, true);
    const QString schema = schemaOf(dir.filePath(QStringLiteral("schema.ldb")));

    // Arguments as in the other benchmarks: the size first, then the rounds.
    const int small = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 2000;
    const int large = small * 10;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 3;
    const QString smallFile = writeFile(dir, small);
    const QString largeFile = writeFile(dir, large);
    Series warmUp;
    round(warmUp, &rules, schema, smallFile);
    Series smallRuns;
    Series largeRuns;
    for (int r = 0; r < rounds; ++r) {
        round(smallRuns, &rules, schema, smallFile);
        round(largeRuns, &rules, schema, largeFile);
    }
    QTextStream out(stdout);
    print(out, small, smallRuns);
    print(out, large, largeRuns);
    out << "growth for 10x the entries (goal at most 11): min "
        << double(minimum(largeRuns.import)) / minimum(smallRuns.import) << ", median "
        << double(median(largeRuns.import)) / median(smallRuns.import) << "\n"
        << "message boxes answered: " << answers.boxes << "\n";
    Dialogs::setHandler(nullptr);
    return 0;
}
