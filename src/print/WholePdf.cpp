#include "print/WholePdf.h"

#include "files/DraftFile.h"
#include "files/FileRefusal.h"
#include "files/Dialogs.h"
#include "files/RichText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QStorageInfo>
#include <QWidget>

namespace {

// The trailer's "startxref", its offset and "%%EOF" lie within the end.
constexpr qint64 TailSize = 1024;

// A box's title: its window's, else the fallback.
QString boxTitle(QWidget *parent, const QString &fallback)
{
    const QString title = parent ? parent->window()->windowTitle() : QString();
    return title.isEmpty() ? fallback : title;
}

// The files printers write while their drafts stand in for them: a box
// names the file the user chose, not the draft's.
QHash<const QPrinter *, QString> &targets()
{
    static QHash<const QPrinter *, QString> drafting;
    return drafting;
}

QString chosenFile(const QPrinter *printer)
{
    return targets().value(printer, printer->outputFileName());
}

// Everything else is a job for a printer (or a printer's own engine), which
// can be aborted, but not taken back once it is ended.
bool writesPdfFile(const QPrinter *printer)
{
    return printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
}

} // namespace

bool WholePdf::isWhole(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && isWhole(&file);
}

bool WholePdf::isWhole(QIODevice *file)
{
    const qint64 size = file->size();
    if (size == 0 || !file->seek(qMax<qint64>(0, size - TailSize)))
        return false;
    const QByteArray tail = file->read(TailSize).trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const int at = tail.lastIndexOf("startxref");
    if (at < 0)
        return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= size || !file->seek(xref))
        return false;
    return file->read(4) == "xref";
}

// Qt's PDF engine opens its file by name: it gets the name that reaches the
// open draft through this process's descriptor, so that a link another
// account puts in the draft's place is never written through.
bool WholePdf::printChecked(QPrinter *printer, const CheckedPaint &paint, QString *reason, bool *painted)
{
    *painted = true;
    const QString target = printer->outputFileName();
    if (!writesPdfFile(printer)) {
        *painted = paint(reason);
        return *painted;
    }
    DraftFile draft(target);
    if (!draft.open(reason))
        return false;
    printer->setOutputFileName(draft.writerPath());
    targets().insert(printer, target);
    *painted = paint(reason);
    targets().remove(printer);
    printer->setOutputFileName(target);
    if (!*painted)
        return false;
    if (!isWhole(&draft.draft())) {
        const QStorageInfo disk(QFileInfo(draft.fileName()).absolutePath());
        *reason = disk.isValid() && disk.bytesAvailable() < 64 * 1024
            ? FileRefusal::text(FileRefusal::NoSpace, target)
            : FileRefusal::text(FileRefusal::DiskError, target);
        return false;
    }
    return draft.commit(DraftFile::AsUsual, reason);
}

bool WholePdf::begin(QPainter *painter, QPrinter *printer, QString *reason)
{
    if (painter->begin(printer))
        return true;
    const QString file = chosenFile(printer);
    if (!file.isEmpty()) {
        *reason = tr("Die Datei %1 kann nicht geschrieben werden. Wählen Sie einen anderen Ordner oder Namen.")
                      .arg(richTextValue(QDir::toNativeSeparators(file)));
    } else {
        *reason = tr("Der Drucker %1 kann nicht angesprochen werden. Prüfen Sie, ob er eingeschaltet und "
                     "eingerichtet ist, oder wählen Sie einen anderen Drucker.")
                      .arg(richTextValue(printer->printerName()));
    }
    return false;
}

bool WholePdf::paintPages(QPrinter *printer, const PagePaint &paint, QString *reason)
{
    QPainter painter;
    if (!begin(&painter, printer, reason))
        return false;
    const bool painted = paint(&painter, reason);
    if (!painted && !writesPdfFile(printer))
        printer->abort();
    painter.end();
    return painted;
}

bool WholePdf::printOrTell(QPrinter *printer, const CheckedPaint &paint, QWidget *parent)
{
    QString reason;
    bool painted = true;
    if (printChecked(printer, paint, &reason, &painted))
        return true;
    if (!painted && reason.isEmpty())
        return false;
    if (painted)
        tellUnwritten(printer, reason, parent);
    else
        tellUnprinted(reason, parent);
    return false;
}

void WholePdf::tellUnwritten(QPrinter *printer, const QString &reason, QWidget *parent)
{
    Dialogs::critical(boxTitle(parent, QStringLiteral("PDF")),
                      tr("Die PDF-Datei %1 konnte nicht geschrieben werden:<br><br>%2<br><br>Eine schon vorhandene Datei dieses "
                         "Namens ist unverändert.")
                          .arg(richTextValue(QDir::toNativeSeparators(printer->outputFileName())), reason),
                      parent);
}

void WholePdf::tellUnprinted(const QString &reason, QWidget *parent)
{
    Dialogs::critical(boxTitle(parent, QString()), tr("Es wurde nichts gedruckt.<br><br>") + reason, parent);
}
