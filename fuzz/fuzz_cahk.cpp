// Writes arbitrary bytes to a file and runs the CAHK import on it as the
// import dialog does: the workbook goes through the real spreadsheet
// readers (.xlsx for a zip container, .xls for a compound file)
// and the whole reading protocol runs on what they give.

#include "db/Competition.h"
#include "files/Dialogs.h"
#include "exchange/CahkImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class AnswerOk : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &) override { return QMessageBox::Ok; }
};

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static AnswerOk answers;
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("entry.xls"));
    static const bool ready = [] {
        qInstallMessageHandler(quiet);
        Dialogs::setHandler(&answers);
        return true;
    }();
    Q_UNUSED(ready)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            return 0;
    }
    CahkImport import(path);
    import.Import();
    Competition competition;
    import.ImportWettbewerb(competition);
    import.ReglementVersion();
    return 0;
}
