#pragma once
// One SQLite database file: descriptor with type magic and locks, statements
// passed as text, query results as strings, the last error as text.

#include "db/HeldAnnouncements.h"
#include "db/SqlValues.h"
#include "db/WritableDatabase.h"

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

struct QueryResult
{
    QStringList names;
    QStringList types;
    QList<QStringList> rows;
};

class DalvoDB : public QObject
{
    Q_OBJECT

public:
    enum Magic { AddressMagic = 940829, MeldeListeMagic = 640111, ReglementMagic = 640925 };

    DalvoDB();
    ~DalvoDB() override;

    // Opened for writing, the file's lock (DatabaseLock) is taken before it
    // and held as long as it is open. A database another running copy of
    // the program works on is not opened (FileOfOtherCopy), and the one
    // open stays open; where no lock can be had, the file is opened only to
    // be read (write-locked). A write into a file that is no longer the
    // database under its name (deleted, replaced) is refused and says so.
    [[nodiscard]] bool open(const QString &fileName, bool readOnly);
    void close();

    // Statements without result rows. Values from users or files are passed
    // as bound values (one "?" each, across all statements of the text), so
    // that no text can change the statement.
    [[nodiscard]] bool exec(const char *sql, int *rowId = nullptr);
    [[nodiscard]] bool exec(const QString &sql, int *rowId = nullptr);
    [[nodiscard]] bool exec(const QString &sql, const SqlValues &values, int *rowId = nullptr);
    [[nodiscard]] int execInsert(const QString &sql);
    [[nodiscard]] int execInsert(const QString &sql, const SqlValues &values);

    [[nodiscard]] bool query(const char *sql, QueryResult &result);
    [[nodiscard]] bool query(const QString &sql, QueryResult &result);
    [[nodiscard]] bool query(const QString &sql, const SqlValues &values, QueryResult &result);
    // Hands each row to the reader as soon as it is read, so that a long
    // list is never held twice, as texts and as records. The reader must not
    // use this database. False when the query fails, also after some rows:
    // what was read then is no result.
    [[nodiscard]] bool queryRows(const QString &sql, const SqlValues &values,
                   const std::function<void(const QStringList &row)> &reader);

    // SQLite's quick check of the whole file; false for a damaged file,
    // with SQLite's first finding in lastError.
    [[nodiscard]] bool quickCheck();
    // The same check, telling a damaged file from one that could not be
    // checked (closed, read-locked, busy, an I/O error): only a damaged
    // file may be given up.
    enum FileCheck { FileSound, FileDamaged, FileNotChecked };
    [[nodiscard]] FileCheck checkFile();

    // False, with the reason in lastError, when the tables could not be
    // read (then tables is empty, which tells nothing about the file).
    [[nodiscard]] bool tableList(QStringList &tables);
    // Whether the file has the table; false, with the reason in lastError,
    // when the tables could not be read (present is false then, which tells
    // nothing about the file).
    [[nodiscard]] bool hasTable(const QString &name, bool &present);
    [[nodiscard]] bool columns(const char *table, QueryResult &result);

    // The descriptor's type number and version, -1 and "" for a file
    // without one; false, with the reason in lastError, when the descriptor
    // could not be read (another program holds the file).
    [[nodiscard]] bool magic(int &magic);
    [[nodiscard]] bool version(QString &version);
    [[nodiscard]] bool setMagic(int magic);

    // Whether the password opens the file; a descriptor that could not be
    // read leaves it locked.
    bool unlockRead(const char *password);
    bool unlockWrite(const char *password);

    // Copies the file as it was last committed (DatabaseCopy); false, with
    // the reason in the program's language, when it stays held by another
    // program or the target cannot be written: the target is then as it was.
    [[nodiscard]] bool copyTo(const QString &target, QString *reason);

    // Whether a change can be stored now: false, with the reason in
    // lastError, when another program holds the file for writing beyond the
    // wait or it cannot be written at all (nor its journal beside it).
    [[nodiscard]] bool canWrite();

    // Groups many statements into one transaction; nested calls join the
    // outer one. commitTransaction() returns false (and rolls back) when
    // the outermost commit fails.
    //
    // A transaction belongs to the work that began it (LongWork::runningIn):
    // what runs in a turn of that work (another work begun there, an
    // editor's save) neither joins it nor writes into it, and no commit or
    // rollback of its own ends it. Its begin and its writes are refused,
    // with the reason in lastError, until the transaction is over.
    //
    // A transaction that failed (a nested part was rolled back, or SQLite
    // ended it by itself, as it does on a full disk or an I/O error) stays
    // failed until its owner ends it: no nested part begins, and once SQLite
    // ended it no statement runs, so nothing after the failure is stored on
    // its own. lastError then names the first failure.
    [[nodiscard]] bool beginTransaction();
    [[nodiscard]] bool commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const { return m_transactionDepth > 0; }
    // Reads of many records one after another (a list taking a group of
    // announced changes) in one read of the file: outside a transaction
    // SQLite locks the file, looks for a journal to roll back and unlocks
    // it again at every statement. Within a transaction already open the
    // reads are part of it. No event loop may turn while it lasts: what
    // runs there would write into it. The reason of a failed read stays
    // what lastError says after it.
    class ReadTogether
    {
    public:
        explicit ReadTogether(DalvoDB *db);
        ~ReadTogether();
        ReadTogether(const ReadTogether &) = delete;
        ReadTogether &operator=(const ReadTogether &) = delete;

    private:
        DalvoDB *const m_db;
        bool m_own = false;
    };
    // Changes with every row this connection writes, announced or not (also
    // in a transaction later rolled back), and with every commit of another
    // connection to the file: what was read at one value is what the file
    // holds as long as the value stays. -1 when it cannot be told.
    qint64 writeCount();
    bool transactionFailed() const { return m_transactionDepth > 0 && m_transactionFailed; }

    // Tells the receivers of a record's signal that it changed or went:
    // outside a transaction at once, inside one at its commit, together with
    // every other record the transaction announced with that signal, and
    // not at all when it is rolled back. Every write announces through here,
    // also a caller's own statements on the tables of a derived database.
    template<typename Db>
    void announce(void (Db::*signal)(const RecordIds &), int id)
    {
        static_assert(std::is_base_of<DalvoDB, Db>::value, "a signal of this database");
        Q_ASSERT(qobject_cast<Db *>(this));
        if (!inTransaction()) {
            emit(static_cast<Db *>(this)->*signal)(RecordIds{id});
            return;
        }
        m_announcements.hold(static_cast<HeldAnnouncements::Signal>(signal),
                             QMetaMethod::fromSignal(signal).methodIndex(), id);
    }

    static QString errorText(int code);
    static QString sqliteVersion();
    // The statement with its bound values written in, for log lines.
    static QString expandForLog(const QString &sql, const SqlValues &values);

    bool isOpen() const { return m_handle != nullptr; }
    // Why the last open failed, where the file itself was not at fault: it
    // was left untouched.
    enum OpenFailure {
        NoOpenFailure,
        FileInUse,       // another program held it locked beyond the wait
        FileUnreachable, // no file could be opened there (rights, a folder)
        NewFileNotSetUp, // a new file could not be set up (a full disk): it holds nothing
        FileOfOtherUser, // a file of another user (persons' data not to be written, a file it may not read,
                         // another account's unfinished write beside it); lastError says whose, without a box
        BesideFileRefused, // what stands where its journal goes is not to be used; the open told why
        FileOfOtherCopy,   // another running copy of the program works on it
    };
    OpenFailure openFailure() const { return m_openFailure; }
    // Why the last open was refused where the file is another copy's or
    // another account's, in the program's language; later reads of the
    // closed file do not overwrite it as they do lastError.
    QString openRefusal() const { return m_openRefusal; }
    // Why a file opened to be written was opened only to be read although
    // the user may write it (no lock can be had there), in the program's
    // language; empty otherwise.
    QString lockRefusal() const { return m_lockRefusal; }
    QString fileName() const { return m_fileName; }
    QString lastError() const { return m_lastError; }
    // The last error as the user reads it: without the name of the failed
    // operation ("updateVerein(): "), which only the debug log keeps.
    QString userError() const;
    // What the user is told when a read failed that a change depends on,
    // with what to do about it (end the program that holds the file).
    QString readFailure() const;
    bool isReadLocked() const { return m_readLocked; }
    bool isWriteLocked() const { return m_writeLocked; }
    bool hasReadPassword() const { return !m_rdPasswd.isEmpty(); }
    bool hasWritePassword() const { return !m_wrPasswd.isEmpty(); }
    int expectedMagic() const { return m_expectedMagic; }

    // Hash of a password as stored in the descriptor (traditional DES crypt).
    static QString passwordHash(const char *password);

signals:
    void newDB();

protected:
    virtual bool checkDBType();

    // Reads the descriptor again; false, with what was known of it kept,
    // when it could not be read. A file without one has magic -1.
    [[nodiscard]] bool readDescriptor();
    [[nodiscard]] bool ensureDescriptor();
    void setLastError(const QString &text) { m_lastError = text; }
    // Whether the next opens wait for another program that holds the file
    // (they do): one that only looks whether the file is free now does not.
    // Once waits are allowed again, the open file's statements wait too.
    void setOpenWaits(bool waits);
    // Runs reads whose outcome only goes to the debug log: the reason of
    // the read before them stays what callers see.
    template<typename Reads>
    void readForLog(Reads reads)
    {
        const QString reason = m_lastError;
        reads();
        m_lastError = reason;
    }
    void setLastErrorCode(int code) { m_lastError = errorText(code); }
    void setOpenFailure(OpenFailure failure) { m_openFailure = failure; }
    // A read of the type check waited in vain for another program: the
    // check decides nothing, and the open leaves the file as it is.
    bool heldRead() const { return m_heldRead; }
    // Marks the last failed read as one that waited in vain for another
    // program, for a type check that reads more than the descriptor.
    void noteHeldRead();
    // The reason of a failed update, "<operation>(): <reason>": the record's
    // refusal (error code, or a text saying why it cannot be stored) before
    // the database's own message.
    void reportUpdateFailure(const char *operation, int errorCode,
                             const QString &refusal = QString());
    void setReadLocked(bool locked) { m_readLocked = locked; }
    void setWriteLocked(bool locked) { m_writeLocked = locked; }
    bool hasDescriptor() const { return m_hasDescriptor; }
    int descriptorMagic() const { return m_magic; }
    QString descriptorVersion() const { return m_version; }
    void setExpectedMagic(int magic) { m_expectedMagic = magic; }
    // The file holds persons' data: opened for writing, it is made, or
    // closed, for its user alone.
    void setPersonalData() { m_personalData = true; }
    // Brings an older file up to this program's tables (upgrade says
    // whether it did) in one transaction, as a work of the one runner: a
    // statement that visits every row of a table (an index made over all
    // sheets) turns the events as it goes, and the user's cancel or the
    // program's end stops it there. Whatever stops or fails the upgrade
    // leaves the file as it was; its next opening upgrades it anew.
    [[nodiscard]] bool upgradeInWork(const std::function<bool()> &upgrade);

private:
    // SQLite's call within a long statement: the database's steps go to the
    // runner, which may turn the events; non-zero stops the statement.
    static int statementProgress(void *database);
    // In a turn taken within one of its statements the connection is busy:
    // whatever runs there is refused, with the reason in lastError.
    bool refuseInStatement();
    bool execLocked(const QString &sql, const SqlValues &values, int *rowId);
    bool queryLocked(const QString &sql, const SqlValues &values, QueryResult &result);
    bool readable();
    void rollBackOutermost();
    void failTransaction(const QString &reason);
    // A transaction is open that another work began: the reason is then
    // in lastError.
    bool refuseOthersTransaction();
    bool transactionEnded(const QString &reason = QString());
    QString unreadableReason();
    bool refuseHeldFile();
    bool refuseOtherCopysFile(const QString &fileName);
    bool refuseOtherAccountsFile(const QString &reason);
    bool refuseBesideFile();
    bool rollBackCrashedWrite();
    // Why SQLite could not use what stands beside the file as its journal;
    // empty when that was not what failed.
    QString besideRefusal() const;
    // The file open for writing is no longer the database under its name.
    bool fileGone() const;
    // Another program emptied or overwrote the file under the connection:
    // it no longer begins as a database, though it did.
    bool contentGone() const;
    bool beginsAsDatabase() const;
    void forgetDescriptor();
    QString connectionError(const char *message = nullptr) const;
    bool busyElsewhere() const;
    bool diskFull() const;
    QString runStatements(const QByteArray &utf8);
    QString runBoundStatements(const QString &sql, const SqlValues &values);
    QString runKeptStatement(sqlite3_stmt *statement, const SqlValues &values);
    QString bindNext(sqlite3_stmt *statement, const SqlValues &values, int &next);
    QString stepToEnd(sqlite3_stmt *statement);
    sqlite3_stmt *startQuery(const QString &sql, const SqlValues &values);
    int collectRows(sqlite3_stmt *statement, QueryResult &result);
    void takeColumns(sqlite3_stmt *statement, QueryResult &result);
    sqlite3_stmt *preparedQuery(const QString &sql);
    void releaseQuery(sqlite3_stmt *statement);
    void finalizeStatements();

    int m_expectedMagic = 0;
    bool m_openWaits = true;
    bool m_turnInStatement = false;
    bool m_personalData = false;
    QString m_lastError;
    sqlite3 *m_handle = nullptr;
    // The connection of a file open for writing, with its lock.
    WritableDatabase m_writable;
    QString m_fileName;
    bool m_readLocked = false;
    bool m_writeLocked = false;
    OpenFailure m_openFailure = NoOpenFailure;
    QString m_openRefusal;
    QString m_lockRefusal;
    // A read while the file was opened waited in vain for another program.
    bool m_heldRead = false;
    // The open file was seen to begin as a database (a new one is empty
    // until its first write).
    mutable bool m_heldDatabase = false;
    bool m_rollingBack = false;
    bool m_hasDescriptor = false;
    int m_magic = -1;
    QString m_version;
    QString m_rdPasswd;
    QString m_wrPasswd;
    QMutex m_mutex;
    QHash<QString, sqlite3_stmt *> m_statements;
    // The column names and declared types last read from each kept query.
    QHash<sqlite3_stmt *, QueryResult> m_columns;
    int m_transactionDepth = 0;
    // Who began the open transaction (LongWork::runningIn).
    quint64 m_transactionOwner = 0;
    bool m_transactionFailed = false;
    // SQLite rolled the open transaction back by itself.
    bool m_transactionEnded = false;
    QString m_transactionError;
    HeldAnnouncements m_announcements;
};
