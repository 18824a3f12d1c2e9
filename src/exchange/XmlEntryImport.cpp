#include "exchange/XmlEntryImport.h"

#include "db/Dialogs.h"
#include "db/RichText.h"
#include "exchange/XmlCarriedInput.h"
#include "exchange/XqzFile.h"

XmlEntryImport::XmlEntryImport(const QString &fileName, const XmlElementTree::Use &use)
    : MeldeImporter(fileName), m_document(use)
{
}

XmlEntryImport::~XmlEntryImport() = default;

int XmlEntryImport::getNode(const QString &tag, int start) const
{
    return m_document.find(tag, start);
}

// External entities are never fetched, and internal ones stop at the
// stream reader's expansion limit as a syntax error.
void XmlEntryImport::readDocument(QIODevice *input, const QString &root, const QString &otherFormat,
                                  const XqzReader *container)
{
    QString message;
    int line = 0;
    int column = 0;
    XmlCarriedInput carried(input);
    carried.open(QIODevice::ReadOnly);
    const bool read = m_document.read(&carried, &message, &line, &column);
    const bool hasRoot = found(getNode(root));
    const QString syntaxError = QStringLiteral("XML-Syntax-Error %1 (line %2, column %3)")
                                    .arg(message, QString::number(line), QString::number(column));
    // A container refused as it was unpacked (damaged, cut off, longer than
    // the program reads) gives no entry file, not even a part of one: its
    // reason is the one message, as is a text no value can be or any other
    // limit of what an entry file holds.
    if (container && container->failed())
        refuseFile(container->errorString());
    else if (m_document.beyondLimit())
        refuseFile(message);
    else if (!hasRoot && !read)
        refuseFile(tr("Sie ist beschädigt oder keine Meldedatei (%1).").arg(richTextValue(syntaxError)));
    else if (!hasRoot)
        refuseFile(otherFormat, tr("Bitte wählen Sie beim Import den Dateityp, der zur Datei passt."));
    if (refused()) {
        m_document.clear();
        return;
    }
    if (!read) {
        error = syntaxError;
        Dialogs::information(QString::fromLatin1(metaObject()->className()),
                             tr("Beim Einlesen der Meldedatei ist folgende Warnung aufgetreten:<br>%1<br><br>"
                                "Sollten im anschließenden Import <b>unerwartete Fehler</b> auftreten, ist die "
                                "<b>Datei beschädigt</b>. Anderenfalls konnte die Meldung trotzdem gelesen werden.<br>")
                                 .arg(richTextValue(error)));
    }
}
