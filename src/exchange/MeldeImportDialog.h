#pragma once
// The interactive face of an import: the file dialog, the reader that fits
// the chosen type, in interactive mode a summary of the file with the
// question whether to import it, the import run with a progress dialog that
// can be cancelled, and the record editors for new or faulty records. Also
// imports files named on the command line, whose names may have been split
// at blanks.

#include "exchange/MeldeImportEngine.h"

#include <QStringList>

#include <memory>

class DateiDialog;
class MeldeImporter;
class QProgressDialog;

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
    // One progress dialog for the run's long phases, with the run's way out.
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
    QProgressDialog *progressDialog() const { return m_progress.get(); }

    // Phases of fewer records finish without a progress dialog.
    static constexpr int ProgressThreshold = 50;
    static QString phaseText(Phase phase);

private:
    bool askBeforeImport(MeldeImporter &reader);
    void showFailure(const QString &fileName);
    void showNoEntries();

    DateiDialog *m_DateiDialog = nullptr;
    QString m_fileName;
    // The sheet handed to editSheet failed its checks.
    bool m_failedChecks = false;
    std::unique_ptr<QProgressDialog> m_progress;
    Phase m_progressPhase = Sheets;
};
