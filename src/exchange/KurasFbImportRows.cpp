// The Firebird row access of the ME5 reader: attach, statements, the row
// buffer, column decoding and BLOBs, through the client library's isc_* calls.

#include "exchange/KurasFbImport.h"

#include "db/DalvoHelpers.h"
#include "files/RichText.h"
#include "platform/FirebirdRestore.h"
#include "platform/QuitSignals.h"
#include "platform/ToolLocale.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>

namespace {

// An attach that fails with one of these codes is reported as a version 7 database, any other as
// an unknown data format.
const int versionCodes[] = {335544394, 335544379, 336920579};

// The lowest bit of sqltype only says whether the column may be NULL. Without it a nullable
// SQL_VARYING, 449, compares equal to the constant 448.
int sqlType(const XSQLVAR *var)
{
    return var->sqltype & ~1;
}

// Writes one parameter as item, length and text; "sysdba" takes 1 + 1 + 6 = 8 bytes. The length
// has a single byte, so a text may have at most 255.
void appendDpbText(QByteArray &dpb, char item, const QByteArray &text)
{
    dpb.append(item);
    dpb.append(char(text.size()));
    dpb.append(text);
}

// The client library's embedded engine keeps threads and memory until it is
// shut down; once it has been used, it is shut down with the application,
// in its folder, which may have been deleted since.
void shutDownFirebird()
{
    FirebirdRestore::usePrivateFolders();
    // Waits at most 10000 milliseconds for the engine to finish; a nonzero result is only logged.
    if (fb_shutdown(10000, fb_shutrsn_app_stopped))
        qWarning("fb_shutdown failed");
}

} // namespace

QString KurasFbImport::attachErrorText(long code, const QString &file)
{
    if (isVersion7(code))
        return tr("Sie ist eine Datenbank der <b>Version 7</b>, die diese Ausgabe von Tessro nicht öffnen kann.");
    return tr("Die Datenbank <b>%1</b> kann nicht geöffnet werden: Firebird kennt ihr Datenformat nicht.")
        .arg(richTextValue(QDir::toNativeSeparators(file)));
}

bool KurasFbImport::isVersion7(long code)
{
    return std::find(std::begin(versionCodes), std::end(versionCodes), code) != std::end(versionCodes);
}

// Opens the database that restoreMe5() left in fileName. A failure is reported through refuseFile
// and leaves db at 0, which isAttached() and the import steps test.
void KurasFbImport::attach()
{
    // A static local is initialised once per process, so the shutdown routine is registered once,
    // however many files are imported.
    static const bool shutdownAtExit = [] {
        qAddPostRoutine(shutDownFirebird);
        return true;
    }();
    Q_UNUSED(shutdownAtExit)
    QByteArray dpb(1, char(isc_dpb_version1));
    appendDpbText(dpb, char(isc_dpb_user_name), "sysdba");
    appendDpbText(dpb, char(isc_dpb_password), "k");
    const QByteArray path = QFile::encodeName(fileName);
    bool failed = true;
    {
        // The engine reads its setup files the first time and takes the
        // file's name under the thread's locale; after that it works on bytes.
        const ToolLocale fixed;
        // The length 0 tells the client library that the path ends with a null byte. The locale
        // object lives only in this block, so the rest of the program is not affected.
        failed = isc_attach_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData());
    }
    // The client has put its own handlers in place of the program's.
    QuitSignals::reclaim();
    if (failed) {
        // The second element of the status vector holds the error code of the failed call.
        qWarning("isc_attach_database FAILED, %ld", long(status[1]));
        // The user knows the restored file by its folder's name.
        const QString text = attachErrorText(
            long(status[1]), restoreDir ? restoreDir->filePath(QFileInfo(fileName).fileName()) : fileName);
        if (isVersion7(long(status[1])))
            refuseFile(text, tr("Bitte verwenden Sie für diese Datenbank die Ausgabe von Tessro, die für "
                                "Datenbanken der Version 7 gemacht ist."));
        else
            refuseFile(text);
        db = 0;
    }
    // Starts with room for one column. sqln is the room available and sqld the number of columns a
    // statement has; ibExec enlarges the area when they do not fit.
    outSqlda = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(1)));
    outSqlda->sqln = 1;
    outSqlda->version = SQLDA_VERSION1;
}

// Does nothing without a transaction, so failure paths may call it freely. The handle is cleared
// even if the call fails, and the next ibExec starts a new transaction.
void KurasFbImport::endTransaction(bool commit)
{
    if (!trans)
        return;
    if (commit ? isc_commit_transaction(status, &trans) : isc_rollback_transaction(status, &trans))
        qWarning(commit ? "isc_commit_transaction failed" : "isc_rollback_transaction failed");
    trans = 0;
}

// Prepares a statement, makes room for its row and executes it, leaving rows to be fetched by
// runCycle. If one of these calls fails, the transaction is rolled back, so that a fallback
// statement begins with a new one. The statement handle remains the caller's to free.
bool KurasFbImport::ibExec(const char *sql, isc_stmt_handle *stmt)
{
    m_statementType = 0;
    if (!db)
        return false;
    if (!trans && isc_start_transaction(status, &trans, 1, &db, 0, nullptr)) {
        qWarning("ibExec: start_transaction FAILED\n");
        trans = 0;
        return false;
    }
    // Also sets outSqlda->sqld to the number of result columns, even when the area has room for
    // fewer.
    if (isc_dsql_prepare(status, &trans, stmt, 0, sql, SQL_DIALECT_V6, outSqlda)) {
        qWarning("ibExec: dsql_prepare FAILED for:'%s'\n", sql);
        endTransaction(false);
        return false;
    }
    m_statementType = statementType(stmt);
    if (outSqlda->sqld == 0)
        return executeWithoutRows(stmt);
    // The first person statement has 16 columns: with sqln at 1 the area is replaced by one for
    // 16. The new area is empty, so the columns must be described again. An area that is large
    // enough is kept for later statements.
    if (outSqlda->sqln < outSqlda->sqld) {
        const short count = outSqlda->sqld;
        std::free(outSqlda);
        outSqlda = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(count)));
        outSqlda->sqln = count;
        outSqlda->version = SQLDA_VERSION1;
        if (isc_dsql_describe(status, stmt, SQL_DIALECT_V6, outSqlda)) {
            qWarning("ibExec: dsql_describe FAILED\n");
            endTransaction(false);
            return false;
        }
    }
    // Must come before the first fetch, which writes through the sqldata and sqlind pointers set
    // here.
    if (!layoutRow()) {
        endTransaction(false);
        return false;
    }
    if (isc_dsql_execute(status, &trans, stmt, SQL_DIALECT_V6, nullptr)) {
        qWarning("ibExec: dsql_execute FAILED\n");
        endTransaction(false);
        return false;
    }
    return true;
}

// The engine's statement type (isc_info_sql_stmt_*) of a prepared statement;
// 0 when the engine does not tell.
int KurasFbImport::statementType(isc_stmt_handle *stmt)
{
    const char item[] = {isc_info_sql_stmt_type};
    char reply[20] = {};
    if (isc_dsql_sql_info(status, stmt, sizeof item, item, sizeof reply, reply) || reply[0] != isc_info_sql_stmt_type)
        return 0;
    // The reply is the item byte, a 2-byte length with the low byte first, and the value. After
    // the item, the bytes 4, 0, 1, 0, 0, 0 mean length 4 and type 1. Lengths over 4 would not fit
    // an int and are refused.
    const int length = int(isc_vax_integer(reply + 1, 2));
    if (length <= 0 || length > 4)
        return 0;
    return int(isc_vax_integer(reply + 3, short(length)));
}

// A statement without result columns runs at once. Schema changes are
// committed straight away: the engine makes them visible only after a
// commit, and a later failure must not roll them back.
bool KurasFbImport::executeWithoutRows(isc_stmt_handle *stmt)
{
    if (isc_dsql_execute(status, &trans, stmt, SQL_DIALECT_V6, nullptr)) {
        qWarning("ibExec: dsql_execute (none SQL) FAILED\n");
        endTransaction(false);
        return false;
    }
    // Other statements leave their transaction open; runCycle commits it at its end.
    if (m_statementType != isc_info_sql_stmt_ddl || !trans)
        return true;
    qDebug("\tCommitting...\n");
    if (isc_commit_transaction(status, &trans)) {
        qWarning("ibExec: commit_transaction (none SQL) FAILED\n");
        endTransaction(false);
        return false;
    }
    trans = 0;
    return true;
}

bool KurasFbImport::allocateStatement(isc_stmt_handle *stmt)
{
    *stmt = 0;
    if (!db)
        return false;
    // Without a statement handle nothing can be read, so the connection is given up: db becomes 0
    // and later calls return early.
    if (isc_dsql_allocate_statement(status, &db, stmt)) {
        qWarning("isc_dsql_allocate_statement failed");
        isc_detach_database(status, &db);
        db = 0;
        return false;
    }
    return true;
}

// Places the columns one after another in a buffer sized for this
// statement, each followed by its 2-byte null indicator.
bool KurasFbImport::layoutRow()
{
    // Rounds up to the next multiple: offset 10 with alignment 4 gives 13 / 4 * 4 = 12, while 12
    // stays 12.
    const auto alignUp = [](qint64 offset, int alignment) { return (offset + alignment - 1) / alignment * alignment; };
    QVector<qint64> dataOffsets;
    QVector<qint64> indicatorOffsets;
    qint64 offset = 0;
    for (int i = 0; i < outSqlda->sqld; ++i) {
        const XSQLVAR &var = outSqlda->sqlvar[i];
        qint64 length = qMax<qint64>(var.sqllen, 0);
        // For fixed-size types the length is also the alignment, so 2, 4 and 8 bytes land on their
        // natural boundaries; longer ones get 8.
        int alignment = int(qBound<qint64>(1, length, 8));
        if (sqlType(&var) == SQL_TEXT) {
            alignment = 1;
        } else if (sqlType(&var) == SQL_VARYING) {
            // sqllen counts only the characters; the engine puts a 2-byte length in front of them.
            length += 2;
            alignment = 2;
        }
        offset = alignUp(offset, alignment);
        dataOffsets << offset;
        // A VARCHAR(5) followed by an INTEGER gives: text at 0 with 2 + 5 bytes, its indicator at
        // 8, the number at 12, its indicator at 16, and 18 bytes in all.
        offset = alignUp(offset + length, 2);
        indicatorOffsets << offset;
        offset += 2;
        // Checked after each column, so the sum stays small enough for the conversion to int
        // below.
        if (offset > maxRowBytes) {
            qWarning("ibExec: a row of more than %d bytes is refused", maxRowBytes);
            return false;
        }
    }
    // Resizing may move the buffer, so the pointers are set in a second loop from the stored
    // offsets. They hold until the next statement is laid out.
    rowBuffer.fill('\0', int(offset));
    for (int i = 0; i < outSqlda->sqld; ++i) {
        outSqlda->sqlvar[i].sqldata = rowBuffer.data() + dataOffsets.at(i);
        outSqlda->sqlvar[i].sqlind = reinterpret_cast<short *>(rowBuffer.data() + indicatorOffsets.at(i));
    }
    return true;
}

// Done means read and committed, Failed that the statement could not be run or committed, and
// Refused that a row or a stop ended the reading and the transaction was rolled back.
KurasFbImport::Cycle KurasFbImport::runCycle(const char *sql, const char *fallback,
                                            const std::function<bool()> &row)
{
    isc_stmt_handle stmt = 0;
    if (!foldersInPlace() || !allocateStatement(&stmt))
        return Cycle::Failed;
    // The fallback reuses the same statement handle, in a new transaction. Without a fallback the
    // first failure is final.
    if (!ibExec(sql, &stmt) && (!fallback || !ibExec(fallback, &stmt))) {
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
        return Cycle::Failed;
    }
    // isc_dsql_fetch returns 0 for a row and 100 after the last one.
    long fetched = 0;
    // Every row of the file is read here, each a step of the reading: once
    // the user cancels or the program is asked to end, the file is read no
    // further and refused, as not read whole.
    while (outSqlda->sqld > 0 && (fetched = isc_dsql_fetch(status, &stmt, SQL_DIALECT_V6, outSqlda)) == 0) {
        // The handler sees the row only through the shared buffer, which the next fetch
        // overwrites, so it must copy what it wants to keep. It is not called for a row at which
        // the reading is stopped.
        if ((!readOn() && refuseWhenStopped()) || !row()) {
            isc_dsql_free_statement(status, &stmt, DSQL_drop);
            endTransaction(false);
            return Cycle::Refused;
        }
    }
    qDebug("fetch_stat: %ld", fetched);
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    if (trans && isc_commit_transaction(status, &trans)) {
        qWarning("isc_commit_transaction failed");
        endTransaction(false);
        return Cycle::Failed;
    }
    trans = 0;
    return Cycle::Done;
}

// An index beyond the statement's columns gives null, which the column readers treat like NULL.
// This lets one decoder serve both a statement and its shorter fallback. The pointer is valid only
// until the next ibExec.
XSQLVAR *KurasFbImport::column(int index) const
{
    return outSqlda && index >= 0 && index < outSqlda->sqld ? &outSqlda->sqlvar[index] : nullptr;
}

bool KurasFbImport::isNull(XSQLVAR *var) const
{
    // The indicator counts only when the type's lowest bit marks the column as nullable; a
    // negative value then means NULL.
    return !var || !var->sqldata || ((var->sqltype & 1) && var->sqlind && *var->sqlind < 0);
}

// Reads only character columns and returns a copy. ok is false for NULL, for another type and for
// empty text, so callers with ok true have at least one byte.
QByteArray KurasFbImport::columnText(XSQLVAR *var, bool *ok) const
{
    *ok = false;
    if (isNull(var))
        return QByteArray();
    QByteArray text;
    if (sqlType(var) == SQL_VARYING) {
        short length = 0;
        std::memcpy(&length, var->sqldata, sizeof length);
        // The stored length is held within the declared size: for a VARCHAR(20), 25 is cut to 20
        // and a negative length becomes 0.
        text = QByteArray(var->sqldata + 2, qBound<int>(0, length, var->sqllen));
    } else if (sqlType(var) == SQL_TEXT) {
        // A CHAR column arrives in its full declared width, filled up with blanks. The text is cut
        // at the first null byte, but the blanks stay.
        text = QByteArray(var->sqldata, var->sqllen);
        const int nul = text.indexOf('\0');
        if (nul >= 0)
            text.truncate(nul);
    } else {
        return QByteArray();
    }
    *ok = !text.isEmpty();
    return text;
}

// A returned 0 is a value only when ok is true; NULL and types other than the three integers give
// 0 with ok false.
int KurasFbImport::columnInt(XSQLVAR *var, bool *ok) const
{
    *ok = false;
    if (isNull(var))
        return 0;
    switch (sqlType(var)) {
    case SQL_SHORT: {
        short value;
        // Copied rather than read through a cast pointer, since the row is a plain byte buffer.
        std::memcpy(&value, var->sqldata, sizeof value);
        *ok = true;
        return value;
    }
    case SQL_LONG: {
        ISC_LONG value;
        std::memcpy(&value, var->sqldata, sizeof value);
        *ok = true;
        return value;
    }
    // A value of 4294967297, which is 2 to the power of 32 plus 1, comes back as 1.
    case SQL_INT64: {
        ISC_INT64 value;
        std::memcpy(&value, var->sqldata, sizeof value);
        *ok = true;
        return int(quint32(quint64(value)));  // the low 32 bits, as ME5 files have always been read
    }
    default:
        return 0;
    }
}

QDate KurasFbImport::columnDate(XSQLVAR *var, bool *ok) const
{
    *ok = false;
    if (isNull(var))
        return QDate();
    struct tm time = {};
    switch (sqlType(var)) {
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP value;
        std::memcpy(&value, var->sqldata, sizeof value);
        isc_decode_timestamp(&value, &time);
        break;
    }
    case SQL_TYPE_TIME: {
        ISC_TIME value;
        std::memcpy(&value, var->sqldata, sizeof value);
        isc_decode_sql_time(&value, &time);
        break;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE value;
        std::memcpy(&value, var->sqldata, sizeof value);
        isc_decode_sql_date(&value, &time);
        break;
    }
    case SQL_TEXT:
    case SQL_VARYING: {
        qDebug("time is VARCHAR!");
        // ok tells whether the column held text, not whether it was a date: text that cannot be
        // parsed gives 1 January 1970 with ok true.
        const QByteArray text = columnText(var, ok);
        const QDate date = parseDate(text.constData());
        return date.isValid() ? date : QDate(1970, 1, 1);
    }
    default:
        return QDate();
    }
    *ok = true;
    // struct tm counts years from 1900 and months from 0: tm_year 98, tm_mon 4 and tm_mday 12 make
    // 12 May 1998.
    return QDate(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday);
}

// Needs the transaction in which the row was fetched, so it must be called from a row handler.
// NULL, another type or a BLOB that cannot be opened gives an empty array.
QByteArray KurasFbImport::readBlob(XSQLVAR *var)
{
    if (isNull(var) || sqlType(var) != SQL_BLOB)
        return QByteArray();
    // A status vector of its own leaves the member status untouched.
    ISC_STATUS_ARRAY blobStatus = {};
    isc_blob_handle blob = 0;
    ISC_QUAD id;
    // The row holds only the BLOB's 8-byte ID; the content is fetched separately.
    std::memcpy(&id, var->sqldata, sizeof id);
    if (isc_open_blob(blobStatus, &db, &trans, &blob, &id))
        return QByteArray();
    const char items[] = {isc_info_blob_max_segment, isc_info_blob_num_segments};
    char info[64] = {};
    int segmentLength = 0;
    if (!isc_blob_info(blobStatus, &blob, sizeof items, items, sizeof info, info)) {
        // The reply is a series of item byte, 2-byte length and value. With 64 bytes, an index up
        // to 60 leaves room for the 3 bytes before a value, and the check below keeps the value
        // inside as well.
        for (int i = 0; i < 61 && info[i] != isc_info_end && segmentLength == 0;) {
            const char item = info[i];
            const int length = int(isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(info + i + 1), 2));
            if (length < 0 || i + 3 + length > int(sizeof info))
                break;
            if (item == isc_info_blob_max_segment)
                segmentLength = int(isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(info + i + 3), short(length)));
            i += 3 + length;
        }
    }
    qDebug("SEGLEN: %d", segmentLength);
    // isc_get_segment takes the buffer's size as an unsigned short, hence 65535. Without a usable
    // size 1024 serves, because longer segments simply arrive in parts.
    if (segmentLength <= 0 || segmentLength > 65535)
        segmentLength = 1024;
    QByteArray segment(segmentLength, '\0');
    QByteArray data;
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS result = isc_get_segment(blobStatus, &blob, &got, ISC_USHORT(segmentLength), segment.data());
        // isc_segment means that the buffer was too small for the whole segment; the bytes are
        // valid and the next call brings more. The end of the BLOB has another code and leaves the
        // loop.
        if (result != 0 && result != isc_segment)
            break;
        // Tested before appending, so data never exceeds maxBlobBytes. An oversized BLOB gives an
        // empty array, not a truncated picture.
        if (data.size() + got > maxBlobBytes) {
            qWarning("readBlob: BLOB larger than %d bytes refused", maxBlobBytes);
            data.clear();
            break;
        }
        data.append(segment.constData(), got);
    }
    isc_close_blob(blobStatus, &blob);
    return data;
}
