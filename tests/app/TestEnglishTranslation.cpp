// The English language folder must speak English throughout: the sources are
// collected afresh with lupdate into a copy of the English translation file,
// so a text added or changed in the code without its translation fails here.
// To bring the file up to date:
//   lupdate -no-obsolete -locations none src -ts resources/translations/Tessro_GB.ts

#include "TestSupport.h"
#include "TranslationFile.h"

#include <QtTest>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using TranslationFile::Message;

// The source is cut to 80 characters, so that a long text takes little room in a list of failures.
QString describe(const Message &message)
{
    return message.context + QStringLiteral(": ") + message.source.left(80);
}

// The numbered arguments, each as often as it stands in the text.
QStringList arguments(const QString &text)
{
    // The digits are matched greedily, so "%12" counts as one argument and not as "%1" followed by
    // a 2. "%n" is not matched, so a plural form may leave the number out.
    static const QRegularExpression argument(QStringLiteral("%\\d+"));
    QStringList found;
    auto it = argument.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    // Sorting lets a translation change the word order: "%2 of %1" and "%1 von %2" both give %1,
    // %2. Repeats stay in the list, so a dropped second "%1" still shows.
    found.sort();
    return found;
}

// The HTML tags, opening and closing, each as often as it stands.
QStringList tags(const QString &text)
{
    // The slash belongs to the capture, so "<b>x</b>" gives "b" and "/b", and an unclosed tag
    // differs from a closed one. Attributes are not compared.
    static const QRegularExpression tag(QStringLiteral("<(/?[a-zA-Z]+)"));
    QStringList found;
    auto it = tag.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1).toLower();
    found.sort();
    return found;
}

} // namespace

// Qt Test runs initTestCase() first and skips the other slots if it fails. They can therefore rely
// on m_messages being filled, and they only read it, so none depends on another having run.
class TestEnglishTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextTranslated();
    void argumentsAndMarkupKept();
    void ownLanguageCode();
    void germanPluralForms();
    void noGermanShapedEnglish_data();
    void noGermanShapedEnglish();

private:
    TestSupport::TempDir m_dir;
    QList<Message> m_messages;
};

void TestEnglishTranslation::initTestCase()
{
    QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    if (lupdate.isEmpty())
        lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"), {QStringLiteral("/usr/lib/qt5/bin")});
    QVERIFY2(!lupdate.isEmpty(), "lupdate is missing (qttools5-dev-tools)");
    const QString ts = m_dir.path(QStringLiteral("Tessro_GB.ts"));
    QVERIFY(QFile::copy(TestSupport::sourcePath(QStringLiteral("resources/translations/Tessro_GB.ts")), ts));
    // QFile::copy() carries the permissions over, so the copy of a read-only source file could not
    // be updated by lupdate.
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
    QProcess process;
    // With both channels merged, the warnings searched for below are found whichever stream they
    // were written to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lupdate, {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                            TestSupport::sourcePath(QStringLiteral("src")), QStringLiteral("-ts"), ts});
    QVERIFY(process.waitForFinished(TestSupport::LongWaitMs));
    const QString output = QString::fromLocal8Bit(process.readAll());
    // The exit code means something only after a normal exit, so a crash is tested for as well.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(output));
    // A call lupdate cannot file under a context is a text no translation reaches.
    QVERIFY2(!output.contains(QStringLiteral("cannot be called without context"))
                 && !output.contains(QStringLiteral("lacks Q_OBJECT")),
             qPrintable(output));
    QFile file(ts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_messages = TranslationFile::read(&file);
    // A nearly empty list would let the loops of the later tests pass without checking anything.
    QVERIFY(m_messages.size() > 400);
}

void TestEnglishTranslation::everyTextTranslated()
{
    QStringList open;
    for (const Message &message : qAsConst(m_messages)) {
        // A text with a count needs each of its forms: one blank form among filled ones is enough
        // to report it.
        if (!message.finished || message.translation.isEmpty() || message.forms.contains(QString()))
            open << describe(message);
    }
    // The count is filled in before the list is appended, so a "%1" inside a listed source text
    // stays as it is.
    QVERIFY2(open.isEmpty(),
             qPrintable(QStringLiteral("%1 texts without English translation (bring the file up to date with "
                                       "'lupdate -no-obsolete -locations none src -ts "
                                       "resources/translations/Tessro_GB.ts' and translate them):\n")
                            .arg(open.size())
                        + open.join(QLatin1Char('\n'))));
}

void TestEnglishTranslation::argumentsAndMarkupKept()
{
    QStringList wrong;
    for (const Message &message : qAsConst(m_messages)) {
        // Each plural form is held against the same source, so a singular that drops a "%1" of the
        // source is reported too.
        const QStringList translations = message.forms.isEmpty() ? QStringList{message.translation} : message.forms;
        for (const QString &translation : translations) {
            // An untranslated text is everyTextTranslated()'s to report; here it would only add a
            // misleading difference.
            if (translation.isEmpty())
                continue;
            if (arguments(translation) != arguments(message.source))
                wrong << QStringLiteral("arguments differ: ") + describe(message);
            if (tags(translation) != tags(message.source))
                wrong << QStringLiteral("markup differs: ") + describe(message);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// The translation names its own language folder.
void TestEnglishTranslation::ownLanguageCode()
{
    for (const Message &message : qAsConst(m_messages)) {
        if (message.context == QLatin1String("DalvoBaseText") && message.source == QLatin1String("DE")) {
            QCOMPARE(message.translation, QStringLiteral("GB"));
            return;
        }
    }
    QFAIL("the language code is not among the texts");
}

// German is the source language, but a text with a count needs the German
// file for its singular: "1 Person", not "1 Personen".
void TestEnglishTranslation::germanPluralForms()
{
    QFile file(TestSupport::sourcePath(QStringLiteral("resources/translations/Tessro_DE.ts")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QHash<QString, Message> german;
    // The context is part of the key because the same source text can stand in several contexts
    // with different translations.
    for (const Message &message : TranslationFile::read(&file))
        german.insert(message.context + QLatin1Char('|') + message.source, message);
    QStringList missing;
    int counted = 0;
    for (const Message &message : qAsConst(m_messages)) {
        if (message.forms.isEmpty())
            continue;
        ++counted;
        const Message found = german.value(message.context + QLatin1Char('|') + message.source);
        // A text absent from the German file comes back as a default Message without forms, so it
        // fails the size test like one that has only a single form.
        if (!found.finished || found.forms.size() != 2 || found.forms.contains(QString()))
            missing << describe(message);
    }
    // Without any counted text the loop would have compared nothing and still passed.
    QVERIFY(counted > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

// Words that show the English was thought in German.
void TestEnglishTranslation::noGermanShapedEnglish_data()
{
    QTest::addColumn<QString>("pattern");
    // "Should the list be cleared?" matches. The [^?]* parts keep the match within one question,
    // and a sentence without a question mark passes.
    QTest::newRow("a question as Should ... be") << "\\bShould (the|this|it|all)\\b[^?]*\\bbe\\b[^?]*\\?";
    QTest::newRow("taken over") << "\\btak(en|ing|es) over\\b";
    QTest::newRow("further development") << "further development";
    QTest::newRow("UCI-ID for UCI ID") << "UCI-ID";
    // The anchors limit this to a text that is the single word, so "Abort the import" passes.
    QTest::newRow("Abort where English says Cancel") << "^Abort$";
}

void TestEnglishTranslation::noGermanShapedEnglish()
{
    QFETCH(QString, pattern);
    const QRegularExpression shape(pattern);
    QStringList found;
    for (const Message &message : qAsConst(m_messages)) {
        if (shape.match(message.translation).hasMatch())
            found << describe(message) + QStringLiteral(" -> ") + message.translation.left(80);
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestEnglishTranslation)
#include "TestEnglishTranslation.moc"
