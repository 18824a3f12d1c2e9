#pragma once
// Writes entries into a file of the program's own XML format, plain (".xml")
// or compressed (".xqz"). The first entry brings the program, competition
// and contact blocks; every entry is written out (and packed) as it is
// added, so that only one Starter is ever held in memory. The file grows
// beside the target and replaces it in finish() (or, when nobody called it,
// when the writer is destroyed), only when it was written completely; a
// text longer than the program reads back is refused while it is written.

#include "exchange/MeldeExporter.h"

#include <QDomDocument>

#include <memory>

class ExpandedAthlete;
struct SheetHeader;
class QIODevice;
class DraftFile;
class XqzWriter;

class XmlExporter : public MeldeExporter
{
    Q_OBJECT

public:
    XmlExporter(const QString &fileName, int count, int clubId, bool compressed);
    ~XmlExporter() override;

    bool finish() override;
    void discard() override;

    // Writes the file once; false with the reason in errorString().
    bool writeFile();
    QString errorString() const { return m_errorString; }

    static const char *stylesheetUrl();

protected:
    bool addEntry(ACCompetitorSheet &sheet) override;

private:
    [[nodiscard]] bool addHeader(ACCompetitorSheet &sheet);
    [[nodiscard]] bool addContact(ACCompetitorSheet &sheet);
    [[nodiscard]] bool addKopfdaten(QDomElement &starter, ACCompetitorSheet &sheet, const SheetHeader &header);
    void addFigures(QDomElement &starter, ACCompetitorSheet &sheet, const QString &given, const QString &checksum);
    void addSportler(QDomElement &element, const ExpandedAthlete &athlete, bool multiClub);
    static QDomElement append(QDomElement &parent, const QString &tag, const QString &text = QString());
    static QDomElement appendBlock(QDomElement &parent, const QString &tag);
    bool writeHead();
    bool writeStarter();
    bool writeText(const QString &serialised);
    bool openOutput();
    bool failed(const QString &reason);
    // A failed write or pack, told as such.
    bool packFailed();
    // A read the file depends on failed: nothing is written.
    bool unread(const QString &reason);

    // The blocks before the entries; the entries are built one at a time
    // in a document of their own, at the depth they have in the file.
    QDomDocument m_document;
    QDomElement m_root;
    QDomDocument m_entries;
    QDomElement m_startpositionen;
    bool m_headerPending = true;
    bool m_compressed = false;
    bool m_written = false;
    bool m_failed = false;
    int m_added = 0;
    qint64 m_textSize = 0;
    std::unique_ptr<DraftFile> m_file;
    std::unique_ptr<XqzWriter> m_packer;
    QIODevice *m_output = nullptr;
    QString m_errorString;
};

// The age class letter of the own format: 1 'D' ... 7 'E', else '?'.
char akLetter(int ageClass);
