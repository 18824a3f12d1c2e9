// One figure search as typed into the rulebook search (query and list
// refill, ReglementViewer::suchen) over the whole test catalogue, compared
// with the best raw use: a plain sqlite3 statement prepared once and stepped
// over the same rows, filling a plain QTreeWidget. The query alone
// (ReglementDB::getUebungen) is compared with the raw statement alone. Both
// sides alternate after a warm-up; the program's debug log is on.

#include "BenchSetup.h"
#include "StoredRows.h"
#include "editors/ReglementViewer.h"
#include "editors/UebungViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int searches = 200;
constexpr int rounds = 7;

// The raw side: the statement of a discipline-and-text search, prepared once.
struct RawSearch
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;

    bool open(const QString &file)
    {
        return sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db,
                                  "SELECT Nr, Text, Ziffer FROM uebungen WHERE Nr LIKE ?1 AND Text LIKE ?2 "
                                  "ORDER BY Nr;",
                                  -1, &statement, nullptr)
            == SQLITE_OK;
    }
    ~RawSearch()
    {
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    // Rows found; with a list, they are shown in it.
    int run(const QByteArray &prefix, const QByteArray &text, QTreeWidget *list)
    {
        // A failed step would find fewer figures than the program: the
        // benchmark stops there.
        if (sqlite3_reset(statement) != SQLITE_OK
            || sqlite3_bind_text(statement, 1, prefix.constData(), prefix.size(), SQLITE_TRANSIENT) != SQLITE_OK
            || sqlite3_bind_text(statement, 2, text.constData(), text.size(), SQLITE_TRANSIENT) != SQLITE_OK)
            Bench::stop(QStringLiteral("raw side: bind: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        QList<QTreeWidgetItem *> rows;
        int count = 0;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            ++count;
            const char *number = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            const char *figureText = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            const double points = sqlite3_column_double(statement, 2);
            // Without a list the texts are only read, as a query that
            // hands them on does.
            if (list)
                rows << new QTreeWidgetItem(QStringList{QString::fromUtf8(number), QString::fromUtf8(figureText),
                                                        QString::asprintf("%5.2f", points)});
        }
        Bench::checkStep(db, rc, SQLITE_DONE, QStringLiteral("figure search"));
        if (list) {
            list->clear();
            list->addTopLevelItems(rows);
            for (int column = 0; column < 3; ++column)
                list->resizeColumnToContents(column);
        }
        return count;
    }
};

qint64 timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < searches; ++n)
        step();
    return timer.nsecsElapsed();
}

void report(QTextStream &out, const char *name, QList<qint64> &times)
{
    std::sort(times.begin(), times.end());
    out << "  " << name << ": min " << times.first() / 1e6 / searches << " ms, median "
        << times.at(times.size() / 2) / 1e6 / searches << " ms per search\n";
}

void compare(QTextStream &out, const char *title, const std::function<void()> &ours,
             const std::function<void()> &raw)
{
    timed(ours);
    timed(raw);
    QList<qint64> ourTimes;
    QList<qint64> rawTimes;
    for (int round = 0; round < rounds; ++round) {
        ourTimes << timed(ours);
        rawTimes << timed(raw);
    }
    out << title << ", " << searches << " searches x " << rounds << " rounds\n";
    report(out, "ours", ourTimes);
    report(out, "raw sqlite3", rawTimes);
    out << "  ratio ours/raw: min " << double(ourTimes.first()) / double(qMax<qint64>(rawTimes.first(), 1))
        << ", median " << double(ourTimes.at(rounds / 2)) / double(qMax<qint64>(rawTimes.at(rounds / 2), 1))
        << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    BenchSetup::useOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    BenchSetup::Databases data;
    QString error;
    RawSearch raw;
    if (!data.open(&error) || !raw.open(data.rulebookFile)) {
        out << "set-up failed: " << error << '\n';
        return 1;
    }
    ReglementDB &rules = data.rules;
    ReglementViewer window(nullptr, &rules);
    window.resize(800, 700);
    window.show();
    QTreeWidget rawList;
    rawList.setColumnCount(3);
    rawList.resize(800, 400);
    rawList.show();
    QApplication::processEvents();

    // What a user types: all of discipline 1, then a text.
    struct Case
    {
        const char *name;
        QString text;
    };
    for (const Case &typed : {Case{"discipline 1, no text", QString()}, Case{"discipline 1, text \"Test\"",
                                                                                QStringLiteral("Test")}}) {
        window.textEdit->setText(typed.text);
        const QByteArray pattern = "%" + typed.text.toUtf8() + "%";
        window.suchen();
        const int shown = window.figureList->topLevelItemCount();
        if (shown == 0 || shown != raw.run("1%", pattern, nullptr)) {
            out << "the two sides disagree\n";
            return 1;
        }
        out << typed.name << ": " << shown << " figures\n";
        FigureQuery query = window.query();
        compare(
            out, " query only",
            [&] {
                ACFigureList hits;
                if (!rules.getUebungen(&hits, &query))
                    qFatal("bench: the rulebook's figures could not be read");
            },
            [&] { raw.run("1%", pattern, nullptr); });
        compare(
            out, " query and list", [&] { window.suchen(); }, [&] { raw.run("1%", pattern, &rawList); });
    }
    return 0;
}
