#pragma once
// Printing into a PDF file, whole or not at all. Qt's PDF engine writes as
// it paints and reports no failed write: on a full disk it leaves a cut or
// empty file. Here the printer writes a draft beside the file instead, and
// the draft takes the file's place only when it is whole (it ends with the
// trailer and its cross-reference table stands where the trailer says);
// otherwise the draft is removed and an existing file stays as it was. The
// PDF takes the rights of any file the user makes: it is there to be shared
// (DraftFile).

#include <QCoreApplication>
#include <QString>

#include <functional>

class QIODevice;
class QPainter;
class QPrinter;
class QWidget;

class WholePdf
{
    Q_DECLARE_TR_FUNCTIONS(WholePdf)

public:
    // Runs paint onto printer. When the printer writes a PDF file, false
    // with the reason when the file could not be written whole; any other
    // printer is left as paint leaves it.
    // A paint that can fail (a read the pages depend on) returns false with
    // its reason: the PDF's draft is then dropped and an existing file stays
    // as it was; a paint onto any other printer aborts its job before it
    // ends its painter. painted tells such a failure from a failed write.
    // A paint stopped at its progress (the user's cancel, the program's end)
    // returns false with an empty reason: it is taken back the same way, and
    // told to nobody.
    using CheckedPaint = std::function<bool(QString *reason)>;
    static bool printChecked(QPrinter *printer, const CheckedPaint &paint, QString *reason, bool *painted);
    // The same, and one box over parent that tells why nothing was printed
    // or why the PDF file could not be written; true when all went out.
    static bool printOrTell(QPrinter *printer, const CheckedPaint &paint, QWidget *parent);
    // Tells the user in a box over parent that the printer's PDF file could
    // not be written, and why.
    static void tellUnwritten(QPrinter *printer, const QString &reason, QWidget *parent);
    // Tells the user in a box over parent that nothing was printed because
    // of reason (a failed read).
    static void tellUnprinted(const QString &reason, QWidget *parent);

    // Begins painting on printer; false with the reason, said so that the
    // user knows what to do, when the printer or its file cannot be painted
    // on.
    [[nodiscard]] static bool begin(QPainter *painter, QPrinter *printer, QString *reason);
    // Begins on printer, paints the pages and ends: false with the reason
    // when the printer cannot be painted on or paint fails, and a real
    // printer's job is then aborted before the painter ends, so that nothing
    // comes out. Every paint of pages that can fail goes through this.
    using PagePaint = std::function<bool(QPainter *painter, QString *reason)>;
    [[nodiscard]] static bool paintPages(QPrinter *printer, const PagePaint &paint, QString *reason);

    // Whether the PDF file is whole: not empty, ending with the trailer,
    // its cross-reference table where the trailer points.
    static bool isWhole(const QString &fileName);
    static bool isWhole(QIODevice *file);
};
