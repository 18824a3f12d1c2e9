#pragma once
// Reads a federation (BDR/Kuras) entry file, root "Kunstradmeldung": the
// registering club with its contact person, the clubs and athletes of the
// starters, one entry per starter with its best performance and figures,
// the competition and the rule year of the file.

#include "exchange/MeldeImporter.h"

#include <QDomDocument>
#include <QFile>

class KurasXmlImport : public MeldeImporter
{
    Q_OBJECT

public:
    explicit KurasXmlImport(const QString &fileName);
    ~KurasXmlImport() override;

    bool ImportVereine() override;
    bool ImportSportler() override;
    bool ImportWettbewerb(Competition &competition) override;
    int ReglementVersion() override;
    bool ImportStarter() override;

    bool decodeKopf(const QDomNode &kopf, ACCompetitorData &entry);
    bool decodeUebungen(const QDomNode &starter, ACCompetitorData &entry);
    bool decodeVereinStarter(const QDomNode &start, Club &club);
    bool decodeSportler(const QDomNode &start, Athlete &athlete);

private:
    void readDocument();
    QList<QDomElement> starters() const;
    bool starterChild(const QDomElement &child, ACCompetitorData &entry, int &athleteCount);
    bool addStarterAthlete(const QDomElement &sportler, ACCompetitorData &entry, int &athleteCount);
    int ownClubOf(const QDomNode &sportler);
    void readContact(const QDomNode &verantwortlich, Athlete &contact);
    bool readBest(const QDomNode &kopf, ACCompetitorData &entry);

    QDomDocument doc;
    QFile file;
};

// The first element of that tag name below start (the document when start
// is null): direct children first, then each child's subtree in turn.
QDomNode getNode(const QString &tagName, const QDomNode *start);
QDomNode getNode(const QString &tagName, const QDomDocument &document);
