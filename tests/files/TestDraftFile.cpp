#include "files/DraftFile.h"
#include "files/LongWork.h"
#include "files/ProgramEnd.h"
#include "TestSupport.h"

#include <QtTest>

#include <algorithm>
#include <optional>

// A draft written under a runner goes to the disk while the runner turns:
// the window is not held between the draft's last byte and its place, however
// large the file, and a stop heard then keeps the draft from its place.
class TestDraftFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void syncTurnsTheRunner_data();
    void syncTurnsTheRunner();
};

namespace {

enum Stop { Runs, Cancel, ProgramEnds };

// Larger than what the draft hands to the disk ahead of its end.
constexpr qint64 FileSize = 40 * 1024 * 1024;

// Whether a draft of the file in the folder holds all its bytes.
bool draftWhole(const QString &folder)
{
    const QFileInfoList drafts = QDir(folder).entryInfoList({QStringLiteral(".Datei*")}, QDir::Files | QDir::Hidden);
    return std::any_of(drafts.cbegin(), drafts.cend(), [](const QFileInfo &draft) { return draft.size() == FileSize; });
}

bool writeInSteps(DraftFile &draft, LongWork *work, QString *reason)
{
    const QByteArray megabyte(1024 * 1024, 'x');
    for (qint64 written = 0; written < FileSize; written += megabyte.size()) {
        if (!draft.write(megabyte, reason) || (work && !work->step()))
            return false;
    }
    return true;
}

} // namespace

void TestDraftFile::init()
{
    LongWork::resetCounters();
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
}

void TestDraftFile::cleanup()
{
    LongWork::setTurnObserver(nullptr);
    ProgramEnd::forget();
}

void TestDraftFile::syncTurnsTheRunner_data()
{
    QTest::addColumn<bool>("underRunner");
    QTest::addColumn<int>("stop");
    QTest::addColumn<bool>("older");
    QTest::newRow("no runner: written, no turn") << false << int(Runs) << false;
    QTest::newRow("under a runner: a turn after the last byte") << true << int(Runs) << true;
    QTest::newRow("cancelled after the last byte, no file before") << true << int(Cancel) << false;
    QTest::newRow("cancelled after the last byte, the older file stays") << true << int(Cancel) << true;
    QTest::newRow("program's end after the last byte, the older file stays") << true << int(ProgramEnds) << true;
}

void TestDraftFile::syncTurnsTheRunner()
{
    QFETCH(bool, underRunner);
    QFETCH(int, stop);
    QFETCH(bool, older);
    TestSupport::TempDir folder;
    const QString file = folder.path(QStringLiteral("Datei.txt"));
    const QByteArray before("the older file");
    if (older) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(before) == before.size());
    }
    int turnsWhole = 0;
    // A turn at the step after the last byte belongs to the writing: the
    // stop comes in the turns of the commit, while the disk takes the draft.
    bool written = false;
    LongWork::setTurnObserver([&](LongWork &work) {
        if (!written || !draftWhole(folder.path()) || ++turnsWhole > 1)
            return;
        if (stop == Cancel)
            work.cancel();
        else if (stop == ProgramEnds)
            ProgramEnd::request();
    });
    QString reason;
    bool committed = false;
    {
        std::optional<LongWork> work;
        if (underRunner)
            work.emplace(QStringLiteral("%1 MB"), FileSize / (1024 * 1024));
        DraftFile draft(file);
        QVERIFY2(draft.open(&reason), qPrintable(reason));
        QVERIFY2(writeInSteps(draft, work ? &*work : nullptr, &reason), qPrintable(reason));
        written = true;
        committed = draft.commit(DraftFile::AsUsual, &reason);
    }
    QCOMPARE(turnsWhole > 0, underRunner);
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    if (stop == Runs) {
        QVERIFY2(committed, qPrintable(reason));
        QCOMPARE(left, QStringList{QStringLiteral("Datei.txt")});
        QCOMPARE(QFileInfo(file).size(), FileSize);
        return;
    }
    QVERIFY(!committed);
    QVERIFY2(reason.contains(QStringLiteral("abgebrochen")), qPrintable(reason));
    QCOMPARE(left, older ? QStringList{QStringLiteral("Datei.txt")} : QStringList());
    if (older) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before);
    }
}

QTEST_MAIN(TestDraftFile)
#include "TestDraftFile.moc"
