#include "exchange/MeldeImportDialog.h"

#include "files/CancellableWork.h"
#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "files/LongWork.h"
#include "db/MissingHook.h"
#include "db/ProgramLocale.h"
#include "files/RichText.h"
#include "exchange/DateiDialog.h"
#include "exchange/FileFormat.h"
#include "exchange/CahkImport.h"
#include "exchange/ImportEditors.h"
#include "exchange/KurasFbImport.h"
#include "exchange/KurasXmlImport.h"
#include "exchange/XmlImport.h"
#include "registration/MeldeListeDB.h"
#include "sheet/ACCompetitorSheet.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <optional>

namespace {

template<typename Reader>
MeldeImporter *create(const QString &fileName)
{
    return new Reader(fileName);
}

struct ReaderEntry
{
    int code;
    MeldeImporter *(*create)(const QString &fileName);
};

// The readers by file type; a type without a line cannot be read.
const ReaderEntry readers[] = {
    {FormatKurasMe5, create<KurasFbImport>},
    {FormatKurasXml, create<KurasXmlImport>},
    {FormatXml, create<XmlImport>},
    {FormatCompressedXml, create<XmlImport>},
    {FormatXmlAny, create<XmlImport>},
    {FormatHKG, create<CahkImport>},
};

} // namespace

MeldeImportDialog::MeldeImportDialog(bool interactive)
{
    this->interactive = interactive;
}

MeldeImportDialog::~MeldeImportDialog()
{
    delete m_DateiDialog;
}

MeldeImporter *MeldeImportDialog::createReader(int code, const QString &fileName)
{
    for (const ReaderEntry &entry : readers) {
        if (entry.code == code)
            return entry.create(fileName);
    }
    return nullptr;
}

// A folder that could not be read lets the file dialog start where it
// starts without one.
QString MeldeImportDialog::getImportPath()
{
    const StoredSetting folder = DalvoProps::instance()->read("MELDE_IMPORT_PATH");
    if (!folder.isRead())
        qWarning().noquote() << "MeldeImportDialog: the import folder is not read:" << folder.reason();
    return folder.text();
}

void MeldeImportDialog::setImportPath(const QString &folder)
{
    qDebug().noquote() << "MeldeImportDialog::setImportPath" << folder;
    // The import that follows writes the same database and tells its own
    // failure; a lost folder only means the next dialog starts elsewhere.
    if (!DalvoProps::instance()->setString("MELDE_IMPORT_PATH", folder))
        qWarning().noquote() << "MeldeImportDialog: the import folder is not stored:"
                             << DalvoProps::instance()->lastError();
}

bool MeldeImportDialog::doImport(MeldeListeDB *db, ReglementDB *rulebook)
{
    if (!m_DateiDialog)
        m_DateiDialog = new DateiDialog(nullptr, true, nullptr, FormatXmlAny, &interactive);
    else
        m_DateiDialog->setInteractive(interactive);
    m_DateiDialog->setPath(getImportPath());
    if (!m_fileName.isEmpty())
        m_DateiDialog->setFilename(m_fileName);
    m_DateiDialog->exec();
    const QString name = m_DateiDialog->getFilename();
    const int code = m_DateiDialog->getFormat(true);
    if (name.isEmpty()) {
        qDebug() << "Import skipped";
        return false;
    }
    return importFile(name, code, db, rulebook);
}

bool MeldeImportDialog::importFile(const QString &name, int code, MeldeListeDB *db, ReglementDB *rulebook)
{
    setImportPath(QFileInfo(name).absolutePath());
    // Reading the file is the first phase of the import's long work; a file
    // refused there (also when the user left the reading) has its one
    // message from the run.
    std::optional<LongWork> work;
    work.emplace(tr("Die Datei wird gelesen ..."), 0);
    std::unique_ptr<MeldeImporter> reader(createReader(code, name));
    if (!reader) {
        work.reset();
        messageBox(tr("Die Datei <b>%1</b> wurde nicht gelesen: Dateien dieses Formats kann das Programm nicht "
                      "lesen.<br><br>Bitte wählen Sie beim Import den Dateityp, der zur Datei passt.")
                       .arg(richTextValue(QDir::toNativeSeparators(name))),
                   QMessageBox::Critical);
        return false;
    }
    // A file refused as a whole has nothing to sum up: its one message
    // follows from the run.
    if (interactive && !reader->refused()) {
        const QString summary = summaryText(*reader);
        work.reset();
        if (!askBeforeImport(*reader, summary)) {
            letGoFile(std::move(reader), work);
            return false;
        }
    }
    m_progressPhase = -1;
    const bool result = runSheets(reader.get(), db, rulebook);
    const bool noEntries = entries.isEmpty();
    letGoFile(std::move(reader), work);
    work.reset();
    tellReport();
    if (!result)
        showFailure(name);
    else if (noEntries)
        showNoEntries();
    return result;
}

// Let go at once, a large file's entries would hold the event loop for
// longer than the run's last phase, after its last turn.
void MeldeImportDialog::letGoFile(std::unique_ptr<MeldeImporter> reader, std::optional<LongWork> &work)
{
    if (!work)
        work.emplace(tr("Die Datei wird geschlossen ..."), 0);
    MeldeImportEngine::letGoRecords();
    reader->letGo();
}

// The run went through but stored no entry: the user learns why, and what
// of the file was stored all the same.
void MeldeImportDialog::showNoEntries()
{
    messageBox(QStringLiteral("<html>") + error + reportLines()
                   + QStringLiteral("</html>"),
               QMessageBox::Warning);
}

void MeldeImportDialog::showFailure(const QString &fileName)
{
    const QString text = error.isEmpty() ? tr("Der Import der Datei <b>%1</b> wurde abgebrochen. Bitte importieren Sie "
                                              "sie erneut.")
                                               .arg(richTextValue(QDir::toNativeSeparators(fileName)))
                                         : error;
    messageBox(QStringLiteral("<html>") + text + QStringLiteral("</html>"), QMessageBox::Critical);
}

QString MeldeImportDialog::summaryText(MeldeImporter &reader)
{
    const bool ok = reader.Import();
    QString text = QStringLiteral("<html><b>");
    if (ok) {
        for (const Club &club : qAsConst(reader.clubs))
            text += richTextValue(club.Name) + QStringLiteral("<br>");
    } else {
        text += QStringLiteral("???");
    }
    text += QStringLiteral(" </b> ") + tr("meldet");
    Competition event;
    if (reader.ImportWettbewerb(event))
        text += tr(" für:<b> %1</b><br>am <b>%2</b>")
                    .arg(richTextValue(event.Name),
                         ProgramLocale::locale().toString(event.Datum, QStringLiteral("dd MMMM yyyy")));
    text += QStringLiteral(".<br><br>");
    text += tr("%1 Sportler<br>%2 Starter").arg(reader.athletes.size()).arg(reader.entries.size());
    text += QStringLiteral("<br><br>");
    const Athlete contact = ok && !reader.clubs.isEmpty() ? reader.clubs.first().contact : Athlete();
    if (!contact.displayName().isEmpty() || !contact.Email.isEmpty()) {
        const QString mail = richTextValue(contact.Email);
        text += tr("Kontakt:") + QStringLiteral("<br>") + richTextValue(contact.displayName()) + QStringLiteral("<br>")
                + tr("Tel.") + QLatin1Char(' ')
                + richTextValue(contact.Tel) + QStringLiteral("<br><a href=\"mailto:")
                + richTextValue(reader.clubs.first().Name) + QStringLiteral("&lt;") + mail
                + QStringLiteral("&gt;?subject=Meldung ") + richTextValue(event.Name) + QStringLiteral("\">") + mail
                + QStringLiteral("</a><br><br>");
    }
    return text + tr("Wollen Sie die Meldung importieren?");
}

bool MeldeImportDialog::askBeforeImport(MeldeImporter &reader, const QString &summary)
{
    DialogRequest request;
    request.title = QStringLiteral("MeldungsImport");
    request.text = summary;
    // Nor has a file refused while it was read, or one that cannot be read
    // whole: the run tells its one message.
    if (reader.refused() || reader.clubs.isEmpty() || reader.entries.isEmpty())
        return true;
    request.icon = QMessageBox::Information;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    return Dialogs::show(request) != QMessageBox::No;
}

void MeldeImportDialog::importFiles(const QStringList &names, MeldeListeDB *db, ReglementDB *rulebook)
{
    QString path;
    for (const QString &name : names) {
        path = path.isEmpty() ? name : path + QStringLiteral("*?") + name;
        qDebug().noquote() << path;
        path = expandWildcardPath(path);
        qDebug().noquote() << "---->" << path;
        if (QFile::exists(path)) {
            m_fileName = path;
            doImport(db, rulebook);
            path.clear();
        }
    }
}

// Arguments split at blanks come back joined by "*?"; each joint stands for
// one whitespace character of an existing folder entry. Everything else of
// the name is matched literally.
QString MeldeImportDialog::expandWildcardPath(QString path)
{
    const int wildcard = path.indexOf(QLatin1Char('*'));
    if (wildcard < 0)
        return path;
    const int slash = path.indexOf(QLatin1Char('/'), wildcard);
    const QString component = slash >= 0 ? path.left(slash) : path;
    const QFileInfo info(component);
    const QDir folder = info.absoluteDir();
    const QString pattern = info.fileName();
    QStringList pieces = pattern.split(QStringLiteral("*?"));
    for (QString &piece : pieces)
        piece = QRegularExpression::escape(piece);
    const QRegularExpression expression(pieces.join(QStringLiteral("\\s")));
    for (const QString &candidate : folder.entryList({pattern})) {
        if (!expression.match(candidate).hasMatch())
            continue;
        const QString full = folder.absoluteFilePath(candidate);
        return slash >= 0 ? expandWildcardPath(full + QLatin1Char('/') + path.mid(slash + 1)) : full;
    }
    return path;
}

void MeldeImportDialog::editClub(AddressDB *db, Club &club)
{
    // The editor's questions are about the record, not the import.
    const CancellableWork::Aside editor;
    if (const auto &edit = ImportEditors::instance().editClub)
        edit(db, club);
    else
        reportMissingHook("ImportEditors::editClub");
}

void MeldeImportDialog::athleteIncomplete(AddressDB *db, Athlete &athlete)
{
    editAthlete(db, athlete);
}

void MeldeImportDialog::editAthlete(AddressDB *db, Athlete &athlete)
{
    // The editor's questions are about the record, not the import.
    const CancellableWork::Aside editor;
    if (const auto &edit = ImportEditors::instance().editAthlete)
        edit(db, athlete);
    else
        reportMissingHook("ImportEditors::editAthlete");
}

void MeldeImportDialog::importError(ACCompetitorSheet &sheet)
{
    m_failedChecks = true;
    editSheet(sheet);
    m_failedChecks = false;
}

void MeldeImportDialog::editSheet(ACCompetitorSheet &sheet)
{
    // The editor's questions are about the record, not the import.
    const CancellableWork::Aside editor;
    if (const auto &edit = ImportEditors::instance().editSheet) {
        if (!edit(sheet, m_failedChecks))
            endSheetSeries();
    } else
        reportMissingHook("ImportEditors::editSheet");
    qDebug("ID: %d", sheet.data.ID);
}

QString MeldeImportDialog::phaseText(Phase phase)
{
    switch (phase) {
    case Clubs: return tr("Verein %1 von %2 wird abgeglichen ...");
    case Persons: return tr("Sportler %1 von %2 wird abgeglichen ...");
    case Teams: return tr("Team %1 von %2 wird abgeglichen ...");
    case Sheets: break;
    }
    return tr("Skarol %1 von %2 wird importiert ...");
}

// Each phase of the run is a phase of its long work; the work's cancel is
// the run's way out.
bool MeldeImportDialog::progress(Phase phase, int done, int total)
{
    LongWork *work = LongWork::current();
    if (!work)
        return !CancellableWork::stopRequested();
    if (phase != m_progressPhase || work->total() != total) {
        m_progressPhase = phase;
        work->phase(phaseText(phase), total);
    }
    if (!work->stepTo(done) && work->cancelledByUser())
        CancellableWork::cancel();
    return !CancellableWork::stopRequested();
}
