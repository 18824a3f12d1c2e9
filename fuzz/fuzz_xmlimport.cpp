// Feeds arbitrary bytes to the own-format entry reader, as a plain file or,
// when the first byte is odd, as a compressed one: the rest packed by the
// writer, or, when the first byte's second bit is set too, the rest as the
// container's own bytes, so that a crafted container is a seed.

#include "db/Competition.h"
#include "files/Dialogs.h"
#include "exchange/XmlImport.h"
#include "exchange/XqzFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>

namespace {

class SilentDialogs : public DialogHandler
{
public:
    QMessageBox::StandardButton answer(const DialogRequest &request) override
    {
        return request.defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : request.defaultButton;
    }
};

// Removed when the run ends.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static SilentDialogs dialogs;
    Dialogs::setHandler(&dialogs);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const bool compressed = size > 0 && (data[0] & 1);
    const bool container = compressed && (data[0] & 2);
    const QString name = scratch().filePath(compressed ? QStringLiteral("123.xqz") : QStringLiteral("123.xml"));
    {
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        if (container)
            file.write(bytes.mid(1));
        else if (compressed)
            writeCompressed(bytes.mid(1), &file);
        else
            file.write(bytes);
    }
    XmlImport reader(name);
    reader.Import();
    Competition event;
    reader.ImportWettbewerb(event);
    reader.ReglementVersion();
    return 0;
}
