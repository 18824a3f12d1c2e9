/*
 * Feeds addresses to openWebLink() through a handler that records them instead of opening a
 * browser, and compares both the returned value and the recorded calls with the data row. The
 * handler is set through a static function, so the test puts the previous one back.
 */
#include "platform/UrlOpener.h"

#include <QtTest>

class TestUrlOpener : public QObject
{
    Q_OBJECT

private slots:
    void onlyWebLinksOpen_data();
    void onlyWebLinksOpen();
};

void TestUrlOpener::onlyWebLinksOpen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << "http://example.org/a" << true;
    QTest::newRow("https, upper case") << "HTTPS://example.org/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("mailto") << "mailto:a@example.org" << false;
    QTest::newRow("relative") << "calendar.html" << false;
    QTest::newRow("http without host") << "http:///path" << false;
}

void TestUrlOpener::onlyWebLinksOpen()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QList<QUrl> seen;
    const UrlOpener::Handler previous = UrlOpener::setHandler([&seen](const QUrl &url) {
        seen.append(url);
        return true;
    });
    QCOMPARE(UrlOpener::openWebLink(QUrl(address)), opened);
    // A refused address must not reach the handler, and an accepted one reaches it once.
    QCOMPARE(seen.size(), opened ? 1 : 0);
    UrlOpener::setHandler(previous);
}

QTEST_GUILESS_MAIN(TestUrlOpener)
#include "TestUrlOpener.moc"
