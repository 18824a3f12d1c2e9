/*
 * Exercises the club view, the contact person view and the club selector through their own
 * widgets. A test builds its records first, hands their addresses to the widget under test, then
 * sets text, ticks or clicks and checks the result in the Club, in the database or in recorded
 * signals. The Club outlives the view that writes into it, so it is declared first. Nothing is
 * shared between the tests.
 */
#include "editors/AnsprechpartnerView.h"
#include "editors/DalvoLineEdit.h"
#include "editors/VereinSelector.h"
#include "editors/VereinView.h"
#include "widgets/LogoInput.h"
#include "../widgets/ListFixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestVereinView : public QObject
{
    Q_OBJECT

private slots:
    void singleVereinFollowsTickAndChoice();
    void displayModeStartsWithHomeClub();
    void nameIsStoredSimplified();
    void shownLogoIsNoChange();
    // QtTest pairs this slot by its name with readOnlyClickEmitsFocusedOnce and runs that test
    // once per row; renaming one without the other breaks the pair.
    void readOnlyClickEmitsFocusedOnce_data();
    void readOnlyClickEmitsFocusedOnce();
    void emailColour_data();
    void emailColour();
    void contactNameKeepsTwoFirstNames();
    void longTextShowsItsBeginning();
    void selectorFollowsDatabase();
};

// Follows the signal through four steps: the choice of 7 without the tick sends nothing, the tick
// sends 7, the choice of 9 sends 9, and removing the tick sends 0. The last choice, 11, is silent
// again but still reaches the Club.
void TestVereinView::singleVereinFollowsTickAndChoice()
{
    ListFixture::Databases dbs;
    QVERIFY(dbs.ok);
    MeldeFixture::addClub(dbs.db, 7, QStringLiteral("RSV Alpha"));
    MeldeFixture::addClub(dbs.db, 9, QStringLiteral("RV Beta"));
    MeldeFixture::addClub(dbs.db, 11, QStringLiteral("RC Gamma"));
    Club club;
    VereinView view(nullptr, &dbs.db, &club, true);
    QSignalSpy single(&view, &VereinView::singleVerein);
    view.selector()->setVerein(7);
    QCOMPARE(single.count(), 0);
    view.singleBox()->setChecked(true);
    view.selector()->setVerein(9);
    view.singleBox()->setChecked(false);
    view.selector()->setVerein(11);
    QList<int> sent;
    for (const auto &call : single)
        sent << call.at(0).toInt();
    QCOMPARE(sent, QList<int>({7, 9, 0}));
    QCOMPARE(club.ID, 11);
}

void TestVereinView::displayModeStartsWithHomeClub()
{
    ListFixture::Databases dbs;
    MeldeFixture::addClub(dbs.db, 4, QStringLiteral("Heim"), QStringLiteral("BDR"));
    MeldeFixture::addClub(dbs.db, 5, QStringLiteral("Anderer"));
    // The default club has to be set before the view is built, because the view picks it up in its
    // constructor.
    QVERIFY(DalvoProps::setDefaultClub(4));
    Club club;
    VereinView view(nullptr, &dbs.db, &club, true);
    QCOMPARE(club.ID, 4);
    QCOMPARE(club.Name, QStringLiteral("Heim"));
    const auto fields = view.findChildren<DalvoLineEdit *>();
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.first()->text(), QStringLiteral("BDR"));
    QVERIFY(fields.first()->isReadOnly());
    QVERIFY(fields.first()->hasFrame());
}

void TestVereinView::nameIsStoredSimplified()
{
    ListFixture::Databases dbs;
    Club club;
    VereinView view(nullptr, &dbs.db, &club, false);
    // Relies on the name field being the first line edit among the view's children; another line
    // edit created before it would be tested instead.
    QLineEdit *name = view.findChildren<QLineEdit *>().first();
    name->setText(QStringLiteral(" a  b "));
    QCOMPARE(club.Name, QStringLiteral("a b"));
}

void TestVereinView::shownLogoIsNoChange()
{
    ListFixture::Databases dbs;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    Club club;
    club.logo.setStoredData(jpeg);
    // The copy is taken before the view exists, so the comparison catches a logo written back
    // while it is merely shown. JPEG is lossy: encoding the picture again could give other bytes
    // and make the club look edited.
    const Club before = club;
    VereinView view(nullptr, &dbs.db, &club, false);
    QVERIFY(club == before);
    QVERIFY(!view.findChild<LogoInput *>()->pixmap().isNull());
}

void TestVereinView::readOnlyClickEmitsFocusedOnce_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("expected");
    QTest::newRow("read-only") << true << 1;
    QTest::newRow("editable") << false << 0;
}

void TestVereinView::readOnlyClickEmitsFocusedOnce()
{
    QFETCH(bool, readOnly);
    QFETCH(int, expected);
    Club club;
    AnsprechpartnerView view(nullptr, &club, readOnly);
    QSignalSpy focused(&view, &AnsprechpartnerView::focused);
    QTest::mouseClick(view.strField(), Qt::LeftButton);
    QTest::mouseClick(view.plzField(), Qt::LeftButton);
    // Two fields are clicked, so a read-only view must give exactly 2 signals and an editable one
    // 0; a field that emits twice per click fails too.
    QCOMPARE(focused.count(), 2 * expected);
}

void TestVereinView::emailColour_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("red");
    QTest::newRow("no at sign") << QStringLiteral("vereinexample.de") << true;
    QTest::newRow("valid") << QStringLiteral("info@rsv-alpha.de") << false;
}

void TestVereinView::emailColour()
{
    QFETCH(QString, address);
    QFETCH(bool, red);
    Club club;
    club.contact.setEmail(address);
    AnsprechpartnerView view(nullptr, &club, false);
    QCOMPARE(view.emailField()->styleSheet().contains(QStringLiteral("red")), red);
    // Emptied first because setting a line edit to the text it already has emits no textChanged,
    // and the colour would not be worked out again.
    view.emailField()->setText(QString());
    view.emailField()->setText(address);
    QCOMPARE(view.emailField()->styleSheet().contains(QStringLiteral("red")), red);
    // The colour is only a hint: an address without an at sign is stored just as typed.
    QCOMPARE(club.contact.Email, address);
}

void TestVereinView::contactNameKeepsTwoFirstNames()
{
    Club club;
    club.contact.setVorname(QStringLiteral("Anna Maria"));
    club.contact.setNachname(QStringLiteral("Schmidt"));
    AnsprechpartnerView view(nullptr, &club, false);
    // Opening the view must not rewrite the contact: both first names are still there before
    // anything is typed.
    QCOMPARE(club.contact.Vorname, QStringLiteral("Anna Maria"));
    // The comma divides last name from first name, and the blanks around "Eva" are dropped.
    view.fachwartField()->setText(QStringLiteral("Meier,  Eva "));
    QCOMPARE(club.contact.Nachname, QStringLiteral("Meier"));
    QCOMPARE(club.contact.Vorname, QStringLiteral("Eva"));
}

void TestVereinView::longTextShowsItsBeginning()
{
    Club club;
    club.contact.setStr(QString(200, QLatin1Char('x')) + QStringLiteral(" Ende"));
    AnsprechpartnerView view(nullptr, &club, true);
    // QLineEdit::setText leaves the cursor at the end, which would scroll a text of this length to
    // " Ende"; position 0 keeps the beginning in sight.
    QCOMPARE(view.strField()->cursorPosition(), 0);
}

void TestVereinView::selectorFollowsDatabase()
{
    ListFixture::Databases dbs;
    MeldeFixture::addClub(dbs.db, 3, QStringLiteral("Zeta"));
    VereinSelector selector(nullptr, &dbs.db);
    Club added;
    added.setName(QStringLiteral("Alpha"));
    // Inserted after the selector was built, so the selector has to take up the new club without
    // being made anew.
    const int id = dbs.db.insertVerein(added);
    QVERIFY(id > 0);
    selector.setVerein(id);
    QCOMPARE(selector.selectedVerein().Name, QStringLiteral("Alpha"));
    // No club has this ID: the selector keeps its former choice instead of becoming empty.
    selector.setVerein(4711);
    QCOMPARE(selector.currentId(), id);
    QVERIFY(dbs.db.removeVerein(id));
    QVERIFY(selector.selectedVerein().Name != QStringLiteral("Alpha"));
}

// The class is declared in a .cpp file, so the moc output is included below; without it the
// Q_OBJECT members would be undefined at link time.
QTEST_MAIN(TestVereinView)
#include "TestVereinView.moc"
