// The score-sheet editor on the test rulebook: a new sheet, the opener's
// raise and copy, the best-performance field, figures dropped in, the check
// report and saving with its questions, discipline, gender and multi-club
// derivation, changes made elsewhere, and the two printed forms.

#include "editors/ACSheetEdit.h"
#include "EditorFixture.h"
#include "PdfTools.h"
#include "widgets/ACAthleteSelectionTable.h"
#include "widgets/ACFigureSelectionTable.h"
#include "widgets/DisziplinArtSelector.h"
#include "widgets/EditorHooks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QtTest>

using TestSupport::ScriptedDialogs;

// Each test works on fresh databases with real editor windows, whose fields are found by object
// name. Editors have to be opened through open(), which notes them, so that cleanup() can delete
// them before the databases they use.
class TestACSheetEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newSheet();
    void openerRaisesAndCopies();
    void bestPoints_data();
    void bestPoints();
    void droppedFigure();
    void checkReport_data();
    void checkReport();
    void renameStoresSecondSheet();
    void firstSaveGivesId();
    void disciplineChangeCancelled();
    void multiClubBox();
    void genderFromAthletes_data();
    void genderFromAthletes();
    void changedElsewhere();
    void removedElsewhere();
    void athleteRemovedElsewhere();
    void printedForms_data();
    void printedForms();
    void screenshot();

private:
    // An id of 0 opens a new sheet.
    ACSheetEdit *open(int id, bool copy = false, bool handwertung = false);
    template <class T>
    T *child(ACSheetEdit *editor, const char *name) { return editor->findChild<T *>(QLatin1String(name)); }
    int storedSheets();

    std::unique_ptr<EditorFixture::SheetDatabases> m_data;
    // The same editor can be noted twice, because the opener returns a window that is already
    // open. Each QPointer turns null when its editor is deleted, so the second entry, or an editor
    // that deleted itself, does no harm.
    QList<QPointer<ACSheetEdit>> m_editors;
};

// Runs before each test and each data row. If it fails, QtTest skips that test, so no test starts
// with incomplete databases.
void TestACSheetEdit::init()
{
    m_data.reset(new EditorFixture::SheetDatabases);
    QVERIFY(m_data->ok);
}

void TestACSheetEdit::cleanup()
{
    // The editors go first, since they hold pointers to the database and rulebook inside m_data.
    for (const QPointer<ACSheetEdit> &editor : qAsConst(m_editors))
        delete editor.data();
    m_editors.clear();
    m_data.reset();
}

ACSheetEdit *TestACSheetEdit::open(int id, bool copy, bool handwertung)
{
    ACSheetEdit *editor = openSheetEditor(&m_data->db, &m_data->rules, id, copy, handwertung);
    m_editors << editor;
    return editor;
}

// Returns -1 if reading fails, which no expected count can match.
int TestACSheetEdit::storedSheets()
{
    DalvoDBList<ACCompetitorData> list;
    if (!m_data->db.getACCompetitors(list, nullptr, 0))
        return -1;
    return list.size();
}

void TestACSheetEdit::newSheet()
{
    ScriptedDialogs dialogs;
    ACSheetEdit *editor = open(0);
    QCOMPARE(editor->id(), 0);
    QCOMPARE(child<DisziplinArtSelector>(editor, "disciplineSelector")->diszi(), 1);
    QCOMPARE(editor->editedData().getDisci(), 1);
    QCOMPARE(child<QLabel>(editor, "pointsLabel")->text(), QStringLiteral("0,00"));
    QVERIFY(child<QLineEdit>(editor, "nameEdit")->text().isEmpty());
    // A new sheet counts as modified from the start, so closing it asks even though nothing was
    // typed.
    QVERIFY(editor->isModified());
    QCOMPARE(dialogs.count(), 0);

    // Abort refuses the close: close() returns false and the window stays open until cleanup().
    dialogs.enqueue(QMessageBox::Abort);
    QVERIFY(!editor->close());
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Die Daten wurden bearbeitet")));
}

void TestACSheetEdit::openerRaisesAndCopies()
{
    const int id = m_data->addSheet(QStringLiteral("Vor11 Nach11"), 1, {11});
    ACSheetEdit *first = open(id);
    QCOMPARE(first->id(), id);
    // A second request for the same sheet returns the open window instead of a new one.
    QCOMPARE(open(id), first);

    ACSheetEdit *copy = open(id, true);
    QVERIFY(copy != first);
    // The copy has no stored record yet, hence id 0 and the prefix "Kopie " in its name, which
    // keeps it apart from the original.
    QCOMPARE(copy->id(), 0);
    QCOMPARE(copy->windowTitle(), first->windowTitle());
    QCOMPARE(copy->editedData().name, QStringLiteral("Kopie Vor11 Nach11"));
    QCOMPARE(child<QLineEdit>(copy, "nameEdit")->text(), QStringLiteral("Kopie Vor11 Nach11"));
    // The copy must not be mistaken for the window of the stored sheet.
    QCOMPARE(open(id), first);
}

// The value is stored in hundredths, so "123,45" becomes 12345. The text in the field stays as
// typed unless the limit is passed.
void TestACSheetEdit::bestPoints_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("messages");

    QTest::newRow("comma") << "123,45" << "123,45" << 12345 << 0;
    // A point is accepted beside the decimal comma: 12.5 is stored as 1250.
    QTest::newRow("point") << "12.5" << "12.5" << 1250 << 0;
    // The fourth digit before the comma is ignored without a message, which leaves 123 and thus
    // 12300.
    QTest::newRow("fourth digit refused") << "1234" << "123" << 12300 << 0;
    // 655,35 is 65535 hundredths, the largest value that 16 bits can hold.
    QTest::newRow("largest stored value") << "655,35" << "655,35" << 65535 << 0;
    // The record holds 16 bits: more is refused with a message, never wrapped.
    QTest::newRow("beyond the stored value") << "655,36" << "655,30" << 65530 << 1;
    // The third 9 would make 999,00, which is above 655,35. The field goes back to the 99 accepted
    // before it, shown as 99,00 and stored as 9900.
    QTest::newRow("999,99") << "999" << "99,00" << 9900 << 1;
}

void TestACSheetEdit::bestPoints()
{
    QFETCH(QString, typed);
    ScriptedDialogs dialogs;
    ACSheetEdit *editor = open(0);
    auto *edit = child<QLineEdit>(editor, "bestEdit");
    // The keys are sent one by one, so each intermediate text passes through the field's check, as
    // it does when a user types.
    QTest::keyClicks(edit, typed);
    QTEST(edit->text(), "shown");
    QTEST(int(editor->editedData().team.pbBest), "stored");
    QTEST(dialogs.count(), "messages");
    // A refusal has to name the limit, so that the user knows which values are possible.
    if (dialogs.count())
        QVERIFY(dialogs.lastText().contains(QStringLiteral("655,35")));
}

// Plays a drag and drop by hand: the figure's number travels as plain text, and the drop must
// update the sheet data, the points and the checksum together.
void TestACSheetEdit::droppedFigure()
{
    const int id = m_data->addSheet(QStringLiteral("Vor11 Nach11"), 1, {11}, QStringLiteral("1102a"));
    ACSheetEdit *editor = open(id);
    auto *table = child<ACFigureSelectionTable>(editor, "figureTable");
    auto *checksum = child<QLabel>(editor, "checksumLabel");
    const QString before = checksum->text();
    QCOMPARE(child<QLabel>(editor, "pointsLabel")->text(), QStringLiteral("2,00"));

    QMimeData mime;
    mime.setText(QStringLiteral("1105a"));
    // The row has to be visible, because the drop position is taken from its rectangle in the
    // viewport; the check below confirms that it is.
    table->scrollToTop();
    // Rows count from 0, so row 1 is the free position after 1102a.
    const QPoint at = table->visualRect(table->model()->index(1, 0)).center();
    QVERIFY2(table->viewport()->rect().contains(at), qPrintable(QStringLiteral("%1 %2").arg(at.y()).arg(table->viewport()->height())));
    // The application hands a drop to the widget that accepted the drag's entry.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Item views receive drag events through their viewport, not through the table widget itself.
    // The drop below is sent the same way.
    QCoreApplication::sendEvent(table->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table->viewport(), &drop);

    QVERIFY(drop.isAccepted());
    QCOMPARE(editor->editedData().figure(1).text(), QStringLiteral("1105a"));
    QVERIFY(checksum->text() != before);
    // The label shows the checksum as eight hexadecimal digits in upper case, padded with zeros.
    QCOMPARE(checksum->text(), QString::asprintf("%08X", editor->editedData().figures.checksum()));
    // The points rise from 2,00 to 4,30, so the dropped figure adds 2,30. The record holds the sum
    // in hundredths, 430.
    QCOMPARE(child<QLabel>(editor, "pointsLabel")->text(), QStringLiteral("4,30"));
    QCOMPARE(editor->editedData().given, 430);
    QVERIFY(editor->isModified());
}

// The six states follow the order of the titles in checkReport(). The last column is the two-digit
// number of the check that must list lines of its own, counted from 00; empty means that no check
// fails and the sheet can be saved.
void TestACSheetEdit::checkReport_data()
{
    QTest::addColumn<QString>("figures");
    QTest::addColumn<bool>("handScoring");
    QTest::addColumn<QList<int>>("athletes");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("lines");

    const QString ok = QStringLiteral("<font color=\"#00FF00\"><b>OK</b></font>");
    const QString error = QStringLiteral("<font color=\"#FF0000\"><b>FEHLER</b></font>");
    const QString untested = QStringLiteral("<b>nicht getestet</b>");
    // The same figure twice fails the third check, whose number is 02.
    QTest::newRow("group twice") << "1105a 1105a" << false << QList<int>{11}
                                 << QStringList{ok, ok, error, ok, ok, ok} << "02";
    // With hand scoring the last four checks are not run. Untested is not an error, so the save
    // succeeds.
    QTest::newRow("hand scoring") << "" << true << QList<int>{11}
                                  << QStringList{ok, ok, untested, untested, untested, untested} << "";
    // Without athletes the first check fails, number 00, while the others still run and pass.
    QTest::newRow("no athletes") << "1102a" << false << QList<int>{} << QStringList{error, ok, ok, ok, ok, ok}
                                 << "00";
}

// The report of a refused save: the critical box first, then every check
// with its state and only its own lines.
void TestACSheetEdit::checkReport()
{
    QFETCH(QString, figures);
    QFETCH(bool, handScoring);
    QFETCH(QList<int>, athletes);
    QFETCH(QStringList, states);
    QFETCH(QString, lines);

    const int id = m_data->addSheet(QStringLiteral("Bogen"), 1, athletes, figures);
    ACSheetEdit *editor = open(id, false, handScoring);
    QCOMPARE(editor->isHandScoring(), handScoring);
    // An editor for hand scoring has no figure table at all, so code that looks it up gets null.
    QCOMPARE(child<ACFigureSelectionTable>(editor, "figureTable") == nullptr, handScoring);

    ScriptedDialogs dialogs;
    const bool saved = editor->save();
    QCOMPARE(saved, lines.isEmpty());
    // A refused save shows the report by itself after the critical box. A successful save shows
    // none, so the test asks for it.
    if (saved) {
        editor->test();
    } else {
        QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
        QVERIFY(dialogs.requests.first().text.contains(QStringLiteral("weil der Skarol Fehler enthält")));
    }
    QCOMPARE(dialogs.lastTitle(), QStringLiteral("Testergebnis"));
    const QString report = dialogs.lastText();
    const QStringList titles{"Sportler", "Jahrgang", "Übungen", "Übergänge", "Standdrehungen", "Einzeln"};
    // Cuts the report into one piece per check, from its own heading to the next one, or to the
    // end of the body for the last check. A state or line under the wrong heading is noticed this
    // way.
    for (int check = 0; check < 6; ++check) {
        const int start = report.indexOf(QStringLiteral("<br><b>%1</b>").arg(titles.at(check)));
        QVERIFY2(start >= 0, qPrintable(titles.at(check)));
        const int end = check < 5 ? report.indexOf(QStringLiteral("<br><b>%1</b>").arg(titles.at(check + 1)))
                                  : report.indexOf(QStringLiteral("</BODY>"));
        const QString piece = report.mid(start, end - start);
        QVERIFY2(piece.contains(QStringLiteral("  .....  ") + states.at(check)), qPrintable(piece));
        // The index is written with two digits: check 2 becomes "02" and matches the first row.
        const bool ownLines = QString::asprintf("%02d", check) == lines;
        // If no check fails, "xx" is searched for and must not turn up in any piece.
        QCOMPARE(piece.contains(QStringLiteral("<br>%1:").arg(lines.isEmpty() ? "xx" : lines)), ownLines);
    }
}

// A changed name on a stored sheet makes save() ask whether to store a new one. After Yes, the old
// record keeps its name and the editor goes on with the new record and its id.
void TestACSheetEdit::renameStoresSecondSheet()
{
    const int id = m_data->addSheet(QStringLiteral("Vor11 Nach11"), 1, {11}, QStringLiteral("1102a"));
    ACSheetEdit *editor = open(id);
    child<QLineEdit>(editor, "nameEdit")->setText(QStringLiteral("Vor11 Nach11 Kür"));
    ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Yes);
    QVERIFY(editor->save());
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(dialogs.lastText().contains(QStringLiteral("als neuen Bogen speichern?")));
    QCOMPARE(storedSheets(), 2);
    ACCompetitorData first;
    QVERIFY(m_data->db.getACCompetitor(first, id).found());
    QCOMPARE(first.name, QStringLiteral("Vor11 Nach11"));
    QVERIFY(editor->id() > id);
    QCOMPARE(editor->storedData().name, QStringLiteral("Vor11 Nach11 Kür"));
    QVERIFY(!editor->isModified());
}

void TestACSheetEdit::firstSaveGivesId()
{
    ScriptedDialogs dialogs;
    ACSheetEdit *editor = open(0);
    // Choosing an athlete fills the empty name field with the athlete's name, so the sheet can be
    // saved without typing one.
    child<ACAthleteSelectionTable>(editor, "athleteTable")->setValues({11});
    QCOMPARE(child<QLineEdit>(editor, "nameEdit")->text(), QStringLiteral("Vor11 Nach11"));
    child<ACFigureSelectionTable>(editor, "figureTable")->dropFigure(QStringLiteral("1105a"), 0, false);
    // If the save is refused, the text of the last box is printed as the reason.
    QVERIFY2(editor->save(), qPrintable(dialogs.lastText()));
    QCOMPARE(dialogs.count(), 0);
    QVERIFY(editor->id() > 0);
    // After the first save the opener must know this window by its new id; otherwise a second
    // editor would open on the same sheet.
    QCOMPARE(open(editor->id()), editor);
    QVERIFY(!editor->isModified());
}

void TestACSheetEdit::disciplineChangeCancelled()
{
    const int id = m_data->addSheet(QStringLiteral("Eigener Name"), 1, {11}, QStringLiteral("1101a 1102a"));
    ACSheetEdit *editor = open(id);
    ScriptedDialogs dialogs;
    dialogs.enqueue(QMessageBox::Cancel);
    // Changing the selector raises the question at once, because the sheet has figures that the
    // change would remove. The answer therefore has to be queued before.
    child<DisziplinArtSelector>(editor, "disciplineSelector")->setDiszi(2);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Critical);
    QCOMPARE(editor->editedData().getDisci(), 1);
    QCOMPARE(editor->editedData().figure(1).text(), QStringLiteral("1102a"));
    // Cancel keeps the discipline and the figures, and the selector itself has to jump back to 1.
    QCOMPARE(child<DisziplinArtSelector>(editor, "disciplineSelector")->diszi(), 1);
    // The name is emptied and filled again with the default name of the athletes.
    QCOMPARE(editor->editedData().name, QStringLiteral("Vor11 Nach11"));

    // With Ok the same change goes through and empties the figures.
    dialogs.enqueue(QMessageBox::Ok);
    child<DisziplinArtSelector>(editor, "disciplineSelector")->setDiszi(2);
    QCOMPARE(editor->editedData().getDisci(), 2);
    QVERIFY(editor->editedData().figuresEmpty());
}

void TestACSheetEdit::multiClubBox()
{
    const int id = m_data->addSheet(QStringLiteral("Paar"), 2, {11, 12});
    ACSheetEdit *editor = open(id);
    auto *box = child<QCheckBox>(editor, "sgBox");
    auto *athletes = child<ACAthleteSelectionTable>(editor, "athleteTable");
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isChecked());
    // Without the box, the choice is limited to the sheet's own club: persons 11 to 14. With it,
    // all 11 persons of both clubs are offered.
    QCOMPARE(athletes->choiceList().size(), 4);
    box->click();
    QCOMPARE(athletes->choiceList().size(), 11);
    box->click();
    QCOMPARE(athletes->choiceList().size(), 4);

    // Athletes 11 and 21 belong to different clubs, so the box is ticked and locked, and the label
    // joins both club names.
    athletes->setValues({11, 21});
    QVERIFY(!box->isEnabled());
    QVERIFY(box->isChecked());
    QCOMPARE(child<QLabel>(editor, "clubLabel")->text(), QStringLiteral("RSV Alpha / RV Beta"));
}

// Gender 1 is male and 2 is female; 0 leaves the stored sheet without one. In discipline 6 a
// stored gender wins over the athletes, so six women stay male if stored that way. In the pair
// rows the athletes decide, and a mixed pair becomes 1 even when 2 was stored.
void TestACSheetEdit::genderFromAthletes_data()
{
    QTest::addColumn<int>("discipline");
    QTest::addColumn<QList<int>>("athletes");
    QTest::addColumn<int>("storedGender");
    QTest::addColumn<int>("gender");

    QTest::newRow("six women keep male") << 6 << QList<int>{22, 23, 24, 25, 26, 27} << 1 << 1;
    QTest::newRow("six women without gender") << 6 << QList<int>{22, 23, 24, 25, 26, 27} << 0 << 2;
    QTest::newRow("pair of women") << 2 << QList<int>{13, 14} << 1 << 2;
    QTest::newRow("mixed pair counts as male") << 2 << QList<int>{11, 13} << 2 << 1;
}

void TestACSheetEdit::genderFromAthletes()
{
    QFETCH(int, discipline);
    QFETCH(QList<int>, athletes);
    QFETCH(int, storedGender);
    QVERIFY(DalvoProps::setStartgemeinschaft(discipline, true));
    const int id = m_data->addSheet(QStringLiteral("Team"), discipline, athletes, {}, storedGender);
    ACSheetEdit *editor = open(id);
    // Nothing is edited before this check, so the gender is derived while the sheet is being
    // opened.
    QTEST(editor->editedData().getGender(), "gender");
}

// An unsaved edit meets a change of the stored sheet made elsewhere: the
// notice comes first, then the stored sheet is shown; the editor's own save
// shows nothing.
void TestACSheetEdit::changedElsewhere()
{
    const int id = m_data->addSheet(QStringLiteral("Vor11 Nach11"), 1, {11}, QStringLiteral("1102a"));
    ACSheetEdit *editor = open(id);
    ScriptedDialogs dialogs;
    // This unsaved entry is lost: the stored place "Berlin" replaces "Ulm" once the notice has
    // been shown.
    QTest::keyClicks(child<QLineEdit>(editor, "placeEdit"), QStringLiteral("Ulm"));

    ACCompetitorData other;
    QVERIFY(m_data->db.getACCompetitor(other, id).found());
    other.team.pbPlace = QStringLiteral("Berlin");
    other.setFigure(1, QStringLiteral("1105a"));
    // The editor reacts during this call, so the box and the new values can be checked without
    // running an event loop.
    QVERIFY(m_data->db.updateACCompetitor(other));

    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.lastText(), QStringLiteral("Skarol NEU aus der Datenbank übernommen !"));
    QCOMPARE(dialogs.requests.first().icon, QMessageBox::Warning);
    QCOMPARE(child<QLineEdit>(editor, "placeEdit")->text(), QStringLiteral("Berlin"));
    QCOMPARE(editor->editedData().figure(1).text(), QStringLiteral("1105a"));
    QCOMPARE(child<QLabel>(editor, "pointsLabel")->text(), QStringLiteral("4,30"));
    // The sheet still counts as modified after the stored data is taken over, so a save is needed
    // to clear that state.
    QVERIFY(editor->isModified());

    QVERIFY(editor->save());
    // The count stays at 1: the editor must not take its own save for a change made elsewhere.
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(!editor->isModified());
}

// The person is on no stored sheet yet, so it may be deleted while shown.
void TestACSheetEdit::athleteRemovedElsewhere()
{
    ScriptedDialogs dialogs;
    ACSheetEdit *editor = open(0);
    auto *athletes = child<ACAthleteSelectionTable>(editor, "athleteTable");
    athletes->setValues({11});
    QCOMPARE(editor->editedData().team.athletes.value(0), 11);
    QVERIFY(m_data->db.removeSportler(11));
    // The athlete's position falls back to 0, the value for an empty one, and the sheet data
    // follows the table.
    QCOMPARE(athletes->value(0), 0);
    QVERIFY(!editor->editedData().team.athletes.contains(11));
}

void TestACSheetEdit::removedElsewhere()
{
    const int id = m_data->addSheet(QStringLiteral("Vor11 Nach11"), 1, {11}, QStringLiteral("1102a"));
    // The QPointer shows later whether the editor has deleted itself.
    QPointer<ACSheetEdit> editor = open(id);
    ScriptedDialogs dialogs;
    // Save answers the notice of the deletion by storing the shown sheet again. One sheet exists
    // afterwards, and the editor stays open on it.
    dialogs.enqueue(QMessageBox::Save);
    QVERIFY(m_data->db.removeStarter(id));
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Der Datensatz wurde in der Datenbank gelöscht!")));
    QVERIFY(editor);
    QVERIFY(editor->id() > 0);
    QVERIFY(!editor->isModified());
    QCOMPARE(storedSheets(), 1);

    dialogs.enqueue(QMessageBox::Discard);
    // The id is read again from the editor, because the sheet may have been stored under another
    // one.
    QVERIFY(m_data->db.removeStarter(editor->id()));
    // The editor is deleted later through a posted event. Without an event loop that event has to
    // be delivered here before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!editor);
    QCOMPARE(dialogs.count(), 2);
}

void TestACSheetEdit::printedForms_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("landscape");

    QTest::newRow("score sheet") << 0 << false;
    QTest::newRow("training sheet") << 1 << true;
}

void TestACSheetEdit::printedForms()
{
    QFETCH(int, choice);
    QFETCH(bool, landscape);
    const int id = m_data->addSheet(QStringLiteral("Vor11 Nach11"), 1, {11}, QStringLiteral("1101a 1102a"));
    ACSheetEdit *editor = open(id);
    const QString pdf = m_data->dir.path(QStringLiteral("sheet.pdf"));
    EditorHooks &hooks = EditorHooks::instance();
    // The hooks are shared by the whole program, so the earlier function is kept and put back
    // after printing.
    const auto previous = hooks.choosePrinter;
    // Takes the place of the printer dialog and sends the output to a PDF file in the test's
    // folder. The result 1 equals QDialog::Accepted.
    hooks.choosePrinter = [&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return 1;
    };
    ScriptedDialogs dialogs;
    // Answers the question about the form, which has to be queued before print() runs.
    dialogs.enqueueChoice(choice);
    editor->print();
    hooks.choosePrinter = previous;

    QCOMPARE(dialogs.lastText(), QStringLiteral("Welches Formular ?"));
    QCOMPARE(editor->printsTrainingForm(), landscape);
    const QSizeF size = PdfTools::pageSize(pdf);
    QVERIFY(!size.isEmpty());
    // The orientation is read from the finished page: it is landscape if the width is greater than
    // the height.
    QCOMPARE(size.width() > size.height(), landscape);
    const QString text = PdfTools::text(pdf);
    QVERIFY2(text.contains(QStringLiteral("Vor11 Nach11")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("1102a")));

    // The preview asks again and draws in the chosen form.
    const auto previousPreview = hooks.preview;
    QPageLayout::Orientation drawn = QPageLayout::Portrait;
    hooks.preview = [&](DalvoDialog *shown) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_data->dir.path(QStringLiteral("preview.pdf")));
        // The printer starts with the opposite orientation, so the expected one can come only from
        // the preview code.
        printer.setPageOrientation(landscape ? QPageLayout::Portrait : QPageLayout::Landscape);
        QString unread;
        QVERIFY2(shown->printPreview(&printer, &unread), qPrintable(unread));
        // Read after drawing, when the preview has set the page layout for the chosen form.
        drawn = printer.pageLayout().orientation();
    };
    dialogs.enqueueChoice(choice);
    editor->preview();
    hooks.preview = previousPreview;
    QCOMPARE(dialogs.lastText(), QStringLiteral("Welches Formular ?"));
    QCOMPARE(drawn == QPageLayout::Landscape, landscape);
}

// Fills the editor with nine figures, a best performance and a place, and saves a picture for
// viewing. The picture is not compared with anything; the test fails only if saving does.
void TestACSheetEdit::screenshot()
{
    const int id = m_data->addSheet(QStringLiteral("Vor11 Nach11"), 1, {11},
                                    QStringLiteral("1001a 1002a 1012a 1101a 1102a 1105a 1150a 1201a 1301a"));
    ACSheetEdit *editor = open(id);
    child<QLineEdit>(editor, "bestEdit")->setText(QStringLiteral("123,45"));
    child<QLineEdit>(editor, "placeEdit")->setText(QStringLiteral("Ulm"));
    // A fixed window size keeps pictures from different runs comparable.
    editor->resize(1200, 800);
    QVERIFY(EditorFixture::saveArtifact(editor, QStringLiteral("ACSheetEdit.png")));
}

QTEST_MAIN(TestACSheetEdit)
#include "TestACSheetEdit.moc"
