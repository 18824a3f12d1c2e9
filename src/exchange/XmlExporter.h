#pragma once
// Writes entries into a file of the program's own XML format, plain (".xml")
// or compressed (".xqz"). The document grows in memory, one Starter per
// addStarter; the first entry also brings the program, competition and
// contact blocks. The file is written whole by finish() (or, when nobody
// did, when the writer is destroyed): an existing file is replaced only when
// the new one was written completely.

#include "exchange/MeldeExporter.h"

#include <QDomDocument>

class ExpandedAthlete;
struct SheetHeader;
class QIODevice;

class XmlExporter : public MeldeExporter
{
    Q_OBJECT

public:
    XmlExporter(const QString &fileName, int count, int clubId, bool compressed);
    ~XmlExporter() override;

    bool addStarter(ACCompetitorSheet &sheet) override;
    bool finish() override;
    void discard() override { m_written = true; }

    // The complete file text (declaration, stylesheet line, document).
    QByteArray text();
    bool write(QIODevice *device);
    // Writes the file once; false with the reason in errorString().
    bool writeFile();
    QString errorString() const { return m_errorString; }

    static const char *stylesheetUrl();

private:
    bool addHeader(ACCompetitorSheet &sheet);
    void addContact(ACCompetitorSheet &sheet);
    void addKopfdaten(QDomElement &starter, ACCompetitorSheet &sheet, const SheetHeader &header);
    void addFigures(QDomElement &starter, ACCompetitorSheet &sheet, const QString &given, const QString &checksum);
    void addSportler(QDomElement &element, const ExpandedAthlete &athlete, bool multiClub);
    QDomElement append(QDomElement &parent, const QString &tag, const QString &text = QString());
    QDomElement appendBlock(QDomElement &parent, const QString &tag);

    QDomDocument m_document;
    QDomElement m_root;
    QDomElement m_startpositionen;
    bool m_headerPending = true;
    bool m_compressed = false;
    bool m_written = false;
    QString m_errorString;
};

// The age class letter of the own format: 1 'D' ... 7 'E', else '?'.
char akLetter(int ageClass);
