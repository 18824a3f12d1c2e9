#pragma once
// Reads a Kuras ME5 entry file, a Firebird backup: gbak restores it into a
// private temporary folder, the embedded Firebird engine reads the restored
// database (no server), and five SELECT statements over ALLGEMEIN,
// TESSRO_PERSON, SKAROL and TESSRO_UEBUNG give one club with its contact
// person, the athletes, the entries with their figures, the competition and
// the rule year. A file whose name does not hold ".me5" is taken to be a
// restored database already. Either is read from a copy in that folder.
//
// Rows are fetched into a buffer sized for each statement; a row wider than
// maxRowBytes, text longer than its declared size and BLOBs beyond
// maxBlobBytes are refused rather than trusted.

#include "exchange/MeldeImporter.h"
#include "platform/FirebirdRestore.h"
#include "platform/PrivateTemporaryFolder.h"

#include <QByteArray>

#include <functional>
#include <memory>

#include <ibase.h>

class KurasFbImport : public MeldeImporter
{
    Q_OBJECT

public:
    static constexpr int maxRowBytes = 1 << 20;
    static constexpr int maxBlobBytes = 16 << 20;
    // Far beyond the entries of one club.
    static constexpr qint64 maxFileBytes = 256 << 20;
    // gbak restores the largest file in well under a minute.
    static constexpr int restoreTimeoutMs = 120000;

    explicit KurasFbImport(const QString &file);
    ~KurasFbImport() override;

    bool ImportVereine() override;
    bool ImportSportler() override;
    bool ImportWettbewerb(Competition &competition) override;
    int ReglementVersion() override { return ruleYear; }
    bool ImportStarter() override;

    bool restoreMe5();
    bool isAttached() const { return db != 0; }

    // Row access. A cycle runs the statement (or its fallback when the first
    // fails), hands each fetched row to the handler and commits; a handler
    // that returns false ends the rows and the cycle rolls back.
    enum class Cycle { Done, Failed, Refused };
    Cycle runCycle(const char *sql, const char *fallback, const std::function<bool()> &row);
    bool allocateStatement(isc_stmt_handle *stmt);
    bool ibExec(const char *sql, isc_stmt_handle *stmt);
    // The type of the statement last prepared by ibExec (isc_info_sql_stmt_*).
    int lastStatementType() const { return m_statementType; }
    bool inTransaction() const { return trans != 0; }
    XSQLVAR *column(int index) const;
    int columnCount() const { return outSqlda ? outSqlda->sqld : 0; }
    QByteArray columnText(XSQLVAR *var, bool *ok) const;
    int columnInt(XSQLVAR *var, bool *ok) const;
    QDate columnDate(XSQLVAR *var, bool *ok) const;
    QByteArray readBlob(XSQLVAR *var);

    // The message for a failed attach with the client library's code.
    static QString attachErrorText(long code, const QString &file);
    static bool isVersion7(long code);
    static int ruleYearOf(int version);

    bool decode_wettbewerb(Competition &competition);
    bool decodeAllgemein(Club &club);
    bool decodeSportler(Athlete &athlete, bool *active);
    bool decodeSkarol(ACCompetitorData &entry);
    bool decodeUebung(ACCompetitorData &entry);

private:
    bool copyIntoRestoreFolder(const QString &copy);
    void attach();
    bool foldersInPlace();
    // The run's folder that a cleaner has removed, or empty.
    QString goneFolder() const;
    bool gbakFailed(FirebirdRestore::Result restored);
    bool refusePoints();
    int statementType(isc_stmt_handle *stmt);
    bool executeWithoutRows(isc_stmt_handle *stmt);
    bool layoutRow();
    bool isNull(XSQLVAR *var) const;
    void endTransaction(bool commit);

    QByteArray rowBuffer;
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle trans = 0;
    XSQLDA *outSqlda = nullptr;
    int m_statementType = 0;
    int ruleYear = 2006;
    // Set by decodeSkarol when a row's points are out of range: unlike an
    // unusable row, such a row ends the entry step.
    bool pointsRefused = false;
    // A folder of the reading was deleted during the import: the database
    // is detached, and the message stays the one said.
    bool folderGone = false;
    std::unique_ptr<PrivateTemporaryFolder> restoreDir;
};
