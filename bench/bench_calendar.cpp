// Reads a calendar answer of the web service into its groups by nation
// (HttpPortavoReader::parse and groupByNation), against the best raw use:
// QJsonDocument parsing the same body alone. Two answers of the same size:
// one whose entries share a few nations, as real answers do, and one whose
// every entry names a nation of its own (300,000 by default, about 12 MB),
// which a grouping that looks each nation up in a list takes minutes for.
// Prints min and median of each side and their ratio.
// Usage: bench_calendar [ENTRIES]   (default 300,000)

#include "BenchSupport.h"

#include "net/HttpPortavoReader.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

namespace {

QByteArray answer(int entries, int nations)
{
    QByteArray body = "[";
    for (int i = 0; i < entries; ++i) {
        if (i)
            body += ',';
        body += "{\"date\":\"2017-05-21\",\"name\":\"Pokal " + QByteArray::number(i)
            + "\",\"place\":\"Hof\",\"nation\":\"N" + QByteArray::number(i % nations) + "\"}";
    }
    return body + "]";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int entries = Bench::sizeArgument(argc, argv, 300000);
    QTextStream out(stdout);
    for (int nations : {30, entries}) {
        const QByteArray body = answer(entries, nations);
        QVector<Bench::Samples> raw, ours;
        int groups = 0;
        Bench::alternate(
            3, [&] { return QVector<qint64>{Bench::elapsed([&] { (void)QJsonDocument::fromJson(body); })}; },
            [&] {
                return QVector<qint64>{Bench::elapsed([&] {
                    QList<HttpCompetition> read;
                    Bench::require(HttpPortavoReader::parse(body, read), "parse");
                    groups = HttpPortavoReader::groupByNation(read).size();
                })};
            },
            raw, ours);
        out << entries << " entries, " << groups << " nations, " << body.size() / 1024 << " KB:\n";
        Bench::printPhase(out, QStringLiteral("read"), raw.first(), QStringLiteral("parse and group"), ours.first(),
                          QStringLiteral("JSON parse alone"));
        out.flush();
    }
    return 0;
}
