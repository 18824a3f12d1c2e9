// The session ends (logout: SIGTERM) while a modal dialog that the code
// runs with its own exec(), outside the dialog seam, is open, or before
// one is shown: the dialog closes and answers "cancel" at once, so that
// the run ends without waiting for anybody. Each case runs in a process of
// its own (the test program started again as a child), which takes the
// signals as the program does.

#include "platform/QuitSignals.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const char *const ChildCase = "TESSRO_TEST_LOGOUT_DIALOG";

// Nobody at the screen: a dialog still open after five seconds is taken
// as the user's OK (a menu's first entry), so that a run that waits ends.
void answerLater(QWidget *widget)
{
    QTimer::singleShot(5000, widget, [widget] {
        if (auto *dialog = qobject_cast<QDialog *>(widget)) {
            dialog->accept();
        } else if (auto *menu = qobject_cast<QMenu *>(widget)) {
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
}

// How the dialog ended: "cancelled" or "answered", and whether it is still
// on the screen.
void tell(bool cancelled, const QWidget &widget)
{
    std::printf("%s%s\n", cancelled ? "cancelled" : "answered", widget.isVisible() ? ", still shown" : "");
}

// Runs the dialog: the signal comes while it is open (the dialog run from
// the event loop, as the program runs its commands), or it comes first and
// the dialog is shown at the end of the run, once the event loop has
// returned (where a destructor or the last step of the run would show it).
void runDialog(const QByteArray &which)
{
    if (which.startsWith("file dialog")) {
        QFileDialog dialog(nullptr, QStringLiteral("Datei"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        answerLater(&dialog);
        tell(dialog.exec() == QDialog::Rejected, dialog);
    } else if (which.startsWith("menu")) {
        QMenu menu;
        menu.addAction(QStringLiteral("Löschen"));
        answerLater(&menu);
        tell(menu.exec(QPoint(10, 10)) == nullptr, menu);
    } else {
        QProgressDialog progress(QStringLiteral("Arbeit"), QStringLiteral("Abbrechen"), 0, 100);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        // Work that polls its dialog, as long work does, for a bounded
        // number of steps (at least half a minute): the signal comes in the
        // first of them, whatever the machine's load.
        for (int step = 0; !progress.wasCanceled() && step < 3000; ++step) {
            progress.setValue(step % 100);
            QThread::msleep(10);
        }
        tell(progress.wasCanceled(), progress);
    }
}

int runChild(int argc, char **argv, const QByteArray &which)
{
    QApplication app(argc, argv);
    QuitSignals::install();
    if (which.endsWith("at the end of the run")) {
        std::raise(SIGTERM);
        QApplication::exec();
        runDialog(which);
    } else {
        QTimer::singleShot(0, [&which] {
            QTimer::singleShot(100, [] { std::raise(SIGTERM); });
            runDialog(which);
        });
        QApplication::exec();
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestLogoutClosesDialogs : public QObject
{
    Q_OBJECT

private slots:
    void dialogAnswersCancel_data();
    void dialogAnswersCancel();
};

void TestLogoutClosesDialogs::dialogAnswersCancel_data()
{
    QTest::addColumn<QByteArray>("which");
    for (const char *dialog : {"file dialog", "menu", "progress dialog"}) {
        for (const char *when : {" open", " at the end of the run"}) {
            const QByteArray which = QByteArray(dialog) + when;
            QTest::newRow(which.constData()) << which;
        }
    }
}

void TestLogoutClosesDialogs::dialogAnswersCancel()
{
    QFETCH(QByteArray, which);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(ChildCase), QString::fromLatin1(which));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY2(child.waitForFinished(TestSupport::LongWaitMs), "the dialog waits");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("cancelled\n"));
}

int main(int argc, char **argv)
{
    const QByteArray which = qgetenv(ChildCase);
    if (!which.isEmpty())
        return runChild(argc, argv, which);
    QApplication app(argc, argv);
    TestLogoutClosesDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestLogoutClosesDialogs.moc"
