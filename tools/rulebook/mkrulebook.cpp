// mkrulebook [--full] FILE [VERSION]
// Writes the synthetic rulebook to FILE with the version text VERSION
// (default: 01.01. of the current year); --full adds a catalogue of real
// size (about 1,000 figures).

#include "files/Dialogs.h"
#include "RulebookBuilder.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// A build step has no screen: the database layer's message boxes go to
// standard error instead.
class StderrDialogs : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        QTextStream(stderr) << "mkrulebook: " << request.text << "\n";
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
    }
};

// The database layer's debug lines ("DalvoDB::close()") belong in the
// program's log, not in the build's output; warnings still go to standard
// error.
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        QTextStream(stderr) << "mkrulebook: " << text << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(keepWarnings);
    QStringList args = app.arguments();
    const bool full = args.removeAll(QStringLiteral("--full")) > 0;
    QTextStream err(stderr);
    StderrDialogs dialogs;
    Dialogs::setHandler(&dialogs);
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: mkrulebook [--full] FILE [VERSION]\n";
        return 2;
    }
    const QString version = args.size() == 3 ? args.at(2) : RulebookBuilder::currentVersion();
    QString error;
    const RulebookBuilder::Variant variant =
        full ? RulebookBuilder::fullSize(version) : RulebookBuilder::standard(version);
    if (!RulebookBuilder::build(args.at(1), variant, &error)) {
        err << "mkrulebook: " << error << "\n";
        return 1;
    }
    return 0;
}
