// The main panel's export, e-mail entry, print and preview while another
// program holds the data database at the moment their reads happen: each
// road is walked once with the file free, which writes the file (or opens
// the mail or the preview), then again with it held. The second walk writes
// nothing (the first file stays as it was), attaches nothing, opens no
// preview, and says in one box that the database is busy.

#include "app/DalvoMainWindow.h"
#include "app/TessroAppWindow.h"
#include "FileDialogAnswer.h"
#include "HeldDatabaseFixture.h"
#include "HeldWindow.h"
#include "PdfPrinterChoice.h"
#include "PdfTools.h"
#include "ProgramWindowTest.h"
#include "ShownRecords.h"
#include "TestSupport.h"
#include "editors/ACSheetEdit.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "editors/WettkampfEdit.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "print/PrintPreview.h"
#include "widgets/ACSheetListing.h"
#include "widgets/DalvoComboBox.h"
#include "widgets/DalvoDBListing.h"
#include "widgets/DalvoDBSelector.h"
#include "../net/UrlRecorder.h"

#include <QtTest>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>

#include <functional>

using HeldDatabaseFixture::BusyAdvice;
using HeldDatabaseFixture::criticalTexts;
using HeldDatabaseFixture::OtherProgram;

namespace {

class Window : public HeldWindow
{
public:
    using TessroAppWindow::db;
    using TessroAppWindow::reglement;
};

enum Road { Export, Mail, Print, Preview };
// When the other program takes the file: at the question about the
// incomplete competition (before the sheets are read), as the file or
// printer is chosen (after they were read, before the output reads them
// again), or before the command starts.
enum HeldAt { AtQuestion, AtFileChoice, AtStart };

const QString IncompleteCompetition = QStringLiteral("Wettkampfdaten sind nicht vollständig");

// Chooses the file and format in the panel's export dialog; armed, the
// other program takes the file as the dialog is accepted or as the question
// with the text comes up.
class Answers : public TestSupport::ScriptedDialogs
{
public:
    explicit Answers(OtherProgram &other) : m_other(other)
    {
        onDialog = [this](QDialog *dialog) {
            // The preview's own file choice (PDF or picture).
            if (auto *chooser = qobject_cast<QFileDialog *>(dialog)) {
                chooser->selectFile(file);
                return int(QDialog::Accepted);
            }
            auto *files = qobject_cast<DateiDialog *>(dialog);
            if (!files)
                return int(QDialog::Rejected);
            files->setFilename(file);
            if (auto *formats = files->findChild<DalvoDBSelector *>())
                formats->setCurrentId(format);
            if (holdAtFile) {
                holdAtFile = false;
                holdNow();
            }
            files->done(QDialog::Accepted);
            return files->result();
        };
    }

    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        if (!holdAtText.isEmpty() && request.text.contains(holdAtText)) {
            holdAtText.clear();
            holdNow();
        }
        return ScriptedDialogs::answer(request);
    }

    void holdNow() { held = m_other.hold(); }

    QString file;
    int format = FormatXml;
    QString holdAtText;
    bool holdAtFile = false;
    bool held = false;

private:
    OtherProgram &m_other;
};

// The printer dialog answered as one that prints into a PDF file; armed,
// the other program takes the file as the dialog is accepted.
class HeldPrinterChoice : public PdfPrinterChoice
{
public:
    HeldPrinterChoice(const QString &file, Answers &answers) : PdfPrinterChoice(file), m_answers(answers) {}
    int runPrintDialog(QPrintDialog *dialog) override
    {
        if (holdAtFile) {
            holdAtFile = false;
            m_answers.holdNow();
        }
        return PdfPrinterChoice::runPrintDialog(dialog);
    }
    bool holdAtFile = false;

private:
    Answers &m_answers;
};

// Closes every preview that opens and counts them.
class PreviewCounter
{
public:
    PreviewCounter()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *preview = qobject_cast<PrintPreview *>(QApplication::activeModalWidget())) {
                ++opened;
                preview->reject();
            }
        });
        m_timer.start(20);
    }
    int opened = 0;

private:
    QTimer m_timer;
};

// The window, the other program ready to take its file, and the answers.
struct Scene
{
    Window window;
    OtherProgram other{window.db.fileName()};
    Answers dialogs{other};
    DalvoMainWindow *panel = nullptr;
};

// Where the pages come from, and which of the preview's outputs is chosen
// (by its action's name).
enum Source { PanelPreview, SheetPreview, SheetPrintButton };

// Runs the chosen output of every preview that opens, then closes it;
// armed, the other program takes the file as the preview has shown its
// pages and before the output is chosen.
class PreviewOutput
{
public:
    explicit PreviewOutput(const QString &action, Answers &answers) : m_answers(answers)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, action] {
            auto *preview = qobject_cast<PrintPreview *>(QApplication::activeModalWidget());
            if (!preview || m_running)
                return;
            m_running = true;
            ++opened;
            if (holdInPreview) {
                holdInPreview = false;
                m_answers.holdNow();
            }
            if (auto *output = preview->findChild<QAction *>(action))
                output->trigger();
            preview->reject();
            m_running = false;
        });
        m_timer.start(20);
    }
    int opened = 0;
    bool holdInPreview = false;

private:
    Answers &m_answers;
    QTimer m_timer;
    bool m_running = false;
};

QByteArray fileHash(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

QStringList allTexts(const TestSupport::ScriptedDialogs &dialogs, int from)
{
    QStringList found;
    for (int i = from; i < dialogs.count(); ++i)
        found << dialogs.requests.at(i).text;
    return found;
}

} // namespace

class TestHeldOutput : public ProgramWindowTest
{
    Q_OBJECT

private slots:
    void init();
    void outputWritesNothingUnread_data();
    void outputWritesNothingUnread();
    void previewWritesNothingUnread_data();
    void previewWritesNothingUnread();
    void rulebookHeldAfterOpen_data();
    void rulebookHeldAfterOpen();

private:
    void fillPanel(Scene &scene, bool withCompetition, int choice);
    void walkHeld(Scene &scene, const std::function<void()> &walk, int *firstBox);

};

void TestHeldOutput::init()
{
    ProgramWindowTest::init();
    // Mail set up already: no first-use notice comes with the e-mail entry.
    QSettings().setValue(QStringLiteral("MailSeparator"), QChar(QLatin1Char(',')));
    QSettings().setValue(QStringLiteral("MailAttach"), QStringLiteral("attach="));
}

// Three sheets of RSV Alpha imported and ticked, the club with a contact,
// the competition filled in when asked, the output choice set.
void TestHeldOutput::fillPanel(Scene &scene, bool withCompetition, int choice)
{
    Window &window = scene.window;
    QVERIFY(window.db.isOpen());
    {
        FileDialogAnswer files(HeldDatabaseFixture::entryFile(m_folders.home(), QStringLiteral("erste.xml"),
                                                              window.reglement.ruleVersion(), false));
        window.Import();
    }
    auto *panel = qobject_cast<DalvoMainWindow *>(window.centralWidget());
    QVERIFY(panel);
    scene.panel = panel;

    // The registering club with a contact, as the BDR/Kuras format needs it.
    const QStringList clubIds = ShownRecords::stored(window.db, QStringLiteral("SELECT ID FROM vereine;"));
    QCOMPARE(clubIds.size(), 1);
    Club club;
    QVERIFY(window.db.getVerein(club, clubIds.first().toInt()).found());
    club.contact.setVorname(QStringLiteral("Erika"));
    club.contact.setNachname(QStringLiteral("Muster"));
    club.contact.setEmail(QStringLiteral("info@rsv-alpha.de"));
    QVERIFY(window.db.updateVerein(club));
    panel->clubBox()->selector()->setVerein(club.ID);
    QCOMPARE(panel->registeringClub().ID, club.ID);

    // Without a competition the question about it comes before the sheets
    // are read.
    if (withCompetition) {
        WettkampfEdit *box = panel->competitionBox();
        box->chooser()->comboBox()->setEditText(QStringLiteral("Cup"));
        box->placeField()->setText(QStringLiteral("Ulm"));
        box->dateField()->setDate(QDate::currentDate().addDays(7));
    }
    panel->outputChoice()->button(choice)->setChecked(true);
    const QStringList sheets = ShownRecords::stored(window.db, QStringLiteral("SELECT ID FROM starter;"));
    QCOMPARE(sheets.size(), 3);
    for (QTreeWidgetItemIterator it(panel->sheetList()->treeWidget()); *it; ++it)
        (*it)->setCheckState(0, Qt::Checked);
    panel->sheetList()->treeWidget()->setCurrentItem(nullptr);
}

// Walks the road with the other program armed to take the file, lets it go,
// and checks that one error box said the database is busy.
void TestHeldOutput::walkHeld(Scene &scene, const std::function<void()> &walk, int *firstBox)
{
    *firstBox = scene.dialogs.count();
    walk();
    QVERIFY(scene.dialogs.held);
    scene.other.release();
    const QStringList told = criticalTexts(scene.dialogs, *firstBox);
    QVERIFY2(told.size() == 1, qPrintable(allTexts(scene.dialogs, *firstBox).join('\n')));
    QVERIFY2(told.first().contains(BusyAdvice), qPrintable(told.first()));
}

void TestHeldOutput::outputWritesNothingUnread_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("heldAt");
    QTest::addColumn<QString>("file");

    QTest::newRow("export XML, at the competition question")
        << int(Export) << int(FormatXml) << 1 << int(AtQuestion) << "meldung.xml";
    QTest::newRow("export XML, at the file choice") << int(Export) << int(FormatXml) << 1 << int(AtFileChoice)
                                                   << "meldung.xml";
    QTest::newRow("export XQZ, at the file choice")
        << int(Export) << int(FormatCompressedXml) << 1 << int(AtFileChoice) << "meldung.xqz";
    QTest::newRow("export BDR/Kuras, at the file choice")
        << int(Export) << int(FormatKurasXml) << 1 << int(AtFileChoice) << "kuras.xml";
    QTest::newRow("export PDF, at the file choice") << int(Export) << int(FormatPdf) << 1 << int(AtFileChoice)
                                                   << "meldung.pdf";
    QTest::newRow("e-mail entry, at the competition question")
        << int(Mail) << int(FormatXml) << 1 << int(AtQuestion) << "mail.xml";
    QTest::newRow("e-mail entry, at the file choice") << int(Mail) << int(FormatXml) << 1 << int(AtFileChoice)
                                                     << "mail.xml";
    QTest::newRow("print sheets to PDF, at the printer choice")
        << int(Print) << 0 << 1 << int(AtFileChoice) << "print.pdf";
    QTest::newRow("print entry form to PDF, at the printer choice")
        << int(Print) << 0 << 4 << int(AtFileChoice) << "form.pdf";
    QTest::newRow("preview") << int(Preview) << 0 << 1 << int(AtStart) << QString();
}

void TestHeldOutput::outputWritesNothingUnread()
{
    QFETCH(int, road);
    QFETCH(int, format);
    QFETCH(int, choice);
    QFETCH(int, heldAt);
    QFETCH(QString, file);

    Scene scene;
    fillPanel(scene, heldAt != AtQuestion, choice);
    if (QTest::currentTestFailed())
        return;
    Answers &dialogs = scene.dialogs;
    DalvoMainWindow *panel = scene.panel;

    const QString path = file.isEmpty() ? QString() : m_folders.home().path(file);
    dialogs.file = path;
    dialogs.format = format;
    HeldPrinterChoice printer(path, dialogs);
    UrlRecorder mails;
    PreviewCounter previews;
    const auto walk = [&] {
        if (heldAt == AtQuestion)
            dialogs.enqueue(QMessageBox::Yes);
        switch (road) {
        case Export: panel->slotExport(); break;
        case Mail: panel->slotEmail(); break;
        case Print: panel->printAll(); break;
        default: panel->previewAll(); break;
        }
        QTest::qWait(100);
    };

    // The file free: the road puts out what it should.
    int firstBox = dialogs.count();
    walk();
    QVERIFY2(criticalTexts(dialogs, firstBox).isEmpty(), qPrintable(criticalTexts(dialogs, firstBox).join('\n')));
    const QByteArray written = path.isEmpty() ? QByteArray() : fileHash(path);
    if (!path.isEmpty())
        QVERIFY(!written.isEmpty());
    QCOMPARE(mails.opened.size(), road == Mail ? 1 : 0);
    QCOMPARE(previews.opened, road == Preview ? 1 : 0);

    // Held at the moment the road reads.
    switch (heldAt) {
    case AtQuestion: dialogs.holdAtText = IncompleteCompetition; break;
    case AtFileChoice:
        dialogs.holdAtFile = road == Export || road == Mail;
        printer.holdAtFile = road == Print;
        break;
    default: dialogs.holdNow(); break;
    }
    walkHeld(scene, walk, &firstBox);
    if (QTest::currentTestFailed())
        return;
    for (const QString &text : allTexts(dialogs, firstBox)) {
        QVERIFY2(!text.contains(QStringLiteral("Kein Skarol")) && !text.contains(QStringLiteral("meldenden Vereins"))
                     && !text.contains(QStringLiteral("email-Programm")),
                 qPrintable(text));
    }
    if (!path.isEmpty())
        QCOMPARE(fileHash(path), written);
    QCOMPARE(mails.opened.size(), road == Mail ? 1 : 0);
    QCOMPARE(previews.opened, road == Preview ? 1 : 0);
}

void TestHeldOutput::previewWritesNothingUnread_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");

    QTest::newRow("panel's preview, PDF") << int(PanelPreview) << "pdf" << "preview.pdf";
    QTest::newRow("panel's preview, picture") << int(PanelPreview) << "picture" << "preview.png";
    QTest::newRow("panel's preview, printer") << int(PanelPreview) << "print" << "printed.pdf";
    QTest::newRow("sheet editor's preview, PDF") << int(SheetPreview) << "pdf" << "sheet.pdf";
    QTest::newRow("sheet editor's preview, picture") << int(SheetPreview) << "picture" << "sheet.png";
    QTest::newRow("sheet editor's Print button") << int(SheetPrintButton) << QString() << "sheet-printed.pdf";
}

// The preview opened while the file is free shows its pages; then another
// program takes the file, and the preview's output (or the editor's own
// Print button) reads the riders again. The second walk writes nothing
// (the first file stays as it was) and says in one box that nothing was
// printed and why.
void TestHeldOutput::previewWritesNothingUnread()
{
    QFETCH(int, source);
    QFETCH(QString, action);
    QFETCH(QString, file);

    Scene scene;
    fillPanel(scene, true, 1);
    if (QTest::currentTestFailed())
        return;
    Answers &dialogs = scene.dialogs;
    DalvoMainWindow *panel = scene.panel;
    Window &window = scene.window;
    ACSheetEdit *editor = nullptr;
    if (source != PanelPreview) {
        const QStringList sheets = ShownRecords::stored(window.db, QStringLiteral("SELECT ID FROM starter;"));
        const int id = sheets.first().toInt();
        panel->tabWidget()->setCurrentWidget(panel->sheetList());
        QVERIFY(ShownRecords::selectRow(panel->sheetList(), id));
        panel->openSelected();
        editor = qobject_cast<ACSheetEdit *>(DalvoDialog::findOpenEditor("ACSheetEdit", id));
        QVERIFY(editor);
    }

    const QString path = m_folders.home().path(file);
    dialogs.file = path;
    HeldPrinterChoice printer(path, dialogs);
    PreviewOutput previews(action, dialogs);
    const auto walk = [&] {
        switch (source) {
        case PanelPreview: panel->previewAll(); break;
        case SheetPreview:
            dialogs.enqueueChoice(0);
            editor->preview();
            break;
        default:
            dialogs.enqueueChoice(0);
            editor->print();
            break;
        }
        QTest::qWait(100);
    };

    int firstBox = dialogs.count();
    walk();
    QVERIFY2(criticalTexts(dialogs, firstBox).isEmpty(), qPrintable(criticalTexts(dialogs, firstBox).join('\n')));
    const QByteArray written = fileHash(path);
    QVERIFY(!written.isEmpty());
    if (path.endsWith(QLatin1String(".pdf")))
        QVERIFY2(PdfTools::text(path).contains(QStringLiteral("Anna Adler")), qPrintable(PdfTools::text(path)));
    QCOMPARE(previews.opened, source == SheetPrintButton ? 0 : 1);

    if (source == SheetPrintButton)
        printer.holdAtFile = true;
    else
        previews.holdInPreview = true;
    walkHeld(scene, walk, &firstBox);
    if (QTest::currentTestFailed())
        return;
    const QString told = criticalTexts(dialogs, firstBox).first();
    QVERIFY2(told.startsWith(QStringLiteral("Es wurde nichts gedruckt.")), qPrintable(told));
    QCOMPARE(fileHash(path), written);
    QCOMPARE(QDir(m_folders.home().path()).entryList({QStringLiteral("*.pdf*"), QStringLiteral("*.png*")}),
             QStringList{file});
    QCOMPARE(previews.opened, source == SheetPrintButton ? 0 : 2);
    if (editor)
        editor->close();
}

void TestHeldOutput::rulebookHeldAfterOpen_data()
{
    QTest::addColumn<bool>("recheck");
    QTest::newRow("export in the program's format") << false;
    QTest::newRow("check of all sheets") << true;
}

// Another program (a process of its own) holds the rulebook file for 12 s
// from the moment the sheets are exported or checked. The export named an
// empty rulebook version; then the checks found no age class and no figure
// in the waiting rulebook, left every sheet out of the export as faulty
// ("Keine gemeinsame Altersklasse") and opened them all as faulty in the
// check. What the rulebook holds was read when it was opened: the export
// writes all three sheets under the rulebook's version, the check finds no
// faulty sheet.
void TestHeldOutput::rulebookHeldAfterOpen()
{
    QFETCH(bool, recheck);
    Scene scene;
    fillPanel(scene, true, 1);
    if (QTest::currentTestFailed())
        return;
    ReglementDB &rules = scene.window.reglement;
    // A copy of its own, so that the hold keeps no other test from the
    // program's rulebook; opening it again leaves nothing read before.
    const QString rulebook = m_folders.home().path(QStringLiteral("Reglement.ldb"));
    QVERIFY(QFile::copy(rules.fileName(), rulebook));
    QVERIFY(rules.open(rulebook));
    const QString version = rules.ruleVersion();
    QVERIFY(!version.isEmpty());
    const QString path = m_folders.home().path(QStringLiteral("meldung.xml"));
    scene.dialogs.file = path;
    scene.dialogs.format = FormatXml;

    HeldDatabaseFixture::TimedHold hold;
    QVERIFY(hold.start(rulebook, 12000));
    const int firstBox = scene.dialogs.count();
    if (recheck)
        scene.window.checkAllStarter();
    else
        scene.panel->slotExport();
    QVERIFY(hold.finish());

    const QStringList texts = allTexts(scene.dialogs, firstBox);
    QVERIFY2(criticalTexts(scene.dialogs, firstBox).isEmpty(), qPrintable(texts.join('\n')));
    if (recheck) {
        QVERIFY2(texts.join('\n').contains(QStringLiteral("&nbsp;&nbsp; 0 fehlerhafte Skarol")),
                 qPrintable(texts.join('\n')));
        return;
    }
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(written.readAll());
    const QRegularExpression named(QStringLiteral("<Reglement>([^<]*)</Reglement>"));
    const QRegularExpressionMatch match = named.match(xml);
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1), version);
    for (const QString &rider : {QStringLiteral("Anna Adler"), QStringLiteral("Berta Adler"), QStringLiteral("Clara Adler")})
        QVERIFY2(xml.contains(rider), qPrintable(rider));
}

QTEST_MAIN(TestHeldOutput)
#include "TestHeldOutput.moc"
