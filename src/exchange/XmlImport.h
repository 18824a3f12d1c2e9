#pragma once
// Reads an entry file of the program's own XML format (".xml", or the same
// text compressed as ".xqz") into the clubs, persons and entries of the
// readers' base. Elements are found at any depth below the block that should
// hold them; the age class letter, the figure positions and the declared
// points are strict, and one bad value ends the import with a message that
// names the score sheet.

#include "exchange/MeldeImporter.h"

#include <QDomDocument>

class XmlImport : public MeldeImporter
{
    Q_OBJECT

public:
    explicit XmlImport(const QString &fileName);
    ~XmlImport() override;

    bool ImportVereine() override;
    bool ImportSportler() override;
    bool ImportWettbewerb(Competition &competition) override;
    int ReglementVersion() override;
    bool ImportStarter() override;

    // The first element named tag below start (the document when start is
    // null): the direct children first, then each child's subtree in turn.
    QDomNode getNode(const QString &tag, const QDomNode *start = nullptr) const;

    // Pictures claiming more pixels than this are refused unread.
    static constexpr qint64 MaxLogoPixels = 2048LL * 2048LL;

private:
    void readDocument(const QByteArray &bytes);
    void readContact(Club &club);
    bool decodeVerein(const QDomNode &node, Club &club) const;
    bool decodeSportler(const QDomNode &node, Athlete &athlete) const;
    bool decodeKopfdaten(const QDomNode &kopfdaten, ACCompetitorData &entry) const;
    bool decodeMembers(const QDomNode &kopfdaten, ACCompetitorData &entry, int starterClub);
    bool decodeFigures(const QDomNode &starter, ACCompetitorData &entry);
    bool failEntry(const ACCompetitorData &entry, const char *text);
    int starterClub(const QDomNode &starter, Club &club);
    int ownClub(const QDomNode &member, int fallback);
    void decodeLogo();
    QList<QDomNode> starters() const;
    void takeStartNumberFromName();

    QDomDocument m_document;
};

// True when the picture's declared size may be decoded as a logo.
bool logoSizeAcceptable(const QByteArray &picture);
