#pragma once
// Reads a federation (BDR/Kuras) entry file, root "Kunstradmeldung": the
// registering club with its contact person, the clubs and athletes of the
// starters, one entry per starter with its best performance and figures,
// the competition and the rule year of the file.

#include "files/OutsideFile.h"
#include "exchange/XmlEntryImport.h"

class KurasXmlImport : public XmlEntryImport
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

    bool decodeKopf(int kopf, ACCompetitorData &entry);
    bool decodeUebungen(int starter, ACCompetitorData &entry);
    bool decodeVereinStarter(int start, Club &club);
    bool decodeSportler(int start, Athlete &athlete);

private:
    QVector<int> starters() const;
    QVector<int> childElements(int parent, const QString &tag = QString()) const;
    // The text of the first element named tag below start: empty when it
    // has none, null when there is no such element.
    QString textBelow(int start, const QString &tag) const;
    bool starterChild(int child, ACCompetitorData &entry, int &athleteCount);
    bool addStarterAthlete(int sportler, ACCompetitorData &entry, int &athleteCount);
    int ownClubOf(int sportler);
    void readContact(int verantwortlich, Athlete &contact);
    bool readBest(int kopf, ACCompetitorData &entry);

    OutsideFile file;
};
