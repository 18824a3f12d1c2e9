/*
 * Checks how a message becomes a mailto address and how the address separator and the attachment
 * key are chosen. mailtoText() is compared by its result, send() by the address that UrlRecorder
 * collects, and the menu by its actions. The settings "MailSeparator" and "MailAttach" connect
 * them: the menu stores them, and send() uses them or fills in a default with a notice. init()
 * therefore clears them before each test, and a test that expects no notice stores them first.
 */
#include "net/SendMailMenu.h"


#include "UpdateFixture.h"
#include "UrlRecorder.h"

#include <QAction>
#include <QtTest>

using namespace UpdateFixture;

class TestSendMailMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mailtoText_data();
    void mailtoText();
    void sendEncodesTheWholeBody();
    void missingSettingsAreWrittenOnce_data();
    void missingSettingsAreWrittenOnce();
    void menuShowsAndStoresTheChoice();

private:
    // A file of the user's in a folder of the user's alone, as the program
    // hands over; its path.
    QString handable(const QString &name) const
    {
        // Creates an empty file, which is closed on return, so that send() gets the path of a file
        // that exists. If it cannot be opened for writing, the path is empty.
        QFile file(m_home.path(name));
        return file.open(QIODevice::WriteOnly) ? file.fileName() : QString();
    }

    UrlRecorder *m_urls = nullptr;
    TestSupport::TempDir m_home;
    TestSupport::ScriptedDialogs *m_dialogs = nullptr;
};

void TestSendMailMenu::initTestCase()
{
    isolate(m_home.path());
}

void TestSendMailMenu::init()
{
    clearSettings();
    m_urls = new UrlRecorder;
    m_dialogs = new TestSupport::ScriptedDialogs;
}

void TestSendMailMenu::cleanup()
{
    delete m_urls;
    delete m_dialogs;
}

void TestSendMailMenu::mailtoText_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QString dir = QDir::currentPath();
    QTest::newRow("no addresses") << QStringList{} << "S" << "B" << QStringList{} << "," << "attach="
                                  << "mailto:?subject=S&body=B";
    QTest::newRow("one address") << QStringList{"a@x.de"} << "S" << "B" << QStringList{} << "," << "attach="
                                 << "mailto:a@x.de?subject=S&body=B";
    QTest::newRow("separator between, not around")
        << QStringList{"a@x.de", "b@x.de", "c@x.de"} << "S" << "B" << QStringList{} << ";" << "attach="
        << "mailto:a@x.de;b@x.de;c@x.de?subject=S&body=B";
    // An ampersand would begin a new query item. It becomes a plus sign and a double quote becomes
    // a single one; decoding does not undo this, so the reader sees "A+B".
    QTest::newRow("ampersand and double quote")
        << QStringList{} << "Meyer & \"Sohn\"" << "A&B \"x\"" << QStringList{} << "," << "attach="
        << "mailto:?subject=Meyer + 'Sohn'&body=A+B 'x'";
    // A hash would begin the fragment, and "%AB" would be read as an encoded byte. Both characters
    // are escaped, so "50%AB" becomes "50%25AB" and decodes to the original. Spaces and line
    // breaks stay as they are here.
    QTest::newRow("hash and percent do not cut the body")
        << QStringList{} << "Nr. #3" << "Start #12\n100% sicher, 50%AB" << QStringList{} << "," << "attach="
        << "mailto:?subject=Nr. %233&body=Start %2312\n100%25 sicher, 50%25AB";
    QTest::newRow("question mark passes") << QStringList{} << "Wer?" << "Wo?" << QStringList{} << "," << "attach="
                                          << "mailto:?subject=Wer?&body=Wo?";
    // A relative name is completed with the current directory and used twice: with native
    // separators in the body for the reader, and with forward slashes behind the key.
    QTest::newRow("one file, relative name")
        << QStringList{"a@x.de"} << "S" << "B" << QStringList{"meldung.xml"} << ";" << "attachment="
        << "mailto:a@x.de?subject=S&body=B\n\nAttachment:\n" + QDir::toNativeSeparators(dir + "/meldung.xml")
               + "&attachment=" + dir + "/meldung.xml";
    // The key is repeated for each file, and a hash in a file name is escaped in the body and
    // behind the key alike.
    QTest::newRow("two files")
        << QStringList{} << "S" << "B" << QStringList{"/tmp/a.xml", "/tmp/b#1.xqz"} << "," << "attach="
        << "mailto:?subject=S&body=B\n\nAttachment:\n/tmp/a.xml\n/tmp/b%231.xqz&attach=/tmp/a.xml&attach=/tmp/b%231.xqz";
}

void TestSendMailMenu::mailtoText()
{
    QFETCH(QStringList, addresses);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QStringList, files);
    QFETCH(QString, separator);
    QFETCH(QString, key);
    QFETCH(QString, text);
    // The table holds the separator as text while the function takes one character, so that column
    // must not be empty.
    QCOMPARE(SendMailMenu::mailtoText(addresses, subject, body, files, separator.at(0), key), text);
}

// The mail program gets the whole body: nothing after a "#" is lost to a fragment.
void TestSendMailMenu::sendEncodesTheWholeBody()
{
    QSettings settings;
    settings.setValue("MailSeparator", QChar(';'));
    settings.setValue("MailAttach", "attach=");
    const QString file = handable("m.xml");
    QVERIFY(SendMailMenu::send({"a@x.de", "b@x.de"}, "Meldung #3", "Zeile 1\nStartnummer #12 & mehr", {file}));
    QCOMPARE(m_dialogs->count(), 0);
    QCOMPARE(m_urls->opened.size(), 1);
    const QUrl url = m_urls->opened.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QVERIFY(!url.hasFragment());
    QCOMPARE(url.path(), QStringLiteral("a@x.de;b@x.de"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Meldung #3"));
    // Decoding brings back the hash but leaves the plus sign that replaced the ampersand. The
    // attachment list arrives as part of the body.
    QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded),
             QStringLiteral("Zeile 1\nStartnummer #12 + mehr\n\nAttachment:\n") + file);
    QCOMPARE(query.queryItemValue("attach", QUrl::FullyDecoded), file);
}

// The missing separator accounts for one notice. With files the missing key adds one more, 1 + 1 =
// 2, however many files there are.
void TestSendMailMenu::missingSettingsAreWrittenOnce_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("notices");
    QTest::newRow("no files: no attachment key asked") << QStringList{} << 1;
    QTest::newRow("two files: one notice for the key") << QStringList{"a", "b"} << 2;
}

void TestSendMailMenu::missingSettingsAreWrittenOnce()
{
    QFETCH(QStringList, files);
    QFETCH(int, notices);
    for (QString &file : files)
        file = handable(file);
    QVERIFY(SendMailMenu::send({"a@x.de", "b@x.de"}, "S", "B", files));
    QCOMPARE(m_dialogs->count(), notices);
    QVERIFY(m_dialogs->requests.first().text.startsWith("Das Trennzeichen für mehrere Mailadressen"));
    QVERIFY(m_dialogs->requests.first().title.isEmpty());
    QCOMPARE(m_urls->opened.first().path(), QStringLiteral("a@x.de,b@x.de"));
    QCOMPARE(setting("MailSeparator").toChar(), QChar(','));
    // Without files the missing key is left unset instead of being filled with the default.
    QCOMPARE(setting("MailAttach").toString(), files.isEmpty() ? QString() : QStringLiteral("attach="));
    // The dialog count runs on from the first call, so an unchanged number means that the second
    // call gave no notice.
    QVERIFY(SendMailMenu::send({}, "S", "B", files));
    QCOMPARE(m_dialogs->count(), notices);
}

void TestSendMailMenu::menuShowsAndStoresTheChoice()
{
    // Stored before the menu is built, so that its check marks can show it. MailAttach stays
    // unset, and neither attachment entry is expected to be checked.
    QSettings().setValue("MailSeparator", QChar(';'));
    SendMailMenu menu(nullptr);
    QCOMPARE(menu.title(), QStringLiteral("Email"));
    QStringList texts;
    QStringList checked;
    QList<QAction *> choices;
    for (QAction *action : menu.actions()) {
        texts.append(action->text());
        if (action->isChecked())
            checked.append(action->text());
        // The two headings are not checkable and drop out. That leaves the comma at 0, the
        // semicolon at 1, "attach=" at 2 and "attachment=" at 3, the indexes used below.
        if (action->isCheckable())
            choices.append(action);
    }
    QCOMPARE(texts, (QStringList{"Adressen Trennzeichen", "Komma (Standard)", "Semikolon (Outlook)", "Anhang",
                                 "attach=", "attachment="}));
    QCOMPARE(checked, QStringList{"Semikolon (Outlook)"});
    choices.at(0)->trigger();
    choices.at(3)->trigger();
    QCOMPARE(setting("MailSeparator").toChar(), QChar(','));
    QCOMPARE(setting("MailAttach").toString(), QStringLiteral("attachment="));
    // The separators exclude each other: triggering the comma has to take the mark from the
    // semicolon.
    QVERIFY(!choices.at(1)->isChecked());
}

QTEST_MAIN(TestSendMailMenu)
#include "TestSendMailMenu.moc"
