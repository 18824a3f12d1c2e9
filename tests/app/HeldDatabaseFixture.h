#pragma once
// Another program that holds the data database (BEGIN EXCLUSIVE, as sqlite3
// or a backup tool does), the words with which the program says so, and an
// entry file of three riders to fill the database through the import.

#include "TestSupport.h"
#include "db/DalvoDB.h"
#include "../exchange/XmlFixture.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace HeldDatabaseFixture {

// The other program: a connection of its own that holds the file with
// BEGIN EXCLUSIVE until release(), so that nobody else reads or writes it.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &file) : m_file(file) {}
    ~OtherProgram() { release(); }

    bool hold()
    {
        if (!m_db.isOpen() && !m_db.open(m_file, false))
            return false;
        m_holding = m_db.exec("BEGIN EXCLUSIVE;");
        return m_holding;
    }
    void release()
    {
        if (m_holding)
            m_holding = !m_db.exec("COMMIT;");
    }
    bool holding() const { return m_holding; }

private:
    QString m_file;
    DalvoDB m_db;
    bool m_holding = false;
};

// Another program that holds a file for a while and then lets go of it by
// itself, as a backup or sync tool does: a process of its own (Python's
// sqlite3), so that the hold ends while this program waits for the file.
class TimedHold
{
public:
    // False when the other program could not take the file.
    bool start(const QString &file, int milliseconds)
    {
        static const char script[] =
            "import sqlite3, sys, time\n"
            "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
            "db.execute('BEGIN EXCLUSIVE')\n"
            "print('held', flush=True)\n"
            "time.sleep(int(sys.argv[2]) / 1000)\n"
            "db.execute('COMMIT')\n";
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-c"), QString::fromLatin1(script), file, QString::number(milliseconds)});
        return m_process.waitForReadyRead(TestSupport::LongWaitMs) && m_process.readLine().trimmed() == "held";
    }
    // Waits until the other program has let go.
    bool finish() { return m_process.waitForFinished(TestSupport::LongWaitMs) && m_process.exitCode() == 0; }
    ~TimedHold()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TestSupport::LongWaitMs);
        }
    }

private:
    QProcess m_process;
};

inline const QString BusyAdvice = QStringLiteral("Beenden Sie das andere Programm");

// Three riders of RSV Alpha, each with a team mail (so each sheet has a
// team); renamed gives the sheets other names than the riders.
inline QString entryFile(const TestSupport::TempDir &dir, const QString &name, const QString &ruleYear, bool renamed)
{
    QStringList starters;
    for (const QString &rider : {QStringLiteral("Anna Adler"), QStringLiteral("Berta Adler"), QStringLiteral("Clara Adler")}) {
        QString xml = XmlFixture::starter(rider, QStringLiteral("1:1101a 2:1105a"), QStringLiteral("S"),
                                          QStringLiteral("<TeamMail>%1@example.org</TeamMail>").arg(rider.left(4)));
        if (renamed)
            xml.replace(QStringLiteral("<SKName>%1</SKName>").arg(rider), QStringLiteral("<SKName>%1 neu</SKName>").arg(rider));
        starters << xml;
    }
    QByteArray bytes =
        XmlFixture::document(starters, QString(), QStringLiteral("<Reglement>%1</Reglement>").arg(ruleYear));
    bytes.replace("<Lizenznummer/>", "<Lizenznummer>10012345678</Lizenznummer>");
    const QString file = dir.path(name);
    return XmlFixture::save(file, bytes) ? file : QString();
}

// The texts of the error boxes shown since the box numbered from.
inline QStringList criticalTexts(const TestSupport::ScriptedDialogs &dialogs, int from)
{
    QStringList found;
    for (int i = from; i < dialogs.count(); ++i) {
        if (dialogs.requests.at(i).icon == QMessageBox::Critical)
            found << dialogs.requests.at(i).text;
    }
    return found;
}

} // namespace HeldDatabaseFixture
