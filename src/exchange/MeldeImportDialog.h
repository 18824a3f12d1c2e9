#pragma once
// The interactive face of an import: the file dialog, the reader that fits
// the chosen type, in interactive mode a summary of the file with the
// question whether to import it, the import run, and the record editors for
// new or faulty records. The reading of the file and the run are one long
// work (LongWork) with its progress and its way out; in interactive mode
// the question parts them. Also
// imports files named on the command line, whose names may have been split
// at blanks.

#include "exchange/MeldeImportEngine.h"
#include "files/LongWork.h"

#include <QStringList>

#include <memory>
#include <optional>

class DateiDialog;
class MeldeImporter;

class MeldeImportDialog : public MeldeImportEngine
{
    Q_OBJECT

public:
    explicit MeldeImportDialog(bool interactive);
    ~MeldeImportDialog() override;

    void editClub(AddressDB *db, Club &club) override;
    void athleteIncomplete(AddressDB *db, Athlete &athlete) override;
    void editAthlete(AddressDB *db, Athlete &athlete) override;
    void importError(ACCompetitorSheet &sheet) override;
    void editSheet(ACCompetitorSheet &sheet) override;
    // The run's long phases, each a phase of its long work.
    bool progress(Phase phase, int done, int total) override;

    bool doImport(MeldeListeDB *db, ReglementDB *rulebook);
    void importFiles(const QStringList &names, MeldeListeDB *db, ReglementDB *rulebook);
    // The import of a file already chosen: the reader of the code, the
    // question in interactive mode, the run and its failure message.
    bool importFile(const QString &name, int code, MeldeListeDB *db, ReglementDB *rulebook);

    static QString getImportPath();
    static void setImportPath(const QString &folder);
    static QString expandWildcardPath(QString path);
    // The reader of a file type; null for types that cannot be read yet.
    static MeldeImporter *createReader(int code, const QString &fileName);
    static QString summaryText(MeldeImporter &reader);

    DateiDialog *fileDialog() const { return m_DateiDialog; }

    static QString phaseText(Phase phase);

private:
    bool askBeforeImport(MeldeImporter &reader, const QString &summary);
    void showFailure(const QString &fileName);
    void showNoEntries();
    // Lets the records of the file and of the run go under work (one made
    // when none runs), as many as the file has entries, and then the reader.
    void letGoFile(std::unique_ptr<MeldeImporter> reader, std::optional<LongWork> &work);

    DateiDialog *m_DateiDialog = nullptr;
    QString m_fileName;
    // The sheet handed to editSheet failed its checks.
    bool m_failedChecks = false;
    // The phase the run's long work shows; none before the run's first.
    int m_progressPhase = -1;
};
