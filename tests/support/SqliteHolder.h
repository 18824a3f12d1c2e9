#pragma once
// Another program in the middle of a write on a database file: the
// command-line SQLite program, in a process of its own, opens a transaction
// and keeps it open until release(), which rolls it back. Its rows were
// therefore never committed: a copy that holds one took what was never
// stored.

#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QThread>

namespace TestSupport {

class SqliteHolder : public QProcess
{
public:
    enum Hold {
        // BEGIN IMMEDIATE with a few rows written: others may still read the
        // last committed state.
        Writing,
        // The same with a cache of one page: the rows spill into the file
        // itself, and the file is held exclusively until the end.
        WritingSpilled,
    };

    // Rows are written into the table `table` (one text column, made when
    // missing and committed before the hold begins).
    SqliteHolder(const QString &database, const QString &marker, Hold hold, int rows = 3000)
        : m_marker(marker)
    {
        start(QStringLiteral("sqlite3"), {database});
        QString script = QStringLiteral("CREATE TABLE IF NOT EXISTS held (t TEXT);\n");
        if (hold == WritingSpilled)
            script += QStringLiteral("PRAGMA cache_size=1;\n");
        script += QStringLiteral("BEGIN IMMEDIATE;\n"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO held SELECT 'never committed ' || i || printf('%%.200c', 'x') FROM n;\n"
                                 ".shell touch '%2'\n")
                      .arg(rows)
                      .arg(marker);
        write(script.toUtf8());
        waitForBytesWritten(TestSupport::LongWaitMs);
    }
    ~SqliteHolder() override { release(); }

    // Waits for the transaction to stand.
    bool holding()
    {
        for (TestSupport::LongWait wait; wait.running() && !QFileInfo::exists(m_marker);)
            QThread::msleep(100);
        return QFileInfo::exists(m_marker);
    }

    void release()
    {
        if (state() == QProcess::NotRunning)
            return;
        write("ROLLBACK;\n.quit\n");
        closeWriteChannel();
        if (!waitForFinished(TestSupport::LongWaitMs))
            kill();
    }

private:
    QString m_marker;
};

} // namespace TestSupport
