#pragma once
// Writes the chosen score sheets as one federation (BDR/Kuras) entry file:
// with the first sheet the registering club, the competition and the contact
// person, which the federation requires, then one Starter per sheet. The
// file is written whole by finish() or save() (or, when nobody did, when the
// writer is destroyed).

#include "db/Club.h"
#include "db/Competition.h"
#include "exchange/MeldeExporter.h"

#include <QDomDocument>

class QIODevice;

class KurasXmlExporter : public MeldeExporter
{
    Q_OBJECT

public:
    KurasXmlExporter(const QString &fileName, int count, int clubId);
    ~KurasXmlExporter() override;

    // Writes the file whole or not at all, quietly: the reason of a failure
    // (or of a refused registration) is in error.
    bool finish() override;
    void discard() override { saved = true; }
    void letGo() override;
    bool addBlocks(ACCompetitorSheet &sheet);

    // The document as the file holds it; false when the registration was
    // refused or the device failed.
    bool write(QIODevice *device);
    // Writes the file whole or not at all; the reason of a failure is in
    // error and shown to the user. Called by the destructor unless done.
    bool save();
    bool isRefused() const { return doc.isNull(); }

protected:
    bool addEntry(ACCompetitorSheet &sheet) override;

private:
    bool refuse();
    // The members of the sheet could not be read: says so in error.
    bool unread(ACCompetitorSheet &sheet);
    bool ofRegisteringClub(ACCompetitorSheet &sheet);
    QDomElement append(QDomElement &parent, const QString &tag, const QString &text = QString());
    bool appendKopf(QDomElement &starter, ACCompetitorSheet &sheet);
    bool appendAthletes(QDomElement &starter, ACCompetitorSheet &sheet);
    void appendFigures(QDomElement &starter, ACCompetitorSheet &sheet);
    void appendCompetition(const Competition &competition);
    bool reportAddresses(ACCompetitorSheet &sheet, QString &addresses);

    QDomDocument doc;
    QDomElement root;
    Club registeringClub;
    bool firstStarter = true;
    bool saved = false;
};
