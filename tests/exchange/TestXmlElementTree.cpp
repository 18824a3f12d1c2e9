// The element tree of the entry reader must read every document as the DOM
// reader did before it: tag names, element texts, attributes, the part read
// before a syntax error and the error's message and position. Each case is
// read both ways and the two walks are compared.

#include "exchange/XmlElementTree.h"

#include <QDomDocument>
#include <QXmlStreamReader>
#include <QtTest>

// Runs the tree over small documents built in memory and checks what comes out. Each slot ending
// in _data fills a table, and the slot of the same name runs once per row, fetching the columns by
// name. The first pair flattens the DOM and the tree into lists of lines, one per element, and
// compares the lists; the later slots give the tree a list of names to keep, or a budget, and
// check what stays and what is refused. Walks start at the Document node, follow firstChild and
// nextSibling, and end at Null.
class TestXmlElementTree : public QObject
{
    Q_OBJECT

private slots:
    void readsLikeTheDomReader_data();
    void readsLikeTheDomReader();
    void findLooksAtChildrenBeforeGoingDeeper_data();
    void findLooksAtChildrenBeforeGoingDeeper();
    void deepNestingIsSearchedWithoutRecursion();
    void keepsWhatTheReaderUses_data();
    void keepsWhatTheReaderUses();
    void unknownElementsCostNoNode();
    void refusesTextLongerThanAnyValue_data();
    void refusesTextLongerThanAnyValue();
    void keepsWithinItsBudget_data();
    void keepsWithinItsBudget();
};

namespace {

// Sorted because a QDomNamedNodeMap promises no order: w="1" and v="d" come out as "v=d w=1"
// whichever the map gives first.
QString attributesOf(const QDomElement &element)
{
    QStringList list;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        list << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    list.sort();
    return list.join(QLatin1Char(' '));
}

// Writes parents before children and indents by depth, so the list shows structure as well as
// content. For <a><b>1</b></a> the lines are "a [1] {}" and " b [1] {}", since the text of an
// element includes the texts below it.
void walkDom(const QDomElement &element, int depth, QStringList &lines)
{
    // The four strings go into one arg() call, which fills all places at once; chained calls would
    // take a "%1" inside a text for a place of their own.
    lines << QStringLiteral("%1%2 [%3] {%4}")
                 .arg(QString(depth, QLatin1Char(' ')), element.tagName(), element.text(), attributesOf(element));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        walkDom(child, depth + 1, lines);
}

QString attributesOf(const XmlElementTree &tree, int node, const QDomElement &sameElement)
{
    // The tree answers by name: ask it for the names the DOM found, and
    // check that it knows no other ones.
    QStringList list;
    // A null sameElement has an empty map, so a tree node without a partner in the DOM is asked
    // for no names.
    const QDomNamedNodeMap map = sameElement.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QString name = map.item(i).nodeName();
        if (tree.hasAttribute(node, name))
            list << name + QLatin1Char('=') + tree.attribute(node, name);
    }
    list.sort();
    // Catches attributes on one side where the other has none. walkDom writes no such marker, so
    // the two lines differ and the comparison fails.
    if (tree.hasAttributes(node) != (map.count() > 0))
        list << QStringLiteral("(attributes differ)");
    return list.join(QLatin1Char(' '));
}

// Names and texts come from the tree; the DOM element walks alongside only to supply attribute
// names. The caller must therefore pass the element at the same place in the document.
void walkTree(const XmlElementTree &tree, int node, const QDomElement &sameElement, int depth, QStringList &lines)
{
    lines << QStringLiteral("%1%2 [%3] {%4}")
                 .arg(QString(depth, QLatin1Char(' ')), tree.tagName(node), tree.text(node),
                      attributesOf(tree, node, sameElement));
    // If the tree has more children than the DOM, domChild becomes null and stays null, as a null
    // element's next sibling is null again. The surplus lines are still written and show up in the
    // comparison.
    QDomElement domChild = sameElement.firstChildElement();
    for (int child = tree.firstChild(node); child != XmlElementTree::Null; child = tree.nextSibling(child)) {
        walkTree(tree, child, domChild, depth + 1, lines);
        domChild = domChild.nextSiblingElement();
    }
}

} // namespace

void TestXmlElementTree::readsLikeTheDomReader_data()
{
    // The rows hold no expected texts: where the refusal is left empty, whatever the DOM reader
    // makes of the document is the expectation.
    QTest::addColumn<QByteArray>("xml");
    // What the tree refuses beyond the limits of an entry file, which the
    // DOM reader reads: its message.
    QTest::addColumn<QString>("refusal");
    const QString read;
    const QString notText = QStringLiteral("eine Entity, die mehr als Text enthält");

    QTest::newRow("nested elements") << QByteArray("<a><b>1</b><c><d>2</d><d>3</d></c><e/></a>") << read;
    // Blanks occur beside text, alone in an element and between elements, three places where a
    // reader may keep or drop them.
    QTest::newRow("mixed text") << QByteArray("<a>x <b>y</b> z<c> </c>\n <d>\n</d></a>") << read;
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[<b>]]><c><![CDATA[ ]]></c>t<![CDATA[u]]>v</a>") << read;
    QTest::newRow("Unicode spaces")
        << QByteArray("<a><b>&#160;</b><c>&#x2003;x</c><d>&#133;<![CDATA[\t]]></d></a>") << read;
    QTest::newRow("references") << QByteArray("<a>&amp;&lt;&#65;&#x42; &quot;q&quot;<b x=\"&amp;1\"/></a>") << read;
    // The comment and the instruction cut the text of a into three pieces, 1, 2 and 3.
    QTest::newRow("comments and instructions")
        << QByteArray("<?xml version=\"1.0\"?><!-- c --><a>1<!-- x -->2<?pi data?>3</a><!-- d -->") << read;
    // The entity's value holds an element, so replacing the reference would add markup and not
    // just text; the tree has to refuse it.
    QTest::newRow("internal entity") << QByteArray("<!DOCTYPE a [<!ENTITY e \"ee<x/>\">]><a>1&e;2</a>") << notText;
    QTest::newRow("external entity")
        << QByteArray("<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><a>1&x;2</a>") << read;
    // Only w is written in the tag; v="d" comes from the default in the declaration.
    QTest::newRow("default attribute")
        << QByteArray("<!DOCTYPE a [<!ATTLIST a v CDATA \"d\">]><a w=\"1\">t</a>") << read;
    QTest::newRow("namespace prefixes")
        << QByteArray("<p:a xmlns:p=\"urn:x\" xmlns=\"urn:y\" p:v=\"1\"><b>t</b></p:a>") << read;
    QTest::newRow("undeclared prefix") << QByteArray("<a><p:b>t</p:b><c>u</c></a>") << read;
    // From here on most rows are broken documents. What was read before the error has to match
    // too, not just the error.
    QTest::newRow("unclosed at the end") << QByteArray("<a><b>1</b><c>2<d>3") << read;
    QTest::newRow("mismatched tag") << QByteArray("<a><b>1</b><c>2</d><e>3</e></a>") << read;
    QTest::newRow("second root") << QByteArray("<a>1</a><b>2</b>") << read;
    QTest::newRow("broken first line") << QByteArray("<a <b/>") << read;
    QTest::newRow("empty") << QByteArray() << read;
    QTest::newRow("text only") << QByteArray("just text") << read;
    QTest::newRow("bad character") << QByteArray("<a>1\x01</a>") << read;
    QTest::newRow("duplicate attribute") << QByteArray("<a><b x=\"1\" x=\"2\">t</b></a>") << read;
    // Each level repeats the one below eight times: a has 10 characters, b 80, c 640, and g would
    // have 2621440. The row expects the refusal, not the expanded text.
    QTest::newRow("nested entities")
        << QByteArray("<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">"
                      "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;\">]><a><b>1</b>&g;</a>") << notText;
    // The byte E4 on its own is not valid UTF-8, so the row can only be read by a reader that
    // obeys the declared encoding.
    QTest::newRow("latin-1 declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe4</a>") << read;
}

void TestXmlElementTree::readsLikeTheDomReader()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, refusal);
    // The DOM reader would accept these documents, so there is nothing to compare; the refusal
    // must show in the return value, in beyondLimit() and in the message.
    if (!refusal.isEmpty()) {
        XmlElementTree tree;
        QString message;
        QVERIFY(!tree.read(xml, &message));
        QVERIFY(tree.beyondLimit());
        QVERIFY2(message.contains(refusal), qPrintable(message));
        return;
    }

    QDomDocument document;
    QXmlStreamReader domStream(xml);
    QString domMessage;
    int domLine = 0;
    int domColumn = 0;
    // The false asks for no namespace processing, so names such as p:a keep their prefix. A failed
    // read does not end the test, because the part read before the error is compared below.
    const bool domRead = document.setContent(&domStream, false, &domMessage, &domLine, &domColumn);
    QStringList domLines;
    // Goes through all top-level elements and not just the document element, so a second root on
    // either side would appear in the lines.
    for (QDomElement e = document.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        walkDom(e, 0, domLines);

    XmlElementTree tree;
    QString treeMessage;
    int treeLine = 0;
    int treeColumn = 0;
    const bool treeRead = tree.read(xml, &treeMessage, &treeLine, &treeColumn);
    QStringList treeLines;
    QDomElement domRoot = document.firstChildElement();
    for (int e = tree.firstChild(XmlElementTree::Document); e != XmlElementTree::Null; e = tree.nextSibling(e)) {
        walkTree(tree, e, domRoot, 0, treeLines);
        domRoot = domRoot.nextSiblingElement();
    }

    // The lines are compared first: a failing check ends the row, and a differing line says more
    // than a differing flag or column.
    QCOMPARE(treeLines, domLines);
    QCOMPARE(treeRead, domRead);
    QCOMPARE(treeMessage, domMessage);
    QCOMPARE(treeLine, domLine);
    QCOMPARE(treeColumn, domColumn);
    QCOMPARE(tree.isEmpty(), domLines.isEmpty());
}

void TestXmlElementTree::findLooksAtChildrenBeforeGoingDeeper_data()
{
    // An empty text in a row means that the tag must not be found from that start.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("text");

    // <r><a><x>deep</x></a><x>near</x><b><c><x>deeper</x></c></b><y>y</y></r>
    QTest::newRow("a child wins over an earlier grandchild") << "x" << "r" << "near";
    QTest::newRow("below the first child") << "x" << "a" << "deep";
    // The only child of b is c, so the search has to go one level further to reach the x inside
    // it.
    QTest::newRow("below a later child") << "x" << "b" << "deeper";
    // A search covers what is below its start, and b holds no second b.
    QTest::newRow("the start itself is not found") << "b" << "b" << "";
    QTest::newRow("no such tag") << "z" << "r" << "";
    QTest::newRow("a tag that is only an attribute") << "v" << "r" << "";
    QTest::newRow("tags are case-sensitive") << "X" << "r" << "";
}

void TestXmlElementTree::findLooksAtChildrenBeforeGoingDeeper()
{
    QFETCH(QString, tag);
    QFETCH(QString, start);
    QFETCH(QString, text);

    XmlElementTree tree;
    QVERIFY(tree.read("<r v=\"1\"><a><x>deep</x></a><x>near</x><b><c><x>deeper</x></c></b><y>y</y></r>"));
    // The root is found from the default start. The other starts are looked up below it, which
    // would not work for r itself, as a start is not part of its own search.
    const int from = start == QLatin1String("r") ? tree.find(start) : tree.find(start, tree.find(QStringLiteral("r")));
    QVERIFY(from != XmlElementTree::Null);
    const int found = tree.find(tag, from);
    QCOMPARE(found != XmlElementTree::Null, !text.isEmpty());
    // For a tag that is not found this asks for the text of Null, which must be empty. Together
    // with the next check it lets callers nest find and text without testing each step.
    QCOMPARE(tree.text(found), text);
    QCOMPARE(tree.find(tag, XmlElementTree::Null), XmlElementTree::Null);
}

namespace {

// The root, depth elements <n> inside it and a leaf in the innermost.
QByteArray nestedDocument(int depth)
{
    // The leaf lies at level depth + 2, counting r as level 1. The element named other is a
    // sibling of the outermost n and so lies outside the chain.
    return "<r>" + QByteArray("<n>").repeated(depth) + "<leaf>end</leaf>" + QByteArray("</n>").repeated(depth)
           + "<other/></r>";
}

} // namespace

// A document as deep as the limit is searched like any other; one level
// more is refused as it is read.
void TestXmlElementTree::deepNestingIsSearchedWithoutRecursion()
{
    // Two levels go to the root and the leaf. With the limit of 256 that the message names, 254
    // elements n fill it exactly.
    const int depth = XmlElementTree::MaxDepth - 2;
    XmlElementTree tree;
    QVERIFY(tree.read(nestedDocument(depth)));
    QCOMPARE(tree.text(tree.find(QStringLiteral("leaf"))), QStringLiteral("end"));
    const int chain = tree.find(QStringLiteral("n"));
    QVERIFY(chain != XmlElementTree::Null);
    // The search runs down the whole chain and must stop there; moving on from its start to the
    // start's siblings would wrongly find this element.
    QCOMPARE(tree.find(QStringLiteral("other"), chain), XmlElementTree::Null);
    QCOMPARE(tree.text(chain), QStringLiteral("end"));
    QString message;
    // Reads into the tree that already holds the first document. One more n puts the leaf a level
    // past the limit.
    QVERIFY(!tree.read(nestedDocument(depth + 1), &message));
    QVERIFY(tree.beyondLimit());
    QVERIFY2(message.contains(QStringLiteral("mehr als 256 Ebenen")), qPrintable(message));
}

namespace {

// The lists are, in order, elements kept for their structure, elements whose text is read, and
// attributes. A name in none of them counts as unknown.
const XmlElementTree::Use readerUse{{QStringLiteral("r"), QStringLiteral("s")},
                                    {QStringLiteral("n"), QStringLiteral("v")},
                                    {QStringLiteral("k")}};

// What a reader sees of a node: its name, text and kept attribute, then
// its children; unnamed nodes are the elements around kept ones.
void walkUsed(const XmlElementTree &tree, int node, int depth, QStringList &lines)
{
    for (int child = tree.firstChild(node); child != XmlElementTree::Null; child = tree.nextSibling(child)) {
        // Empty for an unknown element that was kept, which leaves just the indentation and the
        // blank before the bracket in its line.
        const QString name = tree.tagName(child);
        lines << QStringLiteral("%1%2 [%3] {%4}")
                     .arg(QString(depth, QLatin1Char(' ')), name,
                          name == QLatin1String("r") || name == QLatin1String("s") ? QString() : tree.text(child),
                          tree.attribute(child, QStringLiteral("k")));
        walkUsed(tree, child, depth + 1, lines);
    }
}

} // namespace

// A reader that names what it uses finds every element of those names
// where the whole tree has it, with the same text, also below elements it
// does not know; what it does not use is simply not there.
void TestXmlElementTree::keepsWhatTheReaderUses_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("used elements only")
        << QByteArray("<r><s><n>1</n><v>2</v></s><s><n>3</n></s></r>")
        << QStringList{"r [] {}", " s [] {}", "  n [1] {}", "  v [2] {}", " s [] {}", "  n [3] {}"};
    // Both x and y stay as unnamed nodes because a used n lies inside, so n remains at depth 3.
    // The line for x has two blanks, one for depth 1 and one before the bracket. z holds nothing
    // used and disappears.
    QTest::newRow("a used element inside unknown ones keeps its depth")
        << QByteArray("<r><x><y><n>deep</n></y></x><n>near</n><z>gone</z></r>")
        << QStringList{"r [] {}", "  [deep] {}", "   [deep] {}", "   n [deep] {}", " n [near] {}"};
    // The text of n is a, then b and c from the unknown elements, then d. Those elements get no
    // nodes of their own, and x vanishes with its text.
    QTest::newRow("a read text joins the texts of unknown elements inside")
        << QByteArray("<r><n>a<b>b<c>c</c></b>d</n><x>e</x></r>") << QStringList{"r [] {}", " n [abcd] {}"};
    // k is a read attribute and j is not, so the first w stays as an unnamed node with its text
    // while the second is dropped.
    QTest::newRow("an unknown element with a read attribute is kept with its text")
        << QByteArray("<r><v k=\"1\">one</v><w k=\"2\">two</w><w j=\"3\">three</w></r>")
        << QStringList{"r [] {}", " v [one] {1}", "  [two] {2}"};
    QTest::newRow("unread attributes are not kept")
        << QByteArray("<r><s j=\"1\" k=\"2\"><n k=\"3\" j=\"4\">t</n></s></r>")
        << QStringList{"r [] {}", " s [] {2}", "  n [t] {3}"};
}

void TestXmlElementTree::keepsWhatTheReaderUses()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, lines);
    XmlElementTree tree(readerUse);
    QVERIFY(tree.read(xml));
    QStringList seen;
    walkUsed(tree, XmlElementTree::Document, 0, seen);
    QCOMPARE(seen, lines);
    // A tree built without a list keeps everything and serves as the measure. Where a row has no
    // v, both searches end in Null and the two texts agree as empty.
    XmlElementTree whole;
    QVERIFY(whole.read(xml));
    for (const char *tag : {"n", "v"})
        QCOMPARE(tree.text(tree.find(QLatin1String(tag))), whole.text(whole.find(QLatin1String(tag))));
}

// A file of a million elements no reader knows leaves an empty root.
void TestXmlElementTree::unknownElementsCostNoNode()
{
    // The loop adds 100000 elements x, each with text, an attribute and a child y. None of these
    // names is in readerUse, so none may leave a node.
    QByteArray xml = "<r><n>kept</n>";
    for (int i = 0; i < 100000; ++i)
        xml += "<x a=\"1\">a<y/></x>";
    xml += "</r>";
    XmlElementTree tree(readerUse);
    QVERIFY(tree.read(xml));
    const int root = tree.find(QStringLiteral("r"));
    const int kept = tree.firstChild(root);
    QCOMPARE(tree.text(kept), QStringLiteral("kept"));
    // The n is the only child left; a single node for any x would be its next sibling.
    QCOMPARE(tree.nextSibling(kept), int(XmlElementTree::Null));
}

void TestXmlElementTree::refusesTextLongerThanAnyValue_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("refused");
    // The piece is measured in the steps the reader is fed: a megabyte past
    // the limit is past it whatever the steps.
    const int limit = XmlElementTree::MaxTextBytes + (1 << 20);
    // Each slice is a megabyte, but the loop adds one more than fit into the limit, so their sum
    // passes it. The empty comment after each ends the run of characters without ending the text
    // of n.
    const QByteArray slice(1 << 20, 'a');
    QByteArray pieces;
    for (int i = 0; i <= limit / slice.size(); ++i)
        pieces += slice + "<!---->";
    QTest::newRow("a read text of one piece") << "<r><n>" + QByteArray(limit + 1, 'a') + "</n></r>" << true;
    QTest::newRow("a read text in pieces") << "<r><n>" + pieces + "</n></r>" << true;
    // Nobody reads the text of r, yet these blanks are one piece without markup and count like any
    // other.
    QTest::newRow("blanks between elements") << "<r>" + QByteArray(limit + 1, ' ') + "<n>1</n></r>" << true;
    QTest::newRow("a comment") << "<r><!--" + QByteArray(limit + 1, ' ') + "--><n>1</n></r>" << true;
    QTest::newRow("an attribute") << "<r><n k=\"" + QByteArray(limit + 1, 'a') + "\">1</n></r>" << true;
    QTest::newRow("a text of an unknown element") << "<r><x>" + QByteArray(limit + 1, 'a') + "</x></r>" << true;
    // A megabyte under the limit must pass. The v behind the long text shows that reading went on
    // to the end.
    QTest::newRow("a long text within the limit")
        << "<r><n>" + QByteArray(XmlElementTree::MaxTextBytes - (1 << 20), 'a') + "</n><v>after</v></r>" << false;
}

// The stream reader would hold a piece of the file without markup whole,
// however long: such a piece ends the reading as it grows past the longest
// text a value has, whether or not the reader uses it.
void TestXmlElementTree::refusesTextLongerThanAnyValue()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, refused);
    XmlElementTree tree(readerUse);
    QString message;
    QCOMPARE(tree.read(xml, &message), !refused);
    QCOMPARE(tree.textTooLong(), refused);
    if (refused)
        QVERIFY2(message.contains(QStringLiteral("16 MB")), qPrintable(message));
    else
        QCOMPARE(tree.text(tree.find(QStringLiteral("v"))), QStringLiteral("after"));
}

// No GUI is needed, so a plain core application runs the slots. The moc file is included here
// because the class with Q_OBJECT is defined in this source file; the slots defined further down
// belong to the same class and run as well.
QTEST_GUILESS_MAIN(TestXmlElementTree)
#include "TestXmlElementTree.moc"

namespace {

// Builds a document with Version, then the elements besides, then one Starter around each given
// sheet.
QByteArray entries(const QStringList &sheets, const QByteArray &besides = QByteArray())
{
    QByteArray xml = "<Meldung><Version>1</Version>" + besides;
    for (const QString &sheet : sheets)
        xml += "<Starter>" + sheet.toUtf8() + "</Starter>";
    return xml + "</Meldung>";
}

} // namespace

void TestXmlElementTree::keepsWithinItsBudget_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("refusal");
    const QString three = QStringLiteral("<N>a</N><N>b</N>");
    const QString four = three + QStringLiteral("<N>c</N>");
    // Each Starter counts with its two N as three elements, which makes nine, and with Meldung and
    // Version eleven: exactly 2 + 3 * 3.
    QTest::newRow("largest entries, as many as allowed") << entries({three, three, three}) << "";
    // The Starters take 1, 4 and 3 elements. The second is over its share of three, but the total
    // of 10 with the two besides stays below 11.
    QTest::newRow("small entries leave room for a larger one") << entries({QString(), four, three}) << "";
    // One entry gives room for 2 + 3 = 5 elements, and this document has 6.
    QTest::newRow("one element more than any entry") << entries({four}) << "mehr Elemente, als 1 Skarols";
    // The four empty entries stay within the element count, so it is the number of entries alone
    // that is refused.
    QTest::newRow("one entry too many") << entries({QString(), QString(), QString(), QString()})
                                        << "mehr als 3 Skarols";
    QTest::newRow("elements outside the entries") << entries({}, "<N/><N/><N/><N/>") << "höchstens 3 je Skarol";
    // The 101 characters pass the limit by themselves, before the one in Version is added.
    QTest::newRow("texts longer than allowed") << entries({QStringLiteral("<N>%1</N>").arg(QString(101, 'x'))})
                                               << "zusammen länger als 100 Zeichen";
    // With the three X counted the document would have 8 elements for a room of 5. X is not in the
    // use list, so only 5 count.
    QTest::newRow("unkept elements cost nothing") << entries({three + QStringLiteral("<X/><X/><X/>")}) << "";
}

// A tree keeps what the writer writes at most: so many entries, each with
// so many elements (the room of small ones going to larger ones), so many
// elements besides and so many characters; it is refused beyond.
void TestXmlElementTree::keepsWithinItsBudget()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, refusal);
    const XmlElementTree::Use use{{QStringLiteral("Meldung"), QStringLiteral("Starter")},
                                  {QStringLiteral("Version"), QStringLiteral("N")},
                                  {}};
    // Two elements besides the entries (Meldung, Version), three in each.
    XmlElementTree tree(use, {"Starter", 3, 2, 3, 100});
    QString message;
    QCOMPARE(tree.read(xml, &message), refusal.isEmpty());
    QCOMPARE(tree.beyondLimit(), !refusal.isEmpty());
    QVERIFY2(message.contains(refusal), qPrintable(message));
}
