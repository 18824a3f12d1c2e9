#include "db/DalvoDB.h"

#include "db/BesideFiles.h"
#include "db/BusyWait.h"
#include "db/DalvoHelpers.h"
#include "db/DatabaseCopy.h"
#include "files/OutsideFile.h"
#include "files/LongWork.h"
#include "files/PrivateFiles.h"
#include "files/RichText.h"
#include "files/Standing.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <crypt.h>
#include <sqlite3.h>

#include <cctype>
#include <optional>
#include <cstring>

namespace {

constexpr int kOpenReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
constexpr int kOpenReadWrite =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;

const char *const kCreateDescriptor =
    "CREATE TABLE Descriptor (  magic INTEGER, version VARCHAR(128),  rdPasswd VARCHAR(16), "
    "wrPasswd VARCHAR(16) ); ";
const char *const kInsertDescriptor = "INSERT INTO Descriptor VALUES (  ? , ?, ? , ? ); ";
const char *const kSelectDescriptor = "SELECT * FROM Descriptor;";

constexpr int kStatementCacheSize = 64;
// SQLite's steps of a long statement between two turns of its runner's
// events: a millisecond or so of its work.
constexpr int kStepsPerProgressCall = 16384;

// The descriptor's texts are kept to what its columns were made for.
QString descriptorText(const QString &text)
{
    char buffer[16];
    return QString::fromUtf8(toCString(buffer, text, sizeof buffer));
}

bool isSaltCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
        || c == '/';
}

char toSaltCharacter(unsigned char c)
{
    static const char alphabet[] =
        "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return isSaltCharacter(char(c)) ? char(c) : alphabet[c % 64];
}

int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_text(statement, index, bytes.constData(), bytes.size(),
                                 SQLITE_TRANSIENT);
    }
    default: {
        // Most texts are short and plain ASCII (names, figure codes): they
        // are bound from the stack instead of a UTF-8 copy of their own.
        const QString text = value.toString();
        const int size = text.size();
        // An empty text (the unused figure columns of a sheet) needs no copy
        // of its own: SQLite would allocate one for every row.
        if (size == 0)
            return sqlite3_bind_text(statement, index, "", 0, SQLITE_STATIC);
        char ascii[128];
        bool plain = size <= int(sizeof ascii);
        for (int i = 0; plain && i < size; ++i) {
            const ushort c = text.at(i).unicode();
            plain = c < 0x80;
            ascii[i] = char(c);
        }
        if (plain)
            return sqlite3_bind_text(statement, index, ascii, size, SQLITE_TRANSIENT);
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text(statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    }
}

// The texts of the current row; a NULL column is a null string.
void readRow(sqlite3_stmt *statement, QStringList &row)
{
    const int count = sqlite3_data_count(statement);
    while (row.size() > count)
        row.removeLast();
    row.reserve(count);
    while (row.size() < count)
        row.append(QString());
    for (int c = 0; c < count; ++c) {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
        QString &value = row[c];
        if (text)
            fromCString(value, text, sqlite3_column_bytes(statement, c));
        else
            value = QString();
    }
}

// The steps of a connection's running statement already told to the runner
// from within it (SQLite counts a statement's steps at its end).
struct StepsTold
{
    sqlite3 *connection = nullptr;
    qint64 steps = 0;
};
StepsTold stepsTold;

// Every step of every statement goes this road: what the database did for
// it since the last step is told to the runner, so that a scan that
// returns one row, or none, counts as the rows it went through, in the
// stretch between two turns it ran in.
int stepCounted(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    qint64 steps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1);
    if (stepsTold.connection == sqlite3_db_handle(statement)) {
        steps = qMax<qint64>(0, steps - stepsTold.steps);
        stepsTold = StepsTold();
    }
    LongWork::noteVisits(steps);
    return rc;
}

bool isBlank(const char *text)
{
    while (text && *text) {
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
        ++text;
    }
    return true;
}

// Reads the schema once: a file that another program holds locked beyond
// the wait must not be taken for an empty or foreign one, which would be
// set up or set aside while that program still writes to it.
bool isLockedElsewhere(sqlite3 *connection)
{
    const int rc = sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// A file of persons' data that another user owns is that user's: what this
// user would write there (or make private to himself) is not his to decide.
bool ownedByOtherUser(const QString &fileName)
{
#ifdef Q_OS_UNIX
    const Standing behind = Standing::behind(fileName);
    return !behind.isMissing() && !behind.isOwn();
#else
    Q_UNUSED(fileName)
    return false;
#endif
}

#ifdef Q_OS_UNIX
// The file is another account's, and this one may not even read it; the
// owner's name in *owner.
bool unreadableFileOfOtherAccount(const QString &fileName, QString *owner)
{
    const Standing behind = Standing::behind(fileName);
    if (behind.type() != Standing::File || behind.isOwn() || behind.userMayRead())
        return false;
    *owner = behind.ownerName();
    return true;
}

// A write another account began on the file and that was cut short (a
// crash, a power cut) left its journal beside it: until that account rolls
// it back, nobody else can read the file as it was last stored.
bool journalOfOtherAccount(const QString &fileName, QString *owner)
{
    const Standing journal = Standing::at(fileName + QStringLiteral("-journal"));
    if (journal.type() != Standing::File || journal.size() == 0 || journal.isOwn())
        return false;
    *owner = journal.ownerName();
    return true;
}
#endif

QString otherAccountsFileText(const QString &fileName, const QString &account)
{
    return QCoreApplication::translate("DalvoDB",
                                       "Die Datenbank '<b>%1</b>' gehört einem <b>anderen Benutzer</b> dieses "
                                       "Computers (<b>%2</b>) und wurde nicht geöffnet; die Datei bleibt "
                                       "unverändert.<br><br>Arbeiten Sie mit dieser Datenbank als Benutzer "
                                       "'<b>%2</b>', oder öffnen Sie über 'Datei - Öffnen' eine eigene Datenbank.")
        .arg(richTextValue(fileName), richTextValue(account));
}

QString otherAccountsWriteText(const QString &fileName, const QString &account)
{
    return QCoreApplication::translate("DalvoDB",
                                       "Neben der Datenbank '<b>%1</b>' steht '<b>%2</b>', ein <b>nicht "
                                       "abgeschlossener Schreibvorgang</b> des Benutzers <b>%3</b> dieses Computers "
                                       "(z.B. nach einem Absturz). Nur dieser Benutzer kann ihn zurücknehmen; bis "
                                       "dahin kann die Datenbank nicht gelesen werden. Sie ist nicht beschädigt: "
                                       "löschen Sie weder sie noch '<b>%2</b>'.<br><br>Bitten Sie den Benutzer "
                                       "<b>%3</b>, die Datenbank einmal mit Tessro zu öffnen; danach können Sie sie "
                                       "wieder verwenden.")
        .arg(richTextValue(fileName), richTextValue(fileName + QStringLiteral("-journal")), richTextValue(account));
}

// Plain text: it becomes the last error, which callers escape.
QString movedText(const QString &fileName)
{
    return QCoreApplication::translate("DalvoDB",
                                       "Die Datenbank „%1“ ist nicht mehr an ihrem Platz: sie wurde gelöscht, "
                                       "umbenannt oder durch eine andere Datei ersetzt, während Tessro mit ihr "
                                       "arbeitete. Die Änderung wurde nicht gespeichert. Die Daten, die Tessro "
                                       "noch zeigt, gibt es nur noch in diesem laufenden Programm: sichern Sie sie "
                                       "jetzt mit „Datei > Speichern“ in eine neue Datei und öffnen Sie diese dann "
                                       "mit „Datei > Öffnen“.")
        .arg(QDir::toNativeSeparators(fileName));
}

// Plain text, as movedText.
QString changedText(const QString &fileName)
{
    return QCoreApplication::translate("DalvoDB",
                                       "Die Datenbank „%1“ wurde von einem anderen Programm geleert oder "
                                       "überschrieben, während Tessro mit ihr arbeitete: sie enthält nicht mehr, "
                                       "was Tessro zeigt. Die Änderung wurde nicht gespeichert, und Tessro schreibt "
                                       "nichts mehr in diese Datei. Öffnen Sie eine Sicherung der Datenbank mit "
                                       "„Datei > Öffnen“.")
        .arg(QDir::toNativeSeparators(fileName));
}

QString noLockText(const QString &fileName)
{
    return QCoreApplication::translate("DalvoDB",
                                       "Die Datenbank '<b>%1</b>' liegt auf einem Datenträger, der keine "
                                       "<b>Sperre</b> zulässt. Ohne Sperre könnten zwei Programme zugleich in die "
                                       "Datenbank schreiben und einander Einträge überschreiben; sie wurde deshalb "
                                       "<b>nur zum Lesen</b> geöffnet: Sie können die Daten ansehen und drucken, "
                                       "Änderungen werden aber nicht gespeichert.<br><br>Sichern Sie die Datenbank "
                                       "mit 'Datei &gt; Speichern' auf einen lokalen Datenträger und öffnen Sie "
                                       "die Sicherung mit 'Datei &gt; Öffnen'.")
        .arg(richTextValue(QDir::toNativeSeparators(fileName)));
}

bool isCommit(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)
        || sql.trimmed().startsWith(QLatin1String("END"), Qt::CaseInsensitive);
}

void logFailure(const QString &statement, const QString &error)
{
    qDebug() << "SQL FAILED: '" << statement.toUtf8().constData() << "': " << error;
}

} // namespace

DalvoDB::DalvoDB() = default;

DalvoDB::~DalvoDB()
{
    close();
}

void DalvoDB::setOpenWaits(bool waits)
{
    m_openWaits = waits;
    if (waits && m_handle)
        BusyWait::setLimit(m_handle, BusyWait::LimitMs);
}

bool DalvoDB::open(const QString &fileName, bool readOnly)
{
    // The lock is taken on the file before SQLite opens it, and made with
    // it where SQLite would make the file: a missing database is the
    // user's alone when it holds persons' data.
    DatabaseLock lock;
    const DatabaseLock::Outcome locked = readOnly ? DatabaseLock::Absent
                                                  : lock.take(fileName, m_personalData ? 0600 : 0644);
    if (locked == DatabaseLock::HeldElsewhere)
        return refuseOtherCopysFile(fileName);
    // Where no lock can be had, the file is not opened for writing: a file
    // the user may not write is read as every write-protected file is; where
    // the file system refuses locks, the user is told why.
    const bool writing = !readOnly && locked == DatabaseLock::Taken;
    const QByteArray utf8Name = fileName.toUtf8();
    if (m_handle)
        close();
    m_lastError = errorText(0);
    m_fileName = fileName;
    m_openFailure = NoOpenFailure;
    m_openRefusal.clear();
    m_lockRefusal = !readOnly && locked == DatabaseLock::NotLockable && lock.refusedBySystem()
        ? noLockText(fileName)
        : QString();
    m_transactionDepth = 0;
    m_transactionFailed = false;
    m_transactionEnded = false;
    m_transactionError.clear();
    m_announcements.drop();

#ifdef Q_OS_UNIX
    // Persons' data in another account's file is not this one's to write,
    // nor a file this account may not read its to look at.
    QString owner;
    const bool notToWrite = m_personalData && !readOnly && ownedByOtherUser(fileName);
    if (notToWrite)
        owner = Standing::behind(fileName).ownerName();
    if (notToWrite || unreadableFileOfOtherAccount(fileName, &owner))
        return refuseOtherAccountsFile(otherAccountsFileText(fileName, owner));
#endif
    // SQLite opens by name and would wait on a named pipe standing there.
    QString notAFile;
    const Standing behind = Standing::behind(fileName);
    if (!behind.isMissing() && behind.type() != Standing::File && !OutsideFile::isReadableFile(fileName, &notAFile)) {
        emit newDB();
        m_openFailure = FileUnreachable;
        m_lastError = notAFile;
        qDebug().noquote() << fileName << m_lastError;
        messageBox(m_lastError, QMessageBox::Critical);
        return false;
    }
    if (m_personalData && !readOnly)
        PrivateFiles::closeToOthers(fileName);
    sqlite3 *connection = nullptr;
    int rc = SQLITE_OK;
    if (!writing) {
        rc = BesideFiles::openForReading(utf8Name, &connection, kOpenReadOnly);
    } else {
        rc = m_writable.open(std::move(lock), fileName, kOpenReadWrite);
        connection = m_writable.connection();
    }
    if (rc != SQLITE_OK) {
        m_openFailure = FileUnreachable;
        if (writing) {
            m_lastError = m_writable.openError();
        } else if (connection) {
            if (const char *message = sqlite3_errmsg(connection))
                m_lastError = fromCString(message);
            sqlite3_close(connection);
        } else {
            m_lastError = fromCString(sqlite3_errstr(rc));
        }
        // What stands, or is missing, beside the file is told once, here.
        if (!BesideFiles::refusal().isEmpty()) {
            m_lastError = BesideFiles::refusal();
            m_openFailure = BesideFileRefused;
        }
        messageBox(richTextValue(fileName) + QStringLiteral("<br>") + m_lastError, QMessageBox::Critical);
        return false;
    }
    BusyWait::setLimit(connection, m_openWaits ? BusyWait::LimitMs : 0);
    m_handle = connection;
    m_heldRead = false;
    m_heldDatabase = beginsAsDatabase();
    if (isLockedElsewhere(connection))
        return refuseHeldFile();
    // SQLite's durable defaults stay in force (full sync, rollback journal):
    // an entry that was reported stored must survive a crash or power cut.

    m_readLocked = false;
    m_writeLocked = false;
    forgetDescriptor();
    // A file whose descriptor cannot be read for another reason (a damaged
    // one) is judged by its type check below.
    if (!readDescriptor()) {
        if (m_heldRead)
            return refuseHeldFile();
        if (!besideRefusal().isEmpty())
            return refuseBesideFile();
        if (readOnly && rollBackCrashedWrite()) {
            const bool opened = open(fileName, readOnly);
            m_rollingBack = false;
            return opened;
        }
#ifdef Q_OS_UNIX
        QString writer;
        if (journalOfOtherAccount(fileName, &writer))
            return refuseOtherAccountsFile(otherAccountsWriteText(fileName, writer));
#endif
    }
    // SQLite knows best whether it can write the file (permissions, a newer
    // file format it only reads); it has read the header by now.
    const bool writable = writing && sqlite3_db_readonly(m_handle, "main") == 0;
    m_readLocked = !m_rdPasswd.isEmpty();
    m_writeLocked = !m_wrPasswd.isEmpty() || !writable;

    if ((writable || m_hasDescriptor) && checkDBType()) {
        emit newDB();
        return true;
    }
    if (m_heldRead)
        return refuseHeldFile();
    if (!besideRefusal().isEmpty())
        return refuseBesideFile();

    if (!writable && !m_hasDescriptor)
        m_lastError = unreadableReason();
    // The descriptor is read again for its magic; the reason of the refusal
    // stays the error.
    const QString reason = m_lastError;
    const bool described = readDescriptor();
    m_lastError = reason;
    if (described && m_magic == m_expectedMagic)
        m_writeLocked = true;
    else
        close();
    messageBox(richTextValue(fileName) + QStringLiteral("<br>") + m_lastError, QMessageBox::Critical);
    emit newDB();
    // Whoever reads the closed file on the signal sets the error anew.
    m_lastError = reason;
    return false;
}

// Another running copy of the program works on the file (it holds its
// lock): it is neither opened nor touched, and what was open stays open.
bool DalvoDB::refuseOtherCopysFile(const QString &fileName)
{
    m_lastError = QCoreApplication::translate("DalvoDB",
                                              "Die Datenbank '<b>%1</b>' wird gerade von einem <b>anderen laufenden "
                                              "%2</b> verwendet (auf diesem oder einem anderen Computer) und wurde "
                                              "nicht geöffnet.<br>Zwei Programme dürfen nicht mit derselben Datenbank "
                                              "arbeiten, sonst kann es zu <b>Datenverlusten</b> kommen.<br><br>Arbeiten "
                                              "Sie bitte dort weiter, oder beenden Sie das andere Programm und öffnen "
                                              "Sie die Datenbank dann noch einmal.")
                      .arg(richTextValue(fileName), richTextValue(QCoreApplication::applicationName()));
    m_openFailure = FileOfOtherCopy;
    m_openRefusal = m_lastError;
    qDebug() << "database of another running copy not opened:" << fileName;
    return false;
}

// The file is another account's to read or to roll back: it is left as it
// is, and the caller tells the user whose it is, in one box.
bool DalvoDB::refuseOtherAccountsFile(const QString &reason)
{
    close();
    // What follows the closed file reads nothing, but sets the error.
    emit newDB();
    m_openFailure = FileOfOtherUser;
    m_lastError = reason;
    m_openRefusal = reason;
    qDebug().noquote() << m_fileName << m_lastError;
    return false;
}

// Another program held the file locked beyond the wait while it was looked
// at: what could not be read tells nothing about it (a new, foreign or
// incomplete file), so it is left untouched.
bool DalvoDB::refuseHeldFile()
{
    close();
    // What follows the closed file reads nothing, but sets the error.
    emit newDB();
    m_openFailure = FileInUse;
    m_lastError = errorText(10);
    qDebug().noquote() << m_fileName << m_lastError;
    return false;
}

// A write cut short by a crash or a power cut left its journal beside the
// file, which a connection that only reads cannot roll back: it reads
// nothing. The roll-back is SQLite's recovery, which any write would do
// first; afterwards the file holds what was last stored. True when it was
// rolled back.
bool DalvoDB::rollBackCrashedWrite()
{
    if (m_rollingBack || !m_handle || sqlite3_extended_errcode(m_handle) != SQLITE_READONLY_ROLLBACK)
        return false;
    // Another account's database is that account's to roll back: a look
    // never writes it, whoever may.
    if (ownedByOtherUser(m_fileName)) {
        qDebug().noquote() << m_fileName << "another account's unfinished write is left to that account";
        return false;
    }
    close();
    // Under the file's lock, as every write: the database of another
    // running copy is left to that copy.
    WritableDatabase writer;
    DatabaseLock::Outcome outcome = DatabaseLock::NotLockable;
    const bool rolledBack
        = writer.open(m_fileName, SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE, &outcome) == SQLITE_OK
        && sqlite3_exec(writer.connection(), "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr)
            == SQLITE_OK;
    writer.close();
    qDebug().noquote() << m_fileName << (rolledBack ? "the write a crash cut short was rolled back"
                                                    : "the write a crash cut short could not be rolled back");
    m_rollingBack = rolledBack;
    return rolledBack;
}

// What stands beside the file where SQLite keeps its journal is not the
// user's (another account's journal, a link, a pipe): the file is left as
// it is, and the user is told what is in the way.
bool DalvoDB::refuseBesideFile()
{
    const QString reason = besideRefusal();
    close();
    // What follows the closed file reads nothing, but sets the error.
    emit newDB();
    m_openFailure = BesideFileRefused;
    m_lastError = reason;
    messageBox(richTextValue(m_fileName) + QStringLiteral("<br>") + m_lastError, QMessageBox::Critical);
    return false;
}

// A file that is only read and holds no descriptor is damaged, or no
// database of ours at all; SQLite's own "Ok" would tell the user nothing.
QString DalvoDB::unreadableReason()
{
    if (checkFile() != FileDamaged)
        return errorText(8);
    return QCoreApplication::translate("DalvoDB", "Die Datei ist beschädigt oder keine Datenbank (%1).")
        .arg(richTextValue(m_lastError));
}

void DalvoDB::close()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_handle) {
            finalizeStatements();
            if (m_handle != m_writable.connection())
                sqlite3_close(m_handle);
            m_handle = nullptr;
        }
        // The lock goes with the connection.
        m_writable.close();
        m_transactionDepth = 0;
        m_transactionFailed = false;
    }
    // Closing rolls an open transaction back.
    m_announcements.drop();
    qDebug("DalvoDB::close()");
}

bool DalvoDB::exec(const char *sql, int *rowId)
{
    return exec(QString::fromUtf8(sql), SqlValues(), rowId);
}

bool DalvoDB::exec(const QString &sql, int *rowId)
{
    return exec(sql, SqlValues(), rowId);
}

bool DalvoDB::exec(const QString &sql, const SqlValues &values, int *rowId)
{
    if (refuseInStatement())
        return false;
    QMutexLocker lock(&m_mutex);
    return execLocked(sql, values, rowId);
}

int DalvoDB::execInsert(const QString &sql)
{
    int rowId = -1;
    return exec(sql, &rowId) ? rowId : -1;
}

int DalvoDB::execInsert(const QString &sql, const SqlValues &values)
{
    int rowId = -1;
    return exec(sql, values, &rowId) ? rowId : -1;
}

bool DalvoDB::execLocked(const QString &sql, const SqlValues &values, int *rowId)
{
    if (!m_handle) {
        m_lastError = errorText(1);
        return false;
    }
    if (m_readLocked || m_writeLocked) {
        m_lastError = errorText(2);
        return false;
    }
    if (refuseOthersTransaction())
        return false;
    if (transactionEnded()) {
        m_lastError = m_transactionError;
        return false;
    }
    // A write begins (or a transaction's writes are committed) only into
    // the file that is still the database under its name.
    if ((sqlite3_get_autocommit(m_handle) || isCommit(sql)) && (fileGone() || contentGone())) {
        m_lastError = fileGone() ? movedText(m_fileName) : changedText(m_fileName);
        logFailure(sql, m_lastError);
        return false;
    }
    const QString error = values.isEmpty() ? runStatements(sql.toUtf8()) : runBoundStatements(sql, values);
    if (!error.isEmpty()) {
        m_lastError = error;
        logFailure(values.isEmpty() ? sql : expandForLog(sql, values), error);
        transactionEnded(error);
        return false;
    }
    // A new file begins as a database with its first commit.
    if (!m_heldDatabase && sqlite3_get_autocommit(m_handle))
        m_heldDatabase = beginsAsDatabase();
    if (rowId)
        *rowId = int(sqlite3_last_insert_rowid(m_handle));
    return true;
}

namespace {

// Prepares the statements of the text one by one and hands each to run,
// which returns its error; the first error ends the text. A statement run
// keeps (kept set) is not finalized, and ends the text as well.
template<typename Error, typename Run>
QString eachStatement(sqlite3 *handle, const QByteArray &utf8, Error error, Run run)
{
    const char *tail = utf8.constData();
    while (tail && *tail) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, tail, -1, &statement, &tail) != SQLITE_OK)
            return error();
        if (!statement)
            continue; // white space or a comment
        bool kept = false;
        const QString failed = run(statement, tail, kept);
        if (kept)
            return failed;
        sqlite3_finalize(statement);
        if (!failed.isEmpty())
            return failed;
    }
    return QString();
}

} // namespace

QString DalvoDB::runStatements(const QByteArray &utf8)
{
    return eachStatement(m_handle, utf8, [this] { return connectionError(); },
                         [this](sqlite3_stmt *statement, const char *, bool &) {
                             int rc;
                             while ((rc = stepCounted(statement)) == SQLITE_ROW) {
                             }
                             return rc == SQLITE_DONE ? QString() : connectionError();
                         });
}

// Binds the values in order across the statements of the text; a wrong
// number of values is found before the last statement runs. A text of one
// statement keeps its prepared statement, as queries do, because imports
// and lists write the same few statements over and over.
QString DalvoDB::runBoundStatements(const QString &sql, const SqlValues &values)
{
    if (sqlite3_stmt *kept = m_statements.value(sql))
        return runKeptStatement(kept, values);
    int next = 0;
    bool first = true;
    return eachStatement(m_handle, sql.toUtf8(), [this] { return connectionError(); },
                         [&](sqlite3_stmt *statement, const char *tail, bool &kept) {
                             if (first && isBlank(tail) && m_statements.size() < kStatementCacheSize) {
                                 m_statements.insert(sql, statement);
                                 kept = true;
                                 return runKeptStatement(statement, values);
                             }
                             first = false;
                             QString error = bindNext(statement, values, next);
                             if (error.isEmpty() && isBlank(tail) && next != values.size())
                                 error = QStringLiteral("bind: %1 values given, %2 used").arg(values.size()).arg(next);
                             if (error.isEmpty())
                                 error = stepToEnd(statement);
                             return error;
                         });
}

QString DalvoDB::runKeptStatement(sqlite3_stmt *statement, const SqlValues &values)
{
    int next = 0;
    QString error = bindNext(statement, values, next);
    if (error.isEmpty() && next != values.size())
        error = QStringLiteral("bind: %1 values given, %2 used").arg(values.size()).arg(next);
    if (error.isEmpty())
        error = stepToEnd(statement);
    releaseQuery(statement);
    return error;
}

QString DalvoDB::bindNext(sqlite3_stmt *statement, const SqlValues &values, int &next)
{
    const int count = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= count; ++i) {
        if (next >= values.size())
            return QStringLiteral("bind: too few values");
        if (bindValue(statement, i, values.at(next++)) != SQLITE_OK)
            return connectionError();
    }
    return QString();
}

QString DalvoDB::stepToEnd(sqlite3_stmt *statement)
{
    int rc;
    while ((rc = stepCounted(statement)) == SQLITE_ROW)
        LongWork::noteWork();
    LongWork::noteWork();
    return rc == SQLITE_DONE ? QString() : connectionError();
}

qint64 DalvoDB::writeCount()
{
    QueryResult result;
    if (!m_handle || !query(QStringLiteral("PRAGMA data_version;"), result) || result.rows.isEmpty())
        return -1;
    return (result.rows.first().value(0).toLongLong() << 32) + sqlite3_total_changes(m_handle);
}

bool DalvoDB::query(const char *sql, QueryResult &result)
{
    return query(QString::fromUtf8(sql), SqlValues(), result);
}

bool DalvoDB::query(const QString &sql, QueryResult &result)
{
    return query(sql, SqlValues(), result);
}

bool DalvoDB::query(const QString &sql, const SqlValues &values, QueryResult &result)
{
    if (refuseInStatement()) {
        result.rows.clear();
        return false;
    }
    QMutexLocker lock(&m_mutex);
    return queryLocked(sql, values, result);
}

bool DalvoDB::queryLocked(const QString &sql, const SqlValues &values, QueryResult &result)
{
    result.names.clear();
    result.types.clear();
    result.rows.clear();
    sqlite3_stmt *statement = startQuery(sql, values);
    if (!statement)
        return false;
    // A damaged file can fail after some rows: a short list is no result.
    if (collectRows(statement, result) != SQLITE_DONE) {
        m_lastError = connectionError();
        result.rows.clear();
        releaseQuery(statement);
        transactionEnded(m_lastError);
        return false;
    }
    releaseQuery(statement);
    return true;
}

bool DalvoDB::queryRows(const QString &sql, const SqlValues &values,
                        const std::function<void(const QStringList &row)> &reader)
{
    if (refuseInStatement())
        return false;
    QMutexLocker lock(&m_mutex);
    sqlite3_stmt *statement = startQuery(sql, values);
    if (!statement)
        return false;
    QStringList row;
    int step;
    while ((step = stepCounted(statement)) == SQLITE_ROW) {
        LongWork::noteWork();
        readRow(statement, row);
        reader(row);
    }
    const bool done = step == SQLITE_DONE;
    if (!done)
        m_lastError = connectionError();
    releaseQuery(statement);
    if (!done)
        transactionEnded(m_lastError);
    return done;
}

// The kept statement of the query with its values bound, or null with the
// reason in lastError.
sqlite3_stmt *DalvoDB::startQuery(const QString &sql, const SqlValues &values)
{
    if (!readable())
        return nullptr;
    m_lastError = errorText(0);
    sqlite3_stmt *statement = preparedQuery(sql);
    if (!statement) {
        m_lastError = connectionError();
        return nullptr;
    }
    int next = 0;
    QString error = bindNext(statement, values, next);
    if (error.isEmpty() && next != values.size())
        error = QStringLiteral("bind: %1 values given, %2 used").arg(values.size()).arg(next);
    if (!error.isEmpty()) {
        m_lastError = error;
        releaseQuery(statement);
        return nullptr;
    }
    return statement;
}

int DalvoDB::collectRows(sqlite3_stmt *statement, QueryResult &result)
{
    // A kept statement is prepared again by its first step when the table
    // changed meanwhile, so the column names are taken after that step.
    int step = stepCounted(statement);
    takeColumns(statement, result);
    for (; step == SQLITE_ROW; step = stepCounted(statement)) {
        LongWork::noteWork();
        QStringList row;
        readRow(statement, row);
        result.rows.append(row);
    }
    return step;
}

namespace {

// Whether the text equals a column name or type as SQLite gives it; a name
// beyond ASCII is never taken as equal, so it is simply read again.
bool sameColumnText(const QString &kept, const char *text)
{
    if (!text)
        return kept.isNull();
    const QLatin1String latin1(text);
    for (const char c : latin1) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return !kept.isNull() && kept == latin1;
}

} // namespace

// A query runs over and over with the same columns: their names and types
// are read as texts once and shared by every result, as long as SQLite still
// reports the same ones (a statement prepared again after a change of the
// table may not).
void DalvoDB::takeColumns(sqlite3_stmt *statement, QueryResult &result)
{
    QueryResult &kept = m_columns[statement];
    const int count = sqlite3_column_count(statement);
    bool same = kept.names.size() == count;
    for (int c = 0; c < count && same; ++c) {
        same = sameColumnText(kept.names.at(c), sqlite3_column_name(statement, c))
               && sameColumnText(kept.types.at(c), sqlite3_column_decltype(statement, c));
    }
    if (!same) {
        kept.names.clear();
        kept.types.clear();
        for (int c = 0; c < count; ++c) {
            kept.names.append(QString::fromUtf8(sqlite3_column_name(statement, c)));
            kept.types.append(QString::fromUtf8(sqlite3_column_decltype(statement, c)));
        }
    }
    result.names = kept.names;
    result.types = kept.types;
}

// Lists and checks run the same few queries over and over (a person by id,
// a club by id): their prepared statements are kept for the open file.
sqlite3_stmt *DalvoDB::preparedQuery(const QString &sql)
{
    auto cached = m_statements.constFind(sql);
    if (cached != m_statements.constEnd())
        return cached.value();
    if (m_statements.size() >= kStatementCacheSize)
        finalizeStatements();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, utf8.constData(), -1, &statement, nullptr) != SQLITE_OK
        || !statement) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.insert(sql, statement);
    return statement;
}

void DalvoDB::releaseQuery(sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void DalvoDB::finalizeStatements()
{
    for (sqlite3_stmt *statement : qAsConst(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    m_columns.clear();
}

bool DalvoDB::quickCheck()
{
    return checkFile() == FileSound;
}

DalvoDB::FileCheck DalvoDB::checkFile()
{
    if (refuseInStatement())
        return FileNotChecked;
    QMutexLocker lock(&m_mutex);
    if (!readable())
        return FileNotChecked;
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(m_handle, "PRAGMA quick_check;", -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = stepCounted(statement);
    if (rc != SQLITE_ROW) {
        m_lastError = connectionError();
        sqlite3_finalize(statement);
        const int primary = rc & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? FileDamaged : FileNotChecked;
    }
    const QString verdict = fromCString(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (verdict == QLatin1String("ok")) {
        m_lastError = errorText(0);
        return FileSound;
    }
    m_lastError = verdict;
    return FileDamaged;
}

bool DalvoDB::tableList(QStringList &tables)
{
    tables.clear();
    if (refuseInStatement())
        return false;
    QMutexLocker lock(&m_mutex);
    if (!readable())
        return false;
    m_lastError = errorText(0);
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(m_handle, "SELECT name, sql FROM sqlite_master WHERE type='table';", -1,
                                &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = stepCounted(statement)) == SQLITE_ROW)
            tables.append(fromCString(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    }
    if (rc == SQLITE_DONE) {
        sqlite3_finalize(statement);
        return true;
    }
    m_lastError = connectionError();
    noteHeldRead();
    sqlite3_finalize(statement);
    tables.clear();
    return false;
}

bool DalvoDB::hasTable(const QString &name, bool &present)
{
    QStringList tables;
    const bool read = tableList(tables);
    present = tables.contains(name, Qt::CaseSensitive);
    return read;
}

bool DalvoDB::columns(const char *table, QueryResult &result)
{
    return query(QString::asprintf("SELECT *  FROM %s  LIMIT 0;", table), result);
}

bool DalvoDB::magic(int &magic)
{
    const bool read = readDescriptor();
    magic = m_magic;
    return read;
}

bool DalvoDB::version(QString &version)
{
    const bool read = readDescriptor();
    version = m_version;
    return read;
}

bool DalvoDB::setMagic(int magic)
{
    if (!ensureDescriptor())
        return false;
    return exec(QStringLiteral("UPDATE Descriptor SET magic = ?;"), SqlValues{magic});
}

QString DalvoDB::passwordHash(const char *password)
{
    // Traditional DES crypt takes its salt from the password's first two
    // characters. Short passwords and characters outside the salt alphabet
    // are mapped into it, so that every password gives a real hash.
    const size_t length = std::strlen(password);
    char salt[3];
    salt[0] = toSaltCharacter(length > 0 ? static_cast<unsigned char>(password[0]) : '.');
    salt[1] = toSaltCharacter(length > 1 ? static_cast<unsigned char>(password[1]) : '.');
    salt[2] = '\0';
    struct crypt_data data;
    std::memset(&data, 0, sizeof data);
    const char *hash = crypt_r(password, salt, &data);
    return hash && hash[0] != '*' ? QString::fromLatin1(hash) : QString();
}

bool DalvoDB::unlockRead(const char *password)
{
    if (!password) {
        m_readLocked = true;
        return false;
    }
    const QString hash = passwordHash(password);
    m_readLocked = !readDescriptor() || hash.isEmpty() || m_rdPasswd != hash;
    return !m_readLocked;
}

bool DalvoDB::unlockWrite(const char *password)
{
    if (!password) {
        m_writeLocked = true;
        return false;
    }
    const QString hash = passwordHash(password);
    m_writeLocked = !readDescriptor() || hash.isEmpty() || m_wrPasswd != hash;
    return !m_writeLocked;
}

bool DalvoDB::beginTransaction()
{
    if (m_transactionDepth == 0) {
        if (!exec("BEGIN TRANSACTION;"))
            return false;
        m_transactionOwner = LongWork::runningIn();
        m_transactionFailed = false;
        m_transactionEnded = false;
        m_transactionError.clear();
    } else if (refuseOthersTransaction()) {
        return false;
    } else if (transactionEnded() || m_transactionFailed) {
        m_lastError = m_transactionError;
        return false;
    }
    ++m_transactionDepth;
    return true;
}

bool DalvoDB::commitTransaction()
{
    if (m_transactionDepth == 0 || refuseOthersTransaction())
        return false;
    transactionEnded();
    if (--m_transactionDepth > 0)
        return !m_transactionFailed;
    if (!m_transactionFailed && exec("COMMIT TRANSACTION;")) {
        m_announcements.release(this);
        return true;
    }
    if (!m_transactionFailed)
        failTransaction(m_lastError);
    rollBackOutermost();
    return false;
}

DalvoDB::ReadTogether::ReadTogether(DalvoDB *db) : m_db(db)
{
    if (!m_db || !m_db->m_handle || m_db->inTransaction())
        return;
    const QString reason = m_db->m_lastError;
    m_own = m_db->beginTransaction();
    m_db->m_lastError = reason;
}

DalvoDB::ReadTogether::~ReadTogether()
{
    if (!m_own)
        return;
    const QString reason = m_db->m_lastError;
    // Nothing was written: a commit that fails loses nothing, the log says
    // why.
    if (!m_db->commitTransaction())
        qWarning().noquote() << "DalvoDB: a group of reads could not be ended:" << m_db->m_lastError;
    m_db->m_lastError = reason;
}

void DalvoDB::rollbackTransaction()
{
    if (m_transactionDepth == 0 || refuseOthersTransaction())
        return;
    if (!transactionEnded())
        failTransaction(m_lastError);
    if (--m_transactionDepth > 0)
        return;
    rollBackOutermost();
}

// A work begun in a turn of the work that holds the transaction would have
// its writes rolled back with that work's cancel after it told them stored,
// and it cannot wait there for the transaction's end: it is refused.
bool DalvoDB::refuseOthersTransaction()
{
    if (m_transactionDepth == 0 || m_transactionOwner == LongWork::runningIn())
        return false;
    m_lastError = QCoreApplication::translate("DalvoDB",
                                              "Eine andere Arbeit ändert die Datenbank gerade. Warten Sie bitte, "
                                              "bis sie beendet ist, und versuchen Sie es dann noch einmal.");
    qDebug().noquote() << "DalvoDB: refused in the transaction of another work";
    return true;
}

// The first failure of a transaction is its reason; later ones follow from
// it.
void DalvoDB::failTransaction(const QString &reason)
{
    if (m_transactionFailed)
        return;
    m_transactionFailed = true;
    m_transactionError = reason;
    if (m_handle && sqlite3_get_autocommit(m_handle)) {
        m_transactionEnded = true;
        qDebug().noquote() << "DalvoDB: the transaction was ended by SQLite:" << reason;
    }
}

// Whether SQLite has ended the open transaction by itself (a full disk, an
// I/O error, too little memory, or a caller's own ROLLBACK): the statements
// that follow would each be committed on their own.
bool DalvoDB::transactionEnded(const QString &reason)
{
    if (m_transactionDepth == 0 || !m_handle)
        return false;
    if (!m_transactionEnded && sqlite3_get_autocommit(m_handle)) {
        failTransaction(!reason.isEmpty() ? reason
                                          : QCoreApplication::translate("DalvoDB",
                                                                        "Die Änderungen wurden von der Datenbank "
                                                                        "verworfen. Wiederholen Sie den Vorgang."));
        m_transactionEnded = true;
    }
    return m_transactionEnded;
}

// The reason that the transaction failed stays the error, whatever the
// rollback reports. One that SQLite has ended needs no rollback.
void DalvoDB::rollBackOutermost()
{
    const bool ended = m_transactionEnded || (m_handle && sqlite3_get_autocommit(m_handle));
    const QString reason = m_transactionFailed ? m_transactionError : m_lastError;
    m_transactionFailed = false;
    m_transactionEnded = false;
    m_transactionError.clear();
    // A rollback that fails is in the log (exec writes it there); the
    // transaction's own failure stays what the caller is told.
    if (!ended && !exec("ROLLBACK TRANSACTION;"))
        qWarning().noquote() << "DalvoDB: the failed transaction could not be rolled back:" << m_lastError;
    m_lastError = reason;
    m_announcements.drop();
}

bool DalvoDB::upgradeInWork(const std::function<bool()> &upgrade)
{
    // Opened within a work, the upgrade is a part of it; in a turn of one
    // it is one step of that turn, as a work begun there would be refused.
    std::optional<LongWork> own;
    if (!LongWork::current() && !LongWork::inTurn())
        own.emplace(QCoreApplication::translate("DalvoDB", "Die Datenbank wird für diese Programmversion "
                                                           "eingerichtet ..."),
                    0);
    LongWork *const work = LongWork::inTurn() ? nullptr : LongWork::current();
    if (!beginTransaction())
        return false;
    if (work)
        sqlite3_progress_handler(m_handle, kStepsPerProgressCall, &DalvoDB::statementProgress, this);
    const bool upgraded = (!work || !work->stopped()) && upgrade();
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    stepsTold = StepsTold();
    if (upgraded && (!work || !work->stopped()))
        return commitTransaction();
    if (inTransaction())
        rollbackTransaction();
    if (work && work->stopped())
        m_lastError = QCoreApplication::translate("DalvoDB",
                                                  "Das Einrichten der Datenbank für diese Programmversion wurde "
                                                  "abgebrochen. Die Datenbank ist unverändert; sie wird beim "
                                                  "nächsten Öffnen eingerichtet.");
    return false;
}

int DalvoDB::statementProgress(void *database)
{
    auto *db = static_cast<DalvoDB *>(database);
    // What the running statement did so far is told now, not at its end,
    // so that it falls into the stretch between two turns it ran in.
    if (stepsTold.connection != db->m_handle)
        stepsTold = {db->m_handle, 0};
    stepsTold.steps += kStepsPerProgressCall;
    LongWork::noteVisits(kStepsPerProgressCall);
    LongWork *work = LongWork::current();
    if (!work || db->m_turnInStatement)
        return 0;
    db->m_turnInStatement = true;
    const bool goesOn = work->turn();
    db->m_turnInStatement = false;
    return goesOn ? 0 : 1;
}

bool DalvoDB::refuseInStatement()
{
    if (!m_turnInStatement)
        return false;
    m_lastError = QCoreApplication::translate("DalvoDB", "Die Datenbank wird gerade eingerichtet; versuchen Sie es "
                                                         "danach noch einmal.");
    return true;
}

QString DalvoDB::errorText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Ok");
    case 1: return QCoreApplication::translate("DalvoDB", "Keine Datenbank geöffnet.");
    case 2: return QCoreApplication::translate("DalvoDB", "Die Datenbank ist Zugriffgeschützt.");
    case 3: return QCoreApplication::translate("DalvoDB", "Die Datenbank ist lesegeschützt.");
    case 4: return QCoreApplication::translate("DalvoDB", "Die Datenbank ist schreibgeschützt.");
    case 5: return QCoreApplication::translate("DalvoDB", "Das Layout konnte nicht gelesen werden.");
    case 7:
        return QCoreApplication::translate("DalvoDB", "Die Ergebnisse konnten nicht gelesen werden.");
    case 8:
        return QCoreApplication::translate("DalvoDB",
                                           "Dies ist keine Datenbank vom erforderlichen Typ!");
    case 9:
        return QCoreApplication::translate("DalvoDB", "Der angegebene Index ist ungültig (<=0).");
    case 10:
        return QCoreApplication::translate("DalvoDB",
                                           "Die Datenbank wird gerade von einem anderen Programm verwendet.");
    case 11:
        return QCoreApplication::translate("DalvoDB",
                                           "Der Datenträger ist voll. Schaffen Sie Platz auf dem Datenträger "
                                           "und wiederholen Sie den Vorgang.");
    default: return QStringLiteral("????");
    }
}

QString DalvoDB::sqliteVersion()
{
    return QStringLiteral("3.10.2");
}

QString DalvoDB::expandForLog(const QString &sql, const SqlValues &values)
{
    QString out;
    out.reserve(sql.size() + 16 * values.size());
    int next = 0;
    bool inQuote = false;
    QChar quote;
    for (const QChar c : sql) {
        if (inQuote) {
            inQuote = c != quote;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            inQuote = true;
            quote = c;
        } else if (c == QLatin1Char('?') && next < values.size()) {
            const QVariant &value = values.at(next++);
            if (value.isNull())
                out += QStringLiteral("NULL");
            else if (value.userType() == QMetaType::QString || value.userType() == QMetaType::QByteArray)
                out += QLatin1Char('"') + value.toString() + QLatin1Char('"');
            else
                out += value.toString();
            continue;
        }
        out += c;
    }
    return out;
}

void DalvoDB::reportUpdateFailure(const char *operation, int errorCode, const QString &refusal)
{
    QString reason = m_lastError;
    if (errorCode != 0)
        reason = errorText(errorCode);
    else if (!refusal.isEmpty())
        reason = refusal;
    m_lastError = QLatin1String(operation) + QStringLiteral("(): ") + reason;
    qDebug().noquote() << m_lastError;
}

QString DalvoDB::userError() const
{
    static const QRegularExpression operation(QStringLiteral("^\\w+\\(\\): "));
    QString text = m_lastError;
    return text.remove(operation);
}

QString DalvoDB::readFailure() const
{
    if (m_lastError == errorText(10))
        return QCoreApplication::translate("DalvoDB",
                                           "Die Datenbank wird gerade von einem anderen Programm verwendet, "
                                           "die gespeicherten Daten konnten nicht gelesen werden.<br>Beenden "
                                           "Sie das andere Programm und versuchen Sie es dann noch einmal.");
    return QCoreApplication::translate("DalvoDB", "Die gespeicherten Daten konnten nicht gelesen werden:<br>%1")
        .arg(richTextValue(userError()));
}

bool DalvoDB::checkDBType()
{
    return true;
}

bool DalvoDB::readDescriptor()
{
    const QString keptError = m_lastError;
    const bool keptReadLock = m_readLocked;
    m_readLocked = false;
    QueryResult result;
    // A file without the table has no descriptor; one whose tables or
    // descriptor could not be read keeps what was known of it.
    bool present = false;
    const bool read = hasTable(QStringLiteral("Descriptor"), present)
        && (!present || query(kSelectDescriptor, result));
    m_readLocked = keptReadLock;
    if (!read) {
        noteHeldRead();
        return false;
    }
    m_lastError = keptError;
    forgetDescriptor();
    if (!result.rows.isEmpty() && result.rows.first().size() == 4) {
        const QStringList &row = result.rows.first();
        m_magic = stringToInt(row.at(0));
        m_version = row.at(1);
        m_rdPasswd = row.at(2);
        m_wrPasswd = row.at(3);
        m_hasDescriptor = true;
    }
    return true;
}

void DalvoDB::forgetDescriptor()
{
    m_hasDescriptor = false;
    m_magic = -1;
    m_version.clear();
    m_rdPasswd.clear();
    m_wrPasswd.clear();
}

bool DalvoDB::ensureDescriptor()
{
    if (!m_handle || m_readLocked) {
        m_lastError = errorText(4);
        return false;
    }
    if (m_writeLocked) {
        m_lastError = errorText(4);
        return false;
    }
    if (m_hasDescriptor)
        return true;
    // A table without a row, as an interrupted set-up may leave, is made
    // again; the creation tells whether the file takes a descriptor.
    if (!exec("DROP TABLE IF EXISTS Descriptor;") || !exec(kCreateDescriptor))
        return false;
    return exec(QString::fromLatin1(kInsertDescriptor),
                {m_magic, descriptorText(m_version), descriptorText(m_rdPasswd),
                 descriptorText(m_wrPasswd)});
}

// False, with the reason, when nothing may be read: no file is open, or it
// has a read password that was not given.
bool DalvoDB::readable()
{
    if (!m_handle) {
        m_lastError = errorText(1);
        return false;
    }
    if (m_readLocked) {
        m_lastError = errorText(3);
        return false;
    }
    return true;
}

// A statement that waited in vain for another program's lock tells the
// user who holds the file, not SQLite's words for it; so does one that found
// a file beside the database that is not to be used as its journal.
QString DalvoDB::connectionError(const char *message) const
{
    if (!m_handle)
        return errorText(1);
    if (busyElsewhere())
        return errorText(10);
    if (diskFull())
        return errorText(11);
    if (sqlite3_extended_errcode(m_handle) == SQLITE_READONLY_DBMOVED)
        return movedText(m_fileName);
    if (contentGone())
        return changedText(m_fileName);
    const QString refusal = besideRefusal();
    if (!refusal.isEmpty())
        return refusal;
    return fromCString(message ? message : sqlite3_errmsg(m_handle));
}

bool DalvoDB::fileGone() const
{
    return m_handle && m_handle == m_writable.connection() && !m_writable.stillInPlace();
}

bool DalvoDB::beginsAsDatabase() const
{
    sqlite3_file *file = nullptr;
    if (!m_handle || sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    static const char databaseHeader[] = "SQLite format 3";
    char header[sizeof databaseHeader] = {};
    sqlite3_int64 size = 0;
    return file->pMethods->xFileSize(file, &size) == SQLITE_OK && size >= qint64(sizeof header)
        && file->pMethods->xRead(file, header, int(sizeof header), 0) == SQLITE_OK
        && std::memcmp(header, databaseHeader, sizeof header) == 0;
}

bool DalvoDB::contentGone() const
{
    if (!m_heldDatabase)
        m_heldDatabase = beginsAsDatabase();
    return m_heldDatabase && !beginsAsDatabase();
}

QString DalvoDB::besideRefusal() const
{
    if (!m_handle)
        return QString();
    // A file only read cannot roll back what it takes for a journal.
    const int code = sqlite3_extended_errcode(m_handle);
    if ((code & 0xff) != SQLITE_CANTOPEN && code != SQLITE_READONLY_ROLLBACK)
        return QString();
    return BesideFiles::refusal();
}

void DalvoDB::noteHeldRead()
{
    if (busyElsewhere())
        m_heldRead = true;
}

bool DalvoDB::busyElsewhere() const
{
    return m_handle && (sqlite3_errcode(m_handle) & 0xff) == SQLITE_BUSY;
}

bool DalvoDB::diskFull() const
{
    return m_handle && (sqlite3_errcode(m_handle) & 0xff) == SQLITE_FULL;
}

// The copy is long work that turns the event loop, and what runs in a turn
// may read the database: its mutex is not held for the copy.
bool DalvoDB::copyTo(const QString &target, QString *reason)
{
    if (refuseInStatement()) {
        *reason = m_lastError;
        return false;
    }
    if (!m_handle) {
        *reason = errorText(1);
        return false;
    }
    // An emptied file would be copied as an empty database and called saved.
    if (contentGone()) {
        *reason = richTextValue(changedText(m_fileName));
        return false;
    }
    return DatabaseCopy::copyOpen(m_handle, target, reason);
}

bool DalvoDB::canWrite()
{
    if (refuseInStatement())
        return false;
    QMutexLocker lock(&m_mutex);
    if (refuseOthersTransaction())
        return false;
    if (m_transactionDepth > 0) {
        if (!m_transactionFailed)
            return true;
        m_lastError = m_transactionError;
        return false;
    }
    if (!execLocked(QStringLiteral("BEGIN IMMEDIATE;"), SqlValues(), nullptr))
        return false;
    // The write lock is taken in the file itself; only the first change needs
    // the journal beside it, which a folder without write rights refuses.
    const bool changes = execLocked(QStringLiteral("CREATE TABLE DalvoWriteCheck (x);"), SqlValues(), nullptr);
    const QString reason = m_lastError;
    execLocked(QStringLiteral("ROLLBACK;"), SqlValues(), nullptr);
    m_lastError = reason;
    return changes;
}
