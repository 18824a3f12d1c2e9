/*
 * Turns an SQL text compiled in as a resource into a database file, varied by what the caller's
 * Variant asks for. Both build and tableNames start from readDataSet, which cuts the text into
 * statements tagged with their table. From there build hands the list to buildFile, which opens
 * the database and wraps fill in one transaction: the Descriptor table first, then the wanted
 * statements, then the variant's extras. Failures travel back as false, with the reason in an
 * optional error string.
 */
#include "RulebookBuilder.h"

#include "files/Clock.h"
#include "db/DalvoDB.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initDataResource()
{
    // The data set lives in a static library; without this the linker may
    // drop its resource initialiser.
    Q_INIT_RESOURCE(rulebookdata);
}

namespace RulebookBuilder {

namespace {

struct Statement
{
    QString table; // the table a CREATE or INSERT names
    bool isCreate = false;
    QString sql;
};

// Returns false every time, so a caller can record the reason and fail in one return statement; a
// null error just drops the text.
bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Reads the table name from the start of the statement: "INSERT INTO uebungen VALUES ..." gives
// "uebungen" with isCreate false. Any statement of another kind gives an empty name.
QString tableOf(const QString &sql, bool *isCreate)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(CREATE TABLE|INSERT INTO)\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(sql);
    *isCreate = match.hasMatch() && match.captured(1).startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive);
    return match.hasMatch() ? match.captured(2) : QString();
}

bool readDataSet(QList<Statement> &statements, QString *error)
{
    initDataResource();
    QFile file(QStringLiteral(":/rulebook/rulebook.sql"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return setError(error, QStringLiteral("the rulebook data set cannot be read"));
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString pending;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        // Lines of one statement are joined by single spaces, so "CREATE TABLE a (" and "x INTEGER
        // );" become one string. A statement ends only where a semicolon is the last character of
        // a trimmed line; one in mid-line does not split it.
        pending += (pending.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        if (!line.endsWith(QLatin1Char(';')))
            continue;
        Statement statement;
        statement.sql = pending;
        statement.table = tableOf(pending, &statement.isCreate);
        statements.append(statement);
        pending.clear();
    }
    return true;
}

// A missing table loses its CREATE and its INSERTs, an empty one only its INSERTs; missing wins if
// a table is in both lists. Names are compared case-sensitively.
bool wanted(const Statement &statement, const Variant &variant)
{
    if (variant.missingTables.contains(statement.table))
        return false;
    return statement.isCreate || !variant.emptyTables.contains(statement.table);
}

bool runStatement(DalvoDB &db, const QString &sql, QString *error)
{
    if (db.exec(sql))
        return true;
    return setError(error, sql + QStringLiteral(": ") + db.lastError());
}

// Descriptor is written here and not taken from the data set, so missingTables and emptyTables
// have no effect on it.
bool writeDescriptor(DalvoDB &db, const Variant &variant, QString *error)
{
    if (!runStatement(db, QStringLiteral("CREATE TABLE Descriptor (  magic INTEGER, version VARCHAR(128),  "
                                         "rdPasswd VARCHAR(16), wrPasswd VARCHAR(16) ); "),
                      error))
        return false;
    const SqlValues values{variant.magic, variant.version, QString(), QString()};
    if (db.exec(QStringLiteral("INSERT INTO Descriptor VALUES ( ?, ?, ?, ? );"), values))
        return true;
    return setError(error, QStringLiteral("Descriptor: ") + db.lastError());
}

bool fill(DalvoDB &db, const QList<Statement> &statements, const Variant &variant, QString *error)
{
    if (!writeDescriptor(db, variant, error))
        return false;
    for (const Statement &statement : statements) {
        if (wanted(statement, variant) && !runStatement(db, statement.sql, error))
            return false;
    }
    // Extras skip the wanted() filter and run last, so they can change rows already inserted, but
    // a table they name must exist by then.
    for (const QString &sql : variant.extraStatements) {
        if (!runStatement(db, sql, error))
            return false;
    }
    return true;
}

bool buildFile(const QString &fileName, const QList<Statement> &statements, const Variant &variant,
               QString *error)
{
    DalvoDB db;
    if (!db.open(fileName, false))
        return setError(error, QStringLiteral("cannot create ") + fileName + QStringLiteral(": ") + db.lastError());
    if (!db.beginTransaction())
        return setError(error, db.lastError());
    if (!fill(db, statements, variant, error)) {
        // The error text was already stored by fill, so the rollback cannot overwrite it.
        db.rollbackTransaction();
        return false;
    }
    if (!db.commitTransaction())
        return setError(error, db.lastError());
    // Closed before returning because build renames the file next.
    db.close();
    return true;
}

} // namespace

QString currentVersion()
{
    return QStringLiteral("01.01.%1").arg(Clock::today().year());
}

Variant standard(const QString &version)
{
    Variant variant;
    variant.version = version;
    return variant;
}

Variant fullSize(const QString &version)
{
    Variant variant = standard(version);
    // Numbers from x500 up, clear of the data set's own figures.
    for (const int discipline : {1, 2, 4, 5, 6, 7}) {
        for (int n = 0; n < 84; ++n) {
            for (const char letter : {'a', 'b'}) {
                const QString number = QStringLiteral("%1%2%3")
                                           .arg(discipline)
                                           .arg(500 + n)
                                           .arg(QLatin1Char(letter));
                variant.extraStatements << QStringLiteral(
                                               "INSERT INTO uebungen VALUES ('%1', 'Figur %1', %2);")
                                               .arg(number)
                                               .arg(1.0 + 0.1 * (n % 40));
            }
        }
    }
    return variant;
}

// An unreadable data set yields an empty list, with no reason reported.
QStringList tableNames()
{
    QList<Statement> statements;
    QStringList names;
    if (!readDataSet(statements, nullptr))
        return names;
    for (const Statement &statement : qAsConst(statements)) {
        if (statement.isCreate)
            names.append(statement.table);
    }
    return names;
}

bool build(const QString &fileName, const Variant &variant, QString *error)
{
    QList<Statement> statements;
    if (!readDataSet(statements, error))
        return false;
    const QString partName = fileName + QStringLiteral(".part");
    // A part file left by an interrupted run would already hold tables, and the CREATE statements
    // would then fail.
    QFile::remove(partName);
    const bool built = buildFile(partName, statements, variant, error);
    if (built && std::rename(QFile::encodeName(partName).constData(), QFile::encodeName(fileName).constData()) == 0)
        return true;
    QFile::remove(partName);
    // If buildFile failed, error already holds its reason and is kept; only a failed rename sets a
    // new one.
    return built ? setError(error, QStringLiteral("cannot replace ") + fileName) : false;
}

} // namespace RulebookBuilder
