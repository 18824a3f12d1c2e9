/*
 * Checks that one event filter on the application holds back or lets through the tooltips of all
 * windows, and that each switch is stored as the setting TOOLTIP. Two counting widgets are sent
 * tooltip events directly; the filter sees them first, so a count rises only when it lets them
 * pass.
 */
#include "StoredValues.h"
#include "ui/TooltipEater.h"
#include "TestSupport.h"
#include "db/DalvoDB.h"
#include "db/DalvoProps.h"

#include <QtTest>

#include <QApplication>
#include <QHelpEvent>

namespace {

class TooltipCounter : public QWidget
{
public:
    int tooltips = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            ++tooltips;
        return QWidget::event(event);
    }
};

} // namespace

class TestTooltipEater : public QObject
{
    Q_OBJECT

private slots:
    void switchesEveryWindowAndStores();
};

void TestTooltipEater::switchesEveryWindowAndStores()
{
    TestSupport::TempDir dir;
    DalvoDB db;
    QVERIFY(db.open(dir.path(QStringLiteral("data.ldb")), false));
    DalvoProps::instance()->setDB(&db);
    TooltipEater eater;
    qApp->installEventFilter(&eater);
    TooltipCounter first, second;
    auto askTooltip = [](QWidget &widget) {
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(&widget, &help);
    };
    askTooltip(first);
    askTooltip(second);
    QCOMPARE(first.tooltips + second.tooltips, 0); // off from the start
    eater.setTooltip(true);
    QCOMPARE(StoredValues::settingInt("TOOLTIP", -1), 1);
    askTooltip(first);
    askTooltip(second);
    QCOMPARE(first.tooltips + second.tooltips, 2);
    eater.setTooltip(false);
    QCOMPARE(StoredValues::settingInt("TOOLTIP", -1), 0);
    askTooltip(first);
    // Still 1 from the round in which tooltips were on.
    QCOMPARE(first.tooltips, 1);
    // The database is a local object, so the settings must let go of it before it is destroyed.
    DalvoProps::instance()->setDB(nullptr);
}

QTEST_MAIN(TestTooltipEater)
#include "TestTooltipEater.moc"
