// The guard in front of the stream reader measures each token from its first
// character to the end the reader gives it: a terminator inside a quote, a
// comment or a literal, or a byte that is half of a character, does not end
// it early, and a token just within the limit is let through whole. It
// counts attributes, open elements and what entities stand for as the
// stream reader would spend on them.

#include "exchange/XmlTokenGuard.h"

#include <QTextCodec>
#include <QtTest>

// Holds XmlTokenGuard against limits set exactly at a document's need: at the limit take() lets it
// all through, beyond it take() returns false, and tooLong() or refusal() then gives the reason.
// Every document is first read by QXmlStreamReader without an error, so a refusal is never the
// fault of broken XML. Feeding single bytes as well as whole arrays shows that the guard keeps its
// state between calls. The metatype declaration lets Refusal be a column of a test table.
Q_DECLARE_METATYPE(XmlTokenGuard::Refusal)

class TestXmlTokenGuard : public QObject
{
    Q_OBJECT

private slots:
    void measuresEachToken_data();
    void measuresEachToken();
    void countsWhatTheReaderSpends_data();
    void countsWhatTheReaderSpends();
};

void TestXmlTokenGuard::measuresEachToken_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QByteArray>("encoding");  // empty: UTF-8
    QTest::addColumn<int>("entities");         // references to the document's own entities
    // Makes the token under test the longest of its document, so that its length alone decides at
    // the limit.
    const QString fill(100, QLatin1Char('x'));
    const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><r>");
    const QString subset = QStringLiteral("<!DOCTYPE r [<!ENTITY e \"x\">]><r>");
    QTest::newRow("text") << "<r>" << fill << "</r>" << QByteArray() << 0;
    QTest::newRow("comment holding < > and --") << "<r>" << "<!-- <a> - -> " + fill + " -->" << "</r>"
                                                 << QByteArray() << 0;
    QTest::newRow("CDATA holding ]> and ]]") << "<r>" << "<![CDATA[ ]> ]] > " + fill + "]]>" << "</r>"
                                             << QByteArray() << 0;
    QTest::newRow("instruction holding > and ?") << "<r>" << "<?p a>b ? > " + fill + "?>" << "</r>"
                                                 << QByteArray() << 0;
    // Only the last slash and bracket stand outside quotes; c holds a double quote between single
    // ones, which must not open a new quoted value.
    QTest::newRow("tag with > and /> quoted") << "<r>" << "<a b=\"x>y/>\" c='\"' d=\"&lt;\" e='" + fill + "'/>"
                                              << "</r>" << QByteArray() << 0;
    // The start tag has 102 characters and the end tag 103, so it is the end tag that meets the
    // limit.
    QTest::newRow("end tag") << "<r><" + fill + ">" << "</" + fill + ">" << "</r>" << QByteArray() << 0;
    QTest::newRow("DOCTYPE with ]> quoted, in a comment and an instruction")
        << "" << "<!DOCTYPE r [<!ENTITY e \"]>\"><!-- ]> --><?p ]>?><!ATTLIST r a CDATA '>'><!--" + fill + "-->]>"
        << "<r/>" << QByteArray() << 0;
    // Two of the four references name e and are charged extra; the predefined and the numeric one
    // count only as the characters they are written with.
    QTest::newRow("entities of the document") << subset << "a&e;&lt;&#60;&e;" + fill << "</r>" << QByteArray()
                                              << 2;
    QTest::newRow("entity in an attribute") << subset << "<a b='&e;" + fill + "'/>" << "</r>" << QByteArray() << 1;
    QTest::newRow("UTF-16LE without a byte order mark")
        << "<?xml version=\"1.0\"?><r>" << "<!-- <> " + fill + "-->" << "</r>" << QByteArray("UTF-16LE") << 0;
    QTest::newRow("UTF-16 with a byte order mark") << "<r>" << "<!-- <> " + fill + "-->" << "</r>"
                                                   << QByteArray("UTF-16") << 0;
    QTest::newRow("UTF-32BE without a byte order mark") << "<r>" << "<![CDATA[" + fill + "]]>" << "</r>"
                                                         << QByteArray("UTF-32BE") << 0;
    // The umlauts take one byte each here and two in UTF-8; the limit is in characters, so the
    // encoding must not change the measure.
    QTest::newRow("ISO-8859-1 declared") << declared.arg(QStringLiteral("ISO-8859-1"))
                                         << QString::fromUtf8("<!-- äöü ") + fill + "-->" << "</r>"
                                         << QByteArray("ISO-8859-1") << 0;
    // In Shift_JIS "ゾ" is 0x83 0x5D: its second byte is "]".
    QTest::newRow("Shift_JIS declared, ]]> split by a character")
        << declared.arg(QStringLiteral("Shift_JIS")) << QString::fromUtf8("<![CDATA[ゾ]>") + fill + "]]>" << "</r>"
        << QByteArray("Shift_JIS") << 0;
}

void TestXmlTokenGuard::measuresEachToken()
{
    QFETCH(QString, before);
    QFETCH(QString, token);
    QFETCH(QString, after);
    QFETCH(QByteArray, encoding);
    QFETCH(int, entities);
    const QString text = before + token + after;
    const QByteArray bytes = encoding.isEmpty() ? text.toUtf8() : QTextCodec::codecForName(encoding)->fromUnicode(text);
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    // The token as written plus the charge for references to the document's own entities: two of
    // them give token.size() + 2 * EntityLength.
    const qint64 length = token.size() + qint64(entities) * XmlTokenGuard::EntityLength;
    XmlTokenGuard within(length);
    // One byte at a time cuts through every character of more than one byte and through the
    // terminators, so the guard has to wait for the rest.
    for (int i = 0; i < bytes.size(); ++i)
        QVERIFY2(within.take(bytes.constData() + i, 1), qPrintable(QString::number(i)));
    // One character less is enough for a refusal, which shows that the measure is exact and not
    // merely large enough.
    XmlTokenGuard beyond(length - 1);
    QVERIFY(!beyond.take(bytes));
    QVERIFY(beyond.tooLong());
}

void TestXmlTokenGuard::countsWhatTheReaderSpends_data()
{
    using Refusal = XmlTokenGuard::Refusal;
    QTest::addColumn<QByteArray>("within");
    QTest::addColumn<QByteArray>("beyond");
    QTest::addColumn<Refusal>("refusal");
    // Limits of the table: three attributes, three levels, 64 characters of
    // entities (16 a reference).
    QTest::newRow("attributes of one tag, > and / quoted")
        << QByteArray("<r a='>' b=\"/>\" c=''/>") << QByteArray("<r a='>' b=\"/>\" c='' d=''/>")
        << Refusal::TooManyAttributes;
    // Six attributes in all, but three on each tag, so the count starts anew with every tag.
    QTest::newRow("attributes counted per tag") << QByteArray("<r a='' b='' c=''><s a='' b='' c=''/></r>")
                                                << QByteArray("<r a='' b='' c='' d=''></r>")
                                                << Refusal::TooManyAttributes;
    // Three defaults pass: a, c and d. #IMPLIED gives no default, and the list inside the comment
    // is none. With #FIXED 'y' b becomes the fourth.
    QTest::newRow("attribute defaults of the DOCTYPE, all lists together")
        << QByteArray("<!DOCTYPE r [<!ATTLIST r a CDATA 'x' b CDATA #IMPLIED><!ATTLIST s c CDATA '>' "
                      "d (u|v) 'u'><!ENTITY e 'x'><!-- <!ATTLIST r e CDATA 'x'> -->]><r/>")
        << QByteArray("<!DOCTYPE r [<!ATTLIST r a CDATA 'x' b CDATA #FIXED 'y'><!ATTLIST s c CDATA '>' "
                      "d (u|v) 'u'>]><r/>")
        << Refusal::TooManyAttributes;
    // r, s and t make three levels. A quoted slash does not make a tag empty, and u is refused
    // only where it is opened as a fourth level, not in its empty form.
    QTest::newRow("open elements; empty ones and ended ones open none")
        << QByteArray("<r><s><t/><t a='/'></t><t/></s><s><t>x</t></s></r>")
        << QByteArray("<r><s><t/><t><u/><u></u></t></s></r>")
        << Refusal::TooDeep;
    QTest::newRow("an end tag closes a level") << QByteArray("<r><s><t></t></s><s><t></t></s></r>")
                                               << QByteArray("<r><s><t><u></u></t></s></r>") << Refusal::TooDeep;
    // A closing bracket is still text, an element is not. f is external but never referred to, so
    // its declaration alone is let through.
    QTest::newRow("an entity standing for markup")
        << QByteArray("<!DOCTYPE r [<!ENTITY e 'a > b'><!ENTITY f SYSTEM 'f.xml'>]><r>&e;</r>")
        << QByteArray("<!DOCTYPE r [<!ENTITY e '<s/>'>]><r>&e;</r>") << Refusal::EntityNotText;
    // Number 60 is the opening bracket, so this entity could bring in markup once replaced, while
    // a plain apostrophe passes.
    QTest::newRow("an entity holding a character reference")
        << QByteArray("<!DOCTYPE r [<!ENTITY e \"it's\">]><r>&e;</r>")
        << QByteArray("<!DOCTYPE r [<!ENTITY e '&#60;s/>'>]><r>&e;</r>") << Refusal::EntityNotText;
    // Four references to e at 16 each make exactly 64, the one in the attribute included; the
    // fifth would make 80.
    QTest::newRow("references to entities of the document, all together")
        << QByteArray("<!DOCTYPE r [<!ENTITY e 'x'>]><r a='&e;'>&e;&lt;<s/>&e;&#60;&e;</r>")
        << QByteArray("<!DOCTYPE r [<!ENTITY e 'x'>]><r a='&e;'>&e;<s/>&e;&e;<s/>&e;</r>")
        << Refusal::EntitiesTooLong;
}

// The document within the limits goes through in pieces of any size; one
// more attribute, level or reference is refused for that reason.
void TestXmlTokenGuard::countsWhatTheReaderSpends()
{
    QFETCH(QByteArray, within);
    QFETCH(QByteArray, beyond);
    QFETCH(XmlTokenGuard::Refusal, refusal);
    XmlTokenGuard::Limits limits{1000, 3, 3, 64};
    for (const QByteArray &document : {within, beyond}) {
        QXmlStreamReader reader(document);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString() + QLatin1Char(' ') + document));
    }
    // A guard carries its counts on from call to call, so each pass gets a new one.
    XmlTokenGuard whole(limits, 16);
    QVERIFY(whole.take(within));
    XmlTokenGuard bytewise(limits, 16);
    for (int i = 0; i < within.size(); ++i)
        QVERIFY2(bytewise.take(within.constData() + i, 1), qPrintable(QString::number(i)));
    XmlTokenGuard refusing(limits, 16);
    QVERIFY(!refusing.take(beyond));
    QCOMPARE(refusing.refusal(), refusal);
    QVERIFY(!XmlTokenGuard::reason(refusal, limits).isEmpty());
}

QTEST_GUILESS_MAIN(TestXmlTokenGuard)
#include "TestXmlTokenGuard.moc"
