/*
 * Pins down the order in which the document walk calls its hooks. build() makes one small document
 * for each Kind, TraceWriter turns each hook call into a line of text, and the tests compare the
 * collected lines with the expected list. write() runs begin(), the walk and end() in this order,
 * and either of the two can be told to fail. The document pointer is set only while write() runs,
 * which the tests check from inside begin() and again afterwards.
 */
#include "print/DalvoDocWriter.h"
#include "TestSupport.h"

#include <QtTest>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Writes one line per hook call.
class TraceWriter : public DalvoDocWriter
{
public:
    QStringList trace;
    bool beginResult = true;
    bool endResult = true;
    // Noted inside begin(), because the pointer is null again by the time a test can look.
    bool sawDocument = false;

    // Makes the inherited pointer readable, so that tests can check that write() has let go of the
    // document.
    QTextDocument *walkedDocument() const { return m_document; }

protected:
    bool begin() override
    {
        sawDocument = m_document != nullptr;
        trace << "begin";
        return beginResult;
    }
    bool end() override { trace << "end"; return endResult; }
    void tableBegin(QTextTable *table) override
    {
        trace << QStringLiteral("tableBegin %1x%2").arg(table->rows()).arg(table->columns());
    }
    void tableEnd() override { trace << "tableEnd"; }
    using DalvoDocWriter::rowBegin;
    using DalvoDocWriter::rowEnd;
    // Overriding hides other overloads of the same name in the base class; the using declarations
    // above keep them visible. The header flag appears in the trace as 0 or 1.
    void rowBegin(bool header) override { trace << QStringLiteral("rowBegin %1").arg(header); }
    void rowEnd(bool header) override { trace << QStringLiteral("rowEnd %1").arg(header); }
    void cellBegin(const QTextTableCell &cell, bool header) override
    {
        trace << QStringLiteral("cell %1,%2 %3").arg(cell.row()).arg(cell.column()).arg(header);
    }
    void cellEnd(bool header) override { trace << QStringLiteral("cellEnd %1").arg(header); }
    void spannedCell(const QTextTableCell &cell, bool header) override
    {
        // A covered position reports the row and column of the cell that covers it, so position
        // 0,1 under a cell spanning from 0,0 is traced as 0,0.
        trace << QStringLiteral("spanned by %1,%2 %3").arg(cell.row()).arg(cell.column()).arg(header);
    }
    void frame(QTextFrame *frame) override
    {
        // Only the root frame has no parent, which tells the two lines apart.
        trace << (frame->parentFrame() ? "frame" : "rootFrame");
    }
    void blockBegin(const QTextBlock &block) override { trace << "blockBegin " + block.text(); }
    void blockEnd(const QTextBlock &) override { trace << "blockEnd"; }
    void pageBreak() override { trace << "pageBreak"; }
    void image(const QTextImageFormat &format) override { trace << "image " + format.name(); }
    void fragment(const QTextFragment &fragment, bool last) override
    {
        trace << QStringLiteral("fragment %1 %2").arg(fragment.text()).arg(last);
    }
};

enum Kind { EmptyParagraph, TextImageText, SpannedTable, HeaderRows, PageBreaks, NestedFrame };

// Text with a different character format starts a new fragment, so the bold part is traced
// separately. An empty plain part adds nothing.
void insertBoldAfterPlain(QTextCursor &cursor, const QString &plain, const QString &bold)
{
    cursor.insertText(plain);
    QTextCharFormat strong;
    strong.setFontWeight(QFont::Bold);
    cursor.insertText(bold, strong);
}

void setPolicy(QTextCursor &cursor, int policy)
{
    // Replaces the whole format of the block the cursor stands in, so a policy taken over from the
    // block before is gone as well.
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreakFlags(policy));
    cursor.setBlockFormat(format);
}

void build(QTextDocument *document, Kind kind)
{
    QTextCursor cursor(document);
    switch (kind) {
    case EmptyParagraph:
        // A new document already holds one empty block.
        break;
    case TextImageText:
        cursor.insertText(QStringLiteral("a"));
        cursor.insertImage(QStringLiteral("x.png"));
        insertBoldAfterPlain(cursor, QString(), QStringLiteral("b"));
        break;
    case SpannedTable: {
        QTextTable *table = cursor.insertTable(2, 3);
        // One row high and two columns wide: cell 0,0 also takes position 0,1, and column 2 stays
        // a cell of its own.
        table->mergeCells(0, 0, 1, 2);
        table->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("c"));
        break;
    }
    case HeaderRows: {
        QTextTableFormat format;
        format.setHeaderRowCount(1);
        QTextTable *table = cursor.insertTable(2, 1, format);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("h"));
        break;
    }
    case PageBreaks: {
        cursor.insertText(QStringLiteral("before"));
        setPolicy(cursor, QTextFormat::PageBreak_AlwaysBefore);
        // The new block takes over the format of the current one, so each paragraph here sets its
        // own policy after its text.
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("after"));
        setPolicy(cursor, QTextFormat::PageBreak_AlwaysAfter);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("both"));
        setPolicy(cursor, QTextFormat::PageBreak_AlwaysBefore | QTextFormat::PageBreak_AlwaysAfter);
        cursor.insertBlock();
        // Clears the flags taken over from the paragraph above; otherwise the empty block next to
        // the table would carry them.
        setPolicy(cursor, QTextFormat::PageBreak_Auto);
        QTextTable *table = cursor.insertTable(1, 1);
        QTextCursor inCell = table->cellAt(0, 0).firstCursorPosition();
        inCell.insertText(QStringLiteral("cell"));
        // Asks for a break inside the cell, to show that the walk reports none there.
        setPolicy(inCell, QTextFormat::PageBreak_AlwaysBefore);
        break;
    }
    case NestedFrame:
        cursor.insertText(QStringLiteral("top"));
        // The cursor moves into the new frame, so the following text becomes its content.
        cursor.insertFrame(QTextFrameFormat());
        cursor.insertText(QStringLiteral("inner"));
        break;
    }
}

} // namespace

// Lets Kind travel through the test data table. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TestDalvoDocWriter : public QObject
{
    Q_OBJECT

private slots:
    void callTrace_data();
    void callTrace();
    void nullDocumentIsRefusedSilently();
    void failingHooks_data();
    void failingHooks();
};

void TestDalvoDocWriter::callTrace_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("expected");

    // An empty block calls no hook at all. For the same reason the empty blocks around the tables
    // below leave no lines.
    QTest::newRow("one empty paragraph") << EmptyParagraph << QStringList{"begin", "rootFrame", "end"};
    // In the block's text the image is the object replacement character, written here as its three
    // UTF-8 bytes. The literal is split before the b, which would otherwise be read as another hex
    // digit.
    QTest::newRow("text, inline image, text")
        << TextImageText
        << QStringList{"begin", "rootFrame", "blockBegin a\xef\xbf\xbc" "b", "fragment a 0", "image x.png",
                       "fragment b 1", "blockEnd", "end"};
    // The covered position gets its single spanned line instead of a cell and cellEnd pair, and
    // the walk goes on with column 2.
    QTest::newRow("2x3 table, cell 0,0 spans two columns")
        << SpannedTable
        << QStringList{"begin", "rootFrame", "tableBegin 2x3",
                       "rowBegin 0", "cell 0,0 0", "cellEnd 0", "spanned by 0,0 0", "cell 0,2 0",
                       "blockBegin c", "fragment c 1", "blockEnd", "cellEnd 0", "rowEnd 0",
                       "rowBegin 0", "cell 1,0 0", "cellEnd 0", "cell 1,1 0", "cellEnd 0", "cell 1,2 0",
                       "cellEnd 0", "rowEnd 0", "tableEnd", "end"};
    QTest::newRow("one header row")
        << HeaderRows
        << QStringList{"begin", "rootFrame", "tableBegin 2x1",
                       "rowBegin 1", "cell 0,0 1", "blockBegin h", "fragment h 1", "blockEnd", "cellEnd 1",
                       "rowEnd 1", "rowBegin 0", "cell 1,0 0", "cellEnd 0", "rowEnd 0", "tableEnd", "end"};
    // A break before a block is reported ahead of its blockBegin, and a break after it behind its
    // blockEnd. No break follows the paragraph that carries both flags.
    QTest::newRow("page-break policies; none inside a cell")
        << PageBreaks
        << QStringList{"begin", "rootFrame",
                       "pageBreak", "blockBegin before", "fragment before 1", "blockEnd",
                       "blockBegin after", "fragment after 1", "blockEnd", "pageBreak",
                       "blockBegin both", "fragment both 1", "blockEnd",
                       "tableBegin 1x1", "rowBegin 0", "cell 0,0 0", "blockBegin cell", "fragment cell 1",
                       "blockEnd", "cellEnd 0", "rowEnd 0", "tableEnd", "end"};
    // The inner frame comes right after the text it was inserted behind, and its end has no line
    // of its own.
    QTest::newRow("nested frame walked where it stands")
        << NestedFrame
        << QStringList{"begin", "rootFrame", "blockBegin top", "fragment top 1", "blockEnd", "frame",
                       "blockBegin inner", "fragment inner 1", "blockEnd", "end"};
}

void TestDalvoDocWriter::callTrace()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, expected);
    QTextDocument document;
    build(&document, kind);
    TraceWriter writer;
    QVERIFY(writer.write(QStringLiteral("trace"), &document));
    QCOMPARE(writer.trace, expected);
    QVERIFY(writer.sawDocument);
    QVERIFY(!writer.walkedDocument());
}

void TestDalvoDocWriter::nullDocumentIsRefusedSilently()
{
    // Records the log during the call: a null document must return false without calling a hook or
    // writing a message, unlike the failures tested below.
    TestSupport::LogCapture log;
    TraceWriter writer;
    QVERIFY(!writer.write(QStringLiteral("none"), nullptr));
    QVERIFY(writer.trace.isEmpty());
    QVERIFY(log.lines().isEmpty());
}

void TestDalvoDocWriter::failingHooks_data()
{
    QTest::addColumn<bool>("beginResult");
    QTest::addColumn<bool>("endResult");
    QTest::addColumn<QStringList>("expected");
    // A failed begin() ends the run at once, so end() may not count on being called after it.
    QTest::newRow("begin fails: no walk, no end") << false << true << QStringList{"begin"};
    QTest::newRow("end fails after the walk")
        << true << false << QStringList{"begin", "rootFrame", "blockBegin x", "fragment x 1", "blockEnd", "end"};
}

void TestDalvoDocWriter::failingHooks()
{
    QFETCH(bool, beginResult);
    QFETCH(bool, endResult);
    QFETCH(QStringList, expected);
    QTextDocument document(QStringLiteral("x"));
    TraceWriter writer;
    writer.beginResult = beginResult;
    writer.endResult = endResult;
    TestSupport::LogCapture log;
    QVERIFY(!writer.write(QStringLiteral("trace"), &document));
    QCOMPARE(writer.trace, expected);
    // Compares with the exact wording of the message, so the two texts have to change together.
    QVERIFY(log.contains(QStringLiteral("creting the document failed")));
    // The document is let go after a failure as well, whichever hook failed.
    QVERIFY(!writer.walkedDocument());
}

QTEST_MAIN(TestDalvoDocWriter)
#include "TestDalvoDocWriter.moc"
