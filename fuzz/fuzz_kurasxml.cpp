// Feeds arbitrary bytes to the federation entry-file reader as a file and
// runs the whole reading protocol of the import dialog on it.

#include "db/Competition.h"
#include "files/Dialogs.h"
#include "exchange/KurasXmlImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

class SilentDialogs : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &) override { return QMessageBox::Ok; }
};

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SilentDialogs dialogs;
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("entry.xml"));
    static bool ready = [] {
        qInstallMessageHandler(quiet);
        Dialogs::setHandler(&dialogs);
        return true;
    }();
    Q_UNUSED(ready)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    KurasXmlImport reader(path);
    reader.Import();
    Competition competition;
    reader.ImportWettbewerb(competition);
    reader.ReglementVersion();
    reader.Import();
    return 0;
}
