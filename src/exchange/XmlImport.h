#pragma once
// Reads an entry file of the program's own XML format (".xml", or the same
// text compressed as ".xqz") into the clubs, persons and entries of the
// readers' base. Elements are found at any depth below the block that should
// hold them; the age class letter, the figure positions and the declared
// points are strict, and one bad value ends the import with a message that
// names the score sheet.

#include "exchange/XmlEntryImport.h"

class XmlImport : public XmlEntryImport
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

    // Pictures claiming more pixels than this are refused unread.
    static constexpr qint64 MaxLogoPixels = 2048LL * 2048LL;

private:
    void readDocument(QIODevice *input, const XqzReader *container = nullptr);
    void readContact(Club &club);
    bool registeringClub(Club &club) const;
    bool decodeVerein(int node, Club &club) const;
    bool decodeSportler(int node, Athlete &athlete) const;
    bool decodeKopfdaten(int kopfdaten, ACCompetitorData &entry);
    bool decodeMembers(int kopfdaten, ACCompetitorData &entry, int starterClub);
    bool decodeFigures(int starter, ACCompetitorData &entry);
    int starterClub(int starter, Club &club);
    int ownClub(int member, int fallback);
    void decodeLogo();
    QVector<int> starters() const;
    void takeStartNumberFromName();
    // The text of the first element named tag below start; empty when none.
    QString textOf(const QString &tag, int start) const;
};

// True when the picture is of a format read from outside and its declared
// size may be decoded as a logo.
bool logoSizeAcceptable(const QByteArray &picture);
