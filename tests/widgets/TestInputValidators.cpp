// The input checks as tables of inputs and their states: UCI IDs, the
// licence warning, nations from old UCI codes, nation codes and e-mail
// addresses, with the red colour of incomplete input.

#include "widgets/EmailEdit.h"
#include "widgets/NationSelector.h"
#include "widgets/UCIValidator.h"
#include "widgets/UciLicence.h"
#include "widgets/Validator.h"
#include "db/Athlete.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QtTest>

// Each check is a pair: a _data slot fills a table, and the slot of the same name runs once per
// row and compares the outcome. The nation and UCI validators are called directly on a line edit
// that is never typed into, so result and colour can be checked apart from key handling.
// typedNationIsUpperCase sends real key events instead, and setNation drives a whole selector. No
// state passes between rows, as each run builds its own objects. The metatype declared here lets
// QValidator::State be a table column.
Q_DECLARE_METATYPE(QValidator::State)

namespace {

// Reads the colour from the palette, so it sees only a colour set there. EmailEdit is coloured
// through its style sheet, which emailInput compares as text instead.
bool isRed(const QWidget &widget)
{
    return widget.palette().color(widget.foregroundRole()) == QColor(Qt::red);
}

} // namespace

// Qt Test runs the private slots as tests and finds a table by its name, the test's name plus
// _data. Renaming one of a pair without the other leaves the test without its rows, and QFETCH
// then fails.
class TestInputValidators : public QObject
{
    Q_OBJECT

private slots:
    void uciInput_data();
    void uciInput();
    void uciIdValidity_data();
    void uciIdValidity();
    void licenceWarning_data();
    void licenceWarning();
    void nationFromCode_data();
    void nationFromCode();
    void nationInput_data();
    void nationInput();
    void typedNationIsUpperCase();
    void setNation_data();
    void setNation();
    void emailInput_data();
    void emailInput();
};

void TestInputValidators::uciInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("state");
    QTest::newRow("eleven digits") << "10012345678" << QValidator::Acceptable;
    QTest::newRow("ten digits") << "1001234567" << QValidator::Intermediate;
    QTest::newRow("digits then a letter") << "100a" << QValidator::Intermediate;
    // Too long is Intermediate, not Invalid: a line edit refuses only Invalid input, so a twelfth
    // digit can still be typed and shows red.
    QTest::newRow("twelve digits") << "100123456789" << QValidator::Intermediate;
    QTest::newRow("leading letter") << "a1001234567" << QValidator::Invalid;
    // An empty field is acceptable input, although an empty UCIId is not a valid ID (see
    // uciIdValidity).
    QTest::newRow("empty") << "" << QValidator::Acceptable;
}

void TestInputValidators::uciInput()
{
    QFETCH(QString, input);
    QFETCH(QValidator::State, state);
    QLineEdit edit;
    UCIValidator validator(&edit);
    int pos = 3;
    QCOMPARE(validator.validate(input, pos), state);
    // The position goes in by reference and must come back unchanged, whatever the state. The 3 is
    // just a value that would show a change.
    QCOMPARE(pos, 3);
    QCOMPARE(isRed(edit), state != QValidator::Acceptable);
}

void TestInputValidators::uciIdValidity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<bool>("valid");
    QTest::newRow("eleven digits") << "10012345678" << "10012345678" << true;
    QTest::newRow("groups with blanks") << " 100 1234\t5678 " << "10012345678" << true;
    QTest::newRow("ten digits") << "100 1234 567" << "1001234567" << false;
    QTest::newRow("empty") << "" << "" << false;
}

void TestInputValidators::uciIdValidity()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QFETCH(bool, valid);
    QVERIFY(!UCIId().isValid());
    // The constructor leaves blanks in: " 100 1234\t5678 " differs from its cleaned form, so it
    // must be invalid here, and becomes valid only after removeBlanks below.
    QCOMPARE(UCIId(typed).isValid(), typed == cleaned && valid);
    UCIId id;
    id.removeBlanks(typed);
    QCOMPARE(QString(id), cleaned);
    QCOMPARE(id.isValid(), valid);
}

void TestInputValidators::licenceWarning_data()
{
    QTest::addColumn<QString>("uci");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("valid");
    // The number of message boxes expected. Silence suppresses the box only: "123" is reported as
    // invalid in both rows.
    QTest::addColumn<int>("boxes");
    QTest::newRow("valid, not silent") << "10012345678" << false << true << 0;
    QTest::newRow("invalid, silent") << "123" << true << false << 0;
    QTest::newRow("invalid, not silent") << "123" << false << false << 1;
}

void TestInputValidators::licenceWarning()
{
    QFETCH(QString, uci);
    QFETCH(bool, silent);
    QFETCH(bool, valid);
    QFETCH(int, boxes);
    TestSupport::ScriptedDialogs dialogs;
    Athlete athlete;
    athlete.setVorname(QStringLiteral("Anna"));
    athlete.setNachname(QStringLiteral("Muster"));
    athlete.uciId = uci;
    QCOMPARE(checkUciLicence(athlete, silent), valid);
    QCOMPARE(dialogs.count(), boxes);
    // Only the row that expects a box gets here; without one there is no last request to look at.
    if (dialogs.count()) {
        QCOMPARE(dialogs.lastTitle(), QStringLiteral("UCI-Licence"));
        QVERIFY(dialogs.lastText().contains(QStringLiteral("<b>%1</b>").arg(athlete.displayName())));
        QCOMPARE(dialogs.requests.last().icon, QMessageBox::Warning);
    }
}

void TestInputValidators::nationFromCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("nation");
    QTest::newRow("old UCI code") << "GER19990101" << "GER";
    QTest::newRow("seven digits") << "GER1999010" << QString();
    QTest::newRow("lower case") << "ger19990101" << QString();
    QTest::newRow("new UCI id") << "10012345678" << QString();
}

void TestInputValidators::nationFromCode()
{
    QFETCH(QString, code);
    QFETCH(QString, nation);
    const QString result = nationFromUciCode(code);
    QCOMPARE(result, nation);
    // QCOMPARE takes a null and an empty QString as equal, so this separate check is what holds
    // the function to a null result when there is no nation.
    QCOMPARE(result.isNull(), nation.isNull());
}

void TestInputValidators::nationInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QValidator::State>("state");
    QTest::newRow("lower case code") << "ger" << "GER" << QValidator::Acceptable;
    QTest::newRow("two letters") << "GE" << "GE" << QValidator::Intermediate;
    QTest::newRow("digit") << "1" << "1" << QValidator::Invalid;
    QTest::newRow("four letters") << "GERM" << "GERM" << QValidator::Invalid;
}

void TestInputValidators::nationInput()
{
    QFETCH(QString, input);
    QFETCH(QValidator::State, state);
    QFETCH(QString, shown);
    QLineEdit edit;
    Validator validator(&edit);
    int pos = input.size();
    QCOMPARE(validator.validate(input, pos), state);
    // validate() may rewrite its input through the reference: "ger" goes in and must come back as
    // "GER".
    QCOMPARE(input, shown);
    QCOMPARE(isRed(edit), state != QValidator::Acceptable);
}

void TestInputValidators::typedNationIsUpperCase()
{
    NationSelector selector(nullptr, "ARM");
    QLineEdit *edit = selector.lineEdit();
    edit->clear();
    // Typed key by key: g, e and r arrive as "GER", while the 1 and the m leave no trace. The
    // backspace below leaves "GE", which is incomplete and therefore red.
    QTest::keyClicks(edit, QStringLiteral("g1erm"));
    QCOMPARE(edit->text(), QStringLiteral("GER"));
    QVERIFY(!isRed(*edit));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(isRed(*edit));
}

void TestInputValidators::setNation_data()
{
    QTest::addColumn<QByteArray>("code");
    // Zero is a real position; the negative values are marks that setNation resolves: -2 for
    // wherever the code stands in the list, -3 for the position selected before the call.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("built in") << QByteArray("GER") << -2 << "GER";
    // A code missing from the list is shown in the first item, so the index is 0 and that item's
    // text changes.
    QTest::newRow("not built in") << QByteArray("XYZ") << 0 << "XYZ";
    QTest::newRow("null") << QByteArray() << -3 << "AUT";
}

void TestInputValidators::setNation()
{
    QFETCH(QByteArray, code);
    QFETCH(int, index);
    QFETCH(QString, shown);
    NationSelector selector(nullptr, QStringLiteral("AUT"));
    const int before = selector.currentIndex();
    // Collected before setNation is called, because an unknown code changes the text of the first
    // item.
    QStringList codes;
    for (int i = 0; i < selector.count(); ++i)
        codes << selector.itemText(i);
    QCOMPARE(codes.size(), 36);
    QCOMPARE(codes.first(), QStringLiteral("ARM"));
    // constData() of a null QByteArray points to an empty string, so the null pointer has to be
    // passed explicitly. It must leave the selection at "AUT".
    selector.setNation(code.isNull() ? nullptr : code.constData());
    const int expected = index == -2 ? codes.indexOf(shown) : index == -3 ? before : index;
    QCOMPARE(selector.currentIndex(), expected);
    QCOMPARE(selector.currentText(), shown);
    // The first item shows its own code again once a built-in one is chosen.
    selector.setNation("ARM");
    QCOMPARE(selector.currentIndex(), 0);
    QCOMPARE(selector.currentText(), QStringLiteral("ARM"));
}

void TestInputValidators::emailInput_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QValidator::State>("state");
    QTest::newRow("two letters") << "anna@verein.de" << QValidator::Acceptable;
    QTest::newRow("four letters") << "anna.muster@mail.info" << QValidator::Acceptable;
    QTest::newRow("one letter") << "anna@verein.d" << QValidator::Intermediate;
    // Every top-level domain is an ending an address may have.
    QTest::newRow("five letters") << "anna@verein.abcde" << QValidator::Acceptable;
    QTest::newRow("online") << "info@rsv-alpha.online" << QValidator::Acceptable;
    QTest::newRow("berlin") << "anna@kunstrad.berlin" << QValidator::Acceptable;
    QTest::newRow("example") << "anna@verein.example" << QValidator::Acceptable;
    QTest::newRow("long ending") << "anna@verein.international" << QValidator::Acceptable;
    QTest::newRow("domain with umlaut") << QString::fromUtf8("anna@radsport-m\u00fcnchen.de") << QValidator::Acceptable;
    QTest::newRow("ending in Cyrillic") << QString::fromUtf8("anna@\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444")
                                       << QValidator::Acceptable;
    QTest::newRow("ending in ASCII form") << "anna@xn--e1afmkfd.xn--p1ai" << QValidator::Acceptable;
    // A digit keeps an ordinary ending incomplete, while the xn-- ending above is accepted with
    // its 1.
    QTest::newRow("digit in the ending") << "anna@verein.d3" << QValidator::Intermediate;
    QTest::newRow("nothing after the point") << "anna@verein." << QValidator::Intermediate;
    QTest::newRow("no at sign") << "anna.verein.de" << QValidator::Intermediate;
    QTest::newRow("blank") << "anna @verein.de" << QValidator::Invalid;
}

void TestInputValidators::emailInput()
{
    QFETCH(QString, address);
    QFETCH(QValidator::State, state);
    EmailEdit edit;
    // A new field has no style sheet; the colour comes only once a text is set.
    QCOMPARE(edit.styleSheet(), QString());
    int pos = address.size();
    // Validated as a copy, since validate() may change its argument and setText below needs the
    // address as the table gives it.
    QString input = address;
    QCOMPARE(edit.validator()->validate(input, pos), state);
    // The colour is checked only for acceptable and incomplete addresses; the row with a blank
    // ends here.
    if (state == QValidator::Invalid)
        return;
    edit.setText(address);
    QCOMPARE(edit.styleSheet(), state == QValidator::Acceptable ? QStringLiteral("QLineEdit { color: black;}")
                                                                : QStringLiteral("QLineEdit { color: red;}"));
}

// The widgets under test need an application object, which this main function creates before
// running the slots.
QTEST_MAIN(TestInputValidators)
#include "TestInputValidators.moc"
