#include "exchange/XmlEntryImport.h"

#include "files/LongWork.h"
#include "files/RichText.h"
#include "exchange/XmlCarriedInput.h"
#include "exchange/XqzFile.h"


XmlEntryImport::XmlEntryImport(const QString &fileName, const XmlElementTree::Use &use,
                               const XmlElementTree::Budget &budget)
    : MeldeImporter(fileName), m_document(use, budget)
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
    const qint64 kilobytes = (carried.size() + 1023) / 1024;
    const QString label =
        kilobytes > 0 ? tr("Die Datei wird gelesen: %1 von %2 KB ...") : tr("Die Datei wird gelesen: %1 KB ...");
    LongWork work(label, kilobytes);
    const bool read = m_document.read(&carried, &message, &line, &column);
    const bool hasRoot = found(getNode(root));
    const QString syntaxError = tr("XML-Syntaxfehler %1 (Zeile %2, Spalte %3)")
                                    .arg(message, QString::number(line), QString::number(column));
    // A read the user or the end of the program stopped is no file's fault.
    if (refuseWhenStopped()) {
        m_document.clear();
        return;
    }
    // A container refused as it was unpacked (damaged, cut off, longer than
    // the program reads) gives no entry file, not even a part of one: its
    // reason is the one message, as is a text no value can be or any other
    // limit of what an entry file holds. So does a file that is not
    // well-formed: what follows its error (entries, the rest of an entry, an
    // expansion beyond the parser's limit) would be taken as not there.
    if (container && container->notContainer())
        refuseFile(container->errorString(), tr("Bitte wählen Sie beim Import den Dateityp, der zur Datei passt."));
    else if (container && container->beyondLimit())
        refuseBeyondLimit(container->errorString());
    else if (container && container->failed())
        refuseFile(container->errorString());
    else if (m_document.beyondLimit())
        refuseBeyondLimit(message);
    else if (!read)
        refuseFile(tr("Sie ist beschädigt oder keine Meldedatei (%1).").arg(richTextValue(syntaxError)));
    else if (!hasRoot)
        refuseFile(otherFormat, tr("Bitte wählen Sie beim Import den Dateityp, der zur Datei passt."));
    if (refused())
        m_document.clear();
}
