/*
 * Takes a Kuras entry file from the user's path to club, athlete, entry and competition records.
 * The constructor does the groundwork in a fixed order: private folders, copy, restore, attach; if
 * a stage fails, db stays 0 and the import steps return false. Each step hands runCycle a
 * statement and a handler, and the handler lets a decoder read the current row by column index.
 * ImportVereine has to come before ImportSportler and ImportStarter, because both need exactly one
 * club in clubs. It also sets ruleYear from the club row, which its own error messages depend on.
 */
#include "exchange/KurasFbImport.h"

#include "db/DalvoHelpers.h"
#include "files/DeviceWrite.h"
#include "files/FileRefusal.h"
#include "files/LongWork.h"
#include "files/OutsideFile.h"
#include "files/RichText.h"
#include "platform/FirebirdRestore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

namespace {

// The decoders address columns by position, so the order of the names in these SELECT lists must
// match the indexes used there.
const char *const competitionSql = "SELECT WETTBEWERB, TAGORT, VERANSTALTER  FROM ALLGEMEIN;";
const char *const clubSql = "SELECT VEREIN, VERBAND, SERNR ,UEBUNGSVERSION, LOGO FROM ALLGEMEIN;";
// Used when the statement with LOGO cannot be run. Column 4 is then absent, column(4) gives null
// and decodeAllgemein leaves the logo out.
const char *const clubFallbackSql = "SELECT VEREIN, VERBAND, SERNR ,UEBUNGSVERSION FROM ALLGEMEIN;";
const char *const personSql =
    "SELECT ISTSPORTLER, TESSRO_ID, NAME, VORNAME, VOLLNAME, GEBDAT, SPLIZENZ, GESCHLECHT, STRASSE, PLZ, ORT, "
    "TELEFON, EMAIL, NATION, GESCHLECHT, STAMM FROM TESSRO_PERSON;";
// Lacks the last two columns, 14 and 15. decodeSportler then leaves the gender as clear() set it
// and takes the person as active.
const char *const personFallbackSql =
    "SELECT ISTSPORTLER, TESSRO_ID, NAME, VORNAME, VOLLNAME, GEBDAT, SPLIZENZ, GESCHLECHT, STRASSE, PLZ, ORT, "
    "TELEFON, EMAIL, NATION FROM TESSRO_PERSON;";
const char *const entrySql = "SELECT TESSRO_ID, TESSRONAME, DISZI, BESTL, DATUM, ORT, AUFGESTELLT, MELDENAME, "
                             "SPORTGEMEINSCHAFT FROM SKAROL;";
// Without columns 7 and 8 decodeSkarol keeps the name it took from TESSRONAME.
const char *const entryFallbackSql = "SELECT TESSRO_ID, TESSRONAME, DISZI, BESTL, DATUM, ORT, AUFGESTELLT FROM SKAROL;";
const char *const figureSql = "SELECT TESSRO_ID, REIHENFOLGE, NR FROM TESSRO_UEBUNG ORDER BY TESSRO_ID;";

// The TESSRO_ID of the row that holds the club's contact person. ImportVereine takes only this
// row, while ImportSportler and ImportStarter leave it out.
const int contactId = -1;

// Passes the length along with the bytes. The competition row does not come through here; its
// texts are decoded as UTF-8.
QString text(const QByteArray &bytes)
{
    return fromCString(bytes.constData(), bytes.size());
}

} // namespace

KurasFbImport::KurasFbImport(const QString &file) : MeldeImporter(file)
{
    // Without a folder of the user's alone Firebird is not started at all:
    // it would write its lock files through whatever it finds there.
    QString folderError;
    // The folders must be set before anything of Firebird runs, gbak included. attach() follows
    // only a successful restoreMe5(), which has by then pointed fileName at the private copy or
    // the restored database.
    if (!FirebirdRestore::usePrivateFolders(&folderError))
        refuseFile(folderError, tr("Beheben Sie die genannte Ursache und importieren Sie die Datei danach erneut."));
    else if (restoreMe5())
        attach();
}

KurasFbImport::~KurasFbImport()
{
    // The engine keeps its lock files in its folder and aborts the program
    // when the folder has gone by the time it closes the database.
    FirebirdRestore::usePrivateFolders();
    // The transaction goes first, because Firebird refuses to detach a database that still has one
    // open.
    if (trans)
        isc_rollback_transaction(status, &trans);
    if (db && isc_detach_database(status, &db))
        isc_print_status(status);
    // Allocated with calloc, hence free and not delete. It is still null when attach() was never
    // reached, which free accepts.
    std::free(outSqlda);
}

// A cleaner, or the user, may delete the folders of the reading during the
// import. Firebird gets its folder back to close the database in; the
// import ends with a message instead of reading on.
QString KurasFbImport::goneFolder() const
{
    // Gives the first missing folder, the run's before that of this file. restoreDir is null until
    // restoreMe5() has begun, so it is tested before use.
    if (!FirebirdRestore::runFolderInPlace())
        return FirebirdRestore::runFolderPath();
    if (restoreDir && !restoreDir->isInPlace())
        return restoreDir->path();
    return QString();
}

// Runs at the start of each cycle. Once a folder is missing it closes the transaction and the
// database and returns false; the importer does not recover from this, and a new one has to read
// the file again.
bool KurasFbImport::foldersInPlace()
{
    const QString gone = goneFolder();
    if (gone.isEmpty())
        return true;
    qWarning().noquote() << "folder deleted during the import:" << gone;
    FirebirdRestore::usePrivateFolders();
    if (trans)
        endTransaction(false);
    if (db && isc_detach_database(status, &db))
        isc_print_status(status);
    // Cleared even when the detach failed, so that the destructor does not try a second time and
    // the import steps stop at their own check of db.
    db = 0;
    // A later cycle can find the folder missing again; the flag keeps the message to the first
    // time.
    if (!folderGone)
        refuseFile(tr("Der Ordner <b>%1</b>, in dem Tessro sie liest, wurde während des Imports gelöscht (etwa von "
                      "einem Programm, das Zwischendateien aufräumt); der Import wurde <b>abgebrochen</b>.")
                       .arg(richTextValue(QDir::toNativeSeparators(gone))),
                   tr("Bitte lesen Sie die Datei noch einmal ein."));
    folderGone = true;
    return false;
}

// Neither gbak nor the engine opens the user's file: both open by name and
// wait on whatever stands there. The file is copied through one checked
// descriptor into a private folder, and the copy is what they read.
bool KurasFbImport::restoreMe5()
{
    // Kept as a member because the attached database lies in this folder. Members are destroyed
    // after the destructor's body, so the database is detached before the folder object goes.
    restoreDir = std::make_unique<PrivateTemporaryFolder>(PrivateTemporaryFolder::Me5);
    if (!restoreDir->isValid()) {
        // The reason names the folder that stands in the way and what the
        // user can do about it.
        refuseFile(tr("Für sie kann kein Zwischenordner angelegt werden, der nur Ihnen gehört: %1")
                       .arg(restoreDir->errorString()),
                   tr("Beheben Sie die genannte Ursache und importieren Sie die Datei danach erneut."));
        qWarning().noquote() << error;
        return false;
    }
    const QString copy = restoreDir->filePath(QFileInfo(fileName).fileName());
    if (!copyIntoRestoreFolder(copy))
        return false;
    // A file without the suffix is attached as it is, but still from the copy: fileName is
    // changed, and attach() opens whatever it names.
    if (!fileName.contains(QLatin1String(".me5"), Qt::CaseInsensitive)) {
        fileName = copy;
        return true;
    }
    // gbak and the engine reach the restored file through the folder this
    // run holds, whatever stands under the folder's name by then.
    const QString target = restoreDir->heldPath() + QLatin1Char('/')
        + QFileInfo(fileName).fileName().replace(QLatin1String(".me5"), QLatin1String(".mel"), Qt::CaseInsensitive);
    FirebirdRestore gbak;
    // The target differs from the copy only in its suffix, whose case does not matter: Meldung.ME5
    // is restored to Meldung.mel. The call gives up after restoreTimeoutMs.
    const FirebirdRestore::Result restored = gbak.restore(copy, target, restoreTimeoutMs);
    // The restored database is all that is read from here on.
    QFile::remove(copy);
    switch (restored) {
    case FirebirdRestore::Restored:
        qDebug("alles OK, starte converter");
        fileName = target;
        return true;
    case FirebirdRestore::NotStarted:
        refuseFile(tr("Das Programm 'gbak' von Firebird, das ME5-Dateien zurückspielt, wurde nicht gefunden."),
                   tr("Bitte installieren Sie Firebird und importieren Sie die Datei danach erneut."));
        return false;
    case FirebirdRestore::Cancelled:
        refuseFile(tr("Sie wurde nicht zurückgespielt: das Zurückspielen wurde abgebrochen."),
                   tr("Starten Sie den Import erneut, wenn Sie die Datei lesen wollen."));
        return false;
    // These results share the path below: gbakFailed() reports those that say nothing about the
    // file, and what it leaves over is Damaged with both folders still in place.
    case FirebirdRestore::Damaged:
    case FirebirdRestore::NoSpace:
    case FirebirdRestore::Failed:
    case FirebirdRestore::Crashed:
    case FirebirdRestore::TimedOut:
        break;
    }
    qWarning().noquote() << "gbak:" << gbak.errorString();
    if (gbakFailed(restored))
        return false;
    // gbak read the backup and found it wanting: that is the file's fault.
    // Its words are English and for the log; the box speaks the program's
    // language.
    refuseFile(tr("Firebird kann sie nicht als Kuras-Sicherung (ME5) zurückspielen; sie ist beschädigt, "
                  "unvollständig oder keine ME5-Datei."));
    qWarning().noquote() << error;
    return false;
}

// Where gbak lost its folders or failed in itself, the file may be sound:
// that is told as gbak's failure, in the program's words, with what may help.
bool KurasFbImport::gbakFailed(FirebirdRestore::Result restored)
{
    // Looked up before the result is judged: a missing folder can be behind a result such as
    // Damaged, and the file must not be blamed for it.
    const QString gone = goneFolder();
    const QString again = tr("Lesen Sie die Datei bitte noch einmal ein.");
    if (!gone.isEmpty()) {
        refuseFile(tr("Firebirds Programm 'gbak' konnte sie nicht zurückspielen, weil der Ordner <b>%1</b>, in dem "
                      "es arbeitet, währenddessen gelöscht wurde (etwa von einem Programm, das Zwischendateien "
                      "aufräumt). Die Datei selbst ist dadurch nicht beschädigt.")
                       .arg(richTextValue(QDir::toNativeSeparators(gone))),
                   again);
        return true;
    }
    if (restored == FirebirdRestore::NoSpace) {
        refuseFile(tr("Firebirds Programm 'gbak' konnte sie nicht zurückspielen, weil im Ordner <b>%1</b> kein Platz "
                      "mehr ist; über die Datei sagt das nichts.")
                       .arg(richTextValue(QDir::toNativeSeparators(restoreDir->path()))),
                   tr("Schaffen Sie dort bitte Platz und importieren Sie die Datei danach erneut."));
        return true;
    }
    if (restored == FirebirdRestore::Failed) {
        refuseFile(tr("Firebirds Programm 'gbak' konnte auf diesem Computer nicht arbeiten, bevor es die Datei las "
                      "(was es meldet, steht im Protokoll); über die Datei sagt das nichts."),
                   tr("Bitte installieren Sie Firebird neu und importieren Sie die Datei danach erneut."));
        return true;
    }
    if (restored == FirebirdRestore::Crashed) {
        refuseFile(tr("Firebirds Programm 'gbak' ist beim Zurückspielen abgestürzt; über die Datei sagt das "
                      "nichts."),
                   again + QLatin1Char(' ')
                       + tr("Stürzt 'gbak' wieder ab, installieren Sie Firebird bitte neu."));
        return true;
    }
    if (restored == FirebirdRestore::TimedOut) {
        // The limit is given in whole minutes: 120000 / 60000 = 2.
        refuseFile(tr("Firebirds Programm 'gbak' ist nach %1 Minuten nicht fertig geworden und wurde beendet; über "
                      "die Datei sagt das nichts.")
                       .arg(restoreTimeoutMs / 60000),
                   again + QLatin1Char(' ')
                       + tr("Schließen Sie vorher andere Programme, die den Computer auslasten."));
        return true;
    }
    // Tells restoreMe5() that no message has been given yet and that the file itself is at fault.
    return false;
}

// Copies in blocks of 64 KiB. An unreadable, empty or oversized source and a failed write each
// give their own message and return false; a partly written copy is then not used, since
// restoreMe5() stops there.
bool KurasFbImport::copyIntoRestoreFolder(const QString &copy)
{
    OutsideFile source(fileName);
    if (!source.open()) {
        refuseFile(source.reason(), source.advice());
        return false;
    }
    QFile target(copy);
    QString why;
    // Uses the reason left in why by the write, or else builds one from errno, with a full disk
    // assumed when errno is 0. It returns false so that callers can return its result directly.
    const auto notCopied = [this, &why, &copy] {
        if (why.isEmpty())
            why = FileRefusal::fromError(errno != 0 ? errno : ENOSPC, copy);
        refuseFile(tr("Sie kann nicht in den Zwischenordner kopiert werden: %1").arg(why),
                   tr("Bitte prüfen Sie, ob im Ordner für Zwischendateien Platz ist."));
        return false;
    };
    const auto tooLarge = [this] {
        // Shifting the byte limit right by 20 gives megabytes: 268435456 >> 20 = 256.
        refuseBeyondLimit(tr("Sie ist größer als %1 MB; so groß ist keine Kuras-Meldung.").arg(maxFileBytes >> 20));
        return false;
    };
    // Stops an oversized file before a byte is copied. The loop counts again, as the file may
    // still grow while it is read.
    if (source.size() > maxFileBytes)
        return tooLarge();
    if (source.size() == 0) {
        refuseFile(tr("Sie ist leer (0 Bytes) und enthält deshalb keine Kuras-Meldung."));
        return false;
    }
    // A leftover errno from an earlier call would otherwise be reported as the reason if opening
    // fails without setting one.
    errno = 0;
    // NewOnly makes the open fail when the name already exists, so the copy never overwrites
    // anything.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return notCopied();
    char block[64 * 1024];
    qint64 copied = 0;
    for (;;) {
        const qint64 n = source.read(block, sizeof block);
        // A negative count is a read error and must be told apart from 0, the end of the file;
        // otherwise a half-read file would pass as complete.
        if (n < 0) {
            qWarning().noquote() << "ME5 file not read:" << source.errorString();
            refuseFile(OutsideFile::unreadReason());
            return false;
        }
        if (n == 0)
            break;
        copied += n;
        // Tested before the block is written, so the copy never grows beyond maxFileBytes.
        if (copied > maxFileBytes)
            return tooLarge();
        if (!DeviceWrite::all(target, block, n, copy, &why))
            return notCopied();
        // A step of the reading per kilobyte: a file of a few hundred
        // megabytes is no stretch without a turn.
        if (!LongWork::readOn(copied)) {
            refuseWhenStopped();
            return false;
        }
    }
    errno = 0;
    // QFile buffers its writes, so a full disk may show only here. If the flush fails, notCopied()
    // reports it and makes the whole expression false.
    return target.flush() || notCopied();
}

// Maps the exercise version of the club row to a rule year. Versions 8 to 16 index the table from
// 0: 8 gives 2008, 12 gives years[4] = 2014 and 16 gives years[8] = 2021. The two bounds keep the
// index inside the nine elements; text without a number arrives as 0 and gives 2006.
int KurasFbImport::ruleYearOf(int version)
{
    static const int years[] = {2008, 2011, 2012, 2012, 2014, 2016, 2017, 2020, 2021};
    if (version <= 7)
        return 2006;
    if (version >= 17)
        return 2022;
    return years[version - 8];
}

// columnText also reports an empty text as missing, so the name, the day with place and the
// organiser must all be filled. What was set before a missing column stays in the competition.
bool KurasFbImport::decode_wettbewerb(Competition &competition)
{
    qDebug("KurasFbImport::decode_wettbewerb");
    bool ok = false;
    const QByteArray name = columnText(column(0), &ok);
    if (!ok)
        return false;
    competition.Name = QString::fromUtf8(name);
    const QString dayPlace = QString::fromUtf8(columnText(column(1), &ok));
    if (!ok)
        return false;
    competition.Datum = parseDate(dayPlace);
    const int blank = dayPlace.indexOf(QLatin1Char(' '));
    // Date and place share one column. Without a blank the whole text serves as the place.
    competition.Ort = blank < 0 ? dayPlace : dayPlace.mid(blank);
    const QByteArray organiser = columnText(column(2), &ok);
    if (!ok)
        return false;
    competition.Veranstalter = QString::fromUtf8(organiser);
    return true;
}

// Only the club's name is required; the other columns are taken where present. As a side effect
// the version sets ruleYear, which otherwise keeps its initial 2006.
bool KurasFbImport::decodeAllgemein(Club &club)
{
    bool ok = false;
    const QByteArray name = columnText(column(0), &ok);
    if (!ok)
        return false;
    club.setName(text(name));
    const QByteArray verband = columnText(column(1), &ok);
    if (ok)
        club.Verband = text(verband);
    const QByteArray number = columnText(column(2), &ok);
    if (ok)
        club.Nummer = text(number);
    const QByteArray version = columnText(column(3), &ok);
    if (ok) {
        qDebug("Uebungsversion=%s", version.constData());
        ruleYear = ruleYearOf(std::atoi(version.constData()));
    }
    // column(4) is null after the fallback statement. The BLOB has to be read here, inside the row
    // handler, because it needs the transaction that runCycle ends afterwards.
    if (column(4) && !isNull(column(4))) {
        qDebug("got LOGO BLOB");
        club.logo.setData(readBlob(column(4)));
    }
    return true;
}

// Fills the athlete from one person row; false means that the row is to be skipped, not that the
// import fails. ID, both names and the birth date are required. The athlete may be partly filled
// on false, so callers use it only on true.
bool KurasFbImport::decodeSportler(Athlete &athlete, bool *active)
{
    athlete.clear();
    if (active)
        *active = true;
    bool ok = false;
    // Only a readable 0 excludes the row. columnInt also returns 0 for NULL or an unsuitable type,
    // but with ok false, and such a row is kept.
    if (columnInt(column(0), &ok) == 0 && ok)
        return false;
    const QByteArray id = columnText(column(1), &ok);
    // atoi gives 0 for text that is no number, so such IDs are refused along with a real 0. The
    // contact's -1 passes.
    if (!ok || std::atoi(id.constData()) == 0)
        return false;
    athlete.ID = std::atoi(id.constData());
    const QByteArray last = columnText(column(2), &ok);
    if (!ok)
        return false;
    athlete.setNachname(text(last));
    const QByteArray first = columnText(column(3), &ok);
    if (!ok)
        return false;
    athlete.setVorname(text(first));
    // Empty columns have been refused above, so this applies when a name came out empty only after
    // conversion and setting. The full name is then required.
    if (athlete.Vorname.isEmpty() || athlete.Nachname.isEmpty()) {
        const QByteArray full = columnText(column(4), &ok);
        if (!ok)
            return false;
        athlete.setFullName(text(full));
    }
    // A filled text column that holds no valid date comes back as 1 January 1970 with ok true, so
    // the person is kept.
    athlete.birthDate = columnDate(column(5), &ok);
    if (!ok)
        return false;
    const QByteArray licence = columnText(column(6), &ok);
    if (ok) {
        athlete.uciId.removeBlanks(text(licence));
        qDebug().noquote() << athlete.displayName() << " Liz=" << athlete.uciId;
    }
    // Calls the setter only for a filled column, so a missing value leaves what clear() put there.
    // Column 7 is skipped; the gender is read from column 14.
    const auto optional = [this](int index, const std::function<void(const QString &)> &set) {
        bool present = false;
        const QByteArray value = columnText(column(index), &present);
        if (present)
            set(text(value));
    };
    optional(8, [&](const QString &t) { athlete.setStr(t); });
    optional(9, [&](const QString &t) { athlete.setPLZ(t); });
    optional(10, [&](const QString &t) { athlete.setOrt(t); });
    optional(11, [&](const QString &t) { athlete.setTel(t); });
    optional(12, [&](const QString &t) { athlete.setEmail(t); });
    optional(13, [&](const QString &t) { athlete.setNation(t); });
    const QByteArray gender = columnText(column(14), &ok);
    // ok guarantees at least one byte, which makes at(0) valid.
    if (ok)
        athlete.gender = genderFromChar(gender.at(0));
    const QByteArray stamm = columnText(column(15), &ok);
    // Only "nein", in upper or lower case, makes a person inactive. A missing or empty column
    // leaves the true set at the start.
    if (ok && active)
        *active = QString::fromLatin1(stamm).compare(QLatin1String("nein"), Qt::CaseInsensitive) != 0;
    return true;
}

// False has two meanings here: an unusable row, which the caller skips, or points out of range,
// which end the step. pointsRefused tells them apart.
bool KurasFbImport::decodeSkarol(ACCompetitorData &entry)
{
    bool ok = false;
    const QByteArray id = columnText(column(0), &ok);
    if (!ok || std::atoi(id.constData()) == 0)
        return false;
    entry.ID = std::atoi(id.constData());
    const QByteArray name = columnText(column(1), &ok);
    if (!ok)
        return false;
    entry.setName(text(name));
    const QByteArray category = columnText(column(2), &ok);
    if (!ok)
        return false;
    categoryFromText(entry, QString::fromLatin1(category));
    const QByteArray best = columnText(column(3), &ok);
    // Missing best points are accepted, but points that are present and refused end the entry
    // step. The given points below are required as well.
    if (ok && !takeBestPoints(entry, QString::fromLatin1(best)))
        return refusePoints();
    const QDate bestDate = columnDate(column(4), &ok);
    if (ok)
        entry.team.pbDate = bestDate;
    const QByteArray place = columnText(column(5), &ok);
    if (ok)
        entry.setPbPlace(text(place));
    const QByteArray given = columnText(column(6), &ok);
    if (!ok)
        return false;
    if (!takeGivenPoints(entry, QString::fromLatin1(given)))
        return refusePoints();
    // Each filled column is handed to setName after TESSRONAME, column 8 last.
    for (int index : {7, 8}) {
        const QByteArray other = columnText(column(index), &ok);
        if (ok)
            entry.setName(text(other));
    }
    return true;
}

// Always returns false, so decodeSkarol can leave with it. The flag stays set until ImportStarter
// clears it before its entry cycle.
bool KurasFbImport::refusePoints()
{
    pointsRefused = true;
    return false;
}

bool KurasFbImport::decodeUebung(ACCompetitorData &entry)
{
    bool ok = false;
    const QByteArray id = columnText(column(0), &ok);
    if (!ok || std::atoi(id.constData()) == 0)
        return false;
    entry.ID = std::atoi(id.constData());
    const int order = columnInt(column(1), &ok);
    // Positions in the file count from 1 and setFigure from 0: 1 goes to index 0 and 30 to index
    // 29. Other positions drop the row.
    if (!ok || order < 1 || order > 30)
        return false;
    const QByteArray figure = columnText(column(2), &ok);
    if (!ok)
        return false;
    entry.setFigure(order - 1, text(figure));
    return true;
}

bool KurasFbImport::ImportWettbewerb(Competition &competition)
{
    if (!db) {
        qDebug("database not connected");
        return false;
    }
    // Done says that the statement ran and was committed. The decoder's result is not looked at,
    // so an incomplete row does not make this step fail.
    return runCycle(competitionSql, nullptr, [&] {
               decode_wettbewerb(competition);
               return true;
           })
           == Cycle::Done;
}

// Reads the club first and then the persons, since the contact must be in the club before
// mergeClub gets it and the messages below need the rule year from the club row.
bool KurasFbImport::ImportVereine()
{
    clubs.clear();
    if (!db) {
        qDebug("database not connected\n");
        return false;
    }
    Club club;
    bool usable = false;
    bool result = runCycle(clubSql, clubFallbackSql, [&] {
                      usable = decodeAllgemein(club);
                      return true;
                  })
                  == Cycle::Done;
    const Cycle persons = runCycle(personSql, personFallbackSql, [&] {
        Athlete person;
        // The contact is recognised by its ID of -1; athletes in the same table are passed over
        // until ImportSportler reads it again.
        if (decodeSportler(person, nullptr) && person.ID == contactId) {
            qDebug().noquote() << "Fachwart: " << person.displayName();
            club.contact = person;
        }
        return true;
    });
    // These cases already have their message; going on would replace it with one about the file's
    // year or its table.
    if (folderGone || refused())
        return false;
    // A file of version 13 has rule year 2016 and is reported as too old; from version 14, year
    // 2017, the same failure is reported as a missing or unreadable table.
    if (persons == Cycle::Failed && ruleYear <= 2016) {
        error = tr("Kuras Meldungen aus dem Jahr <b>%1</b> können nicht mehr importiert werden!").arg(ruleYear);
        return false;
    }
    if (persons == Cycle::Failed) {
        error = tr("Ihre Tabelle der Personen (Sportler und Ansprechpartner) fehlt oder kann nicht gelesen werden.");
        return false;
    }
    result = true;
    // Without a usable club row nothing is merged and this step still succeeds; clubs is then
    // empty and the next steps stop at failClubCount.
    if (usable)
        mergeClub(club);
    return result;
}

bool KurasFbImport::ImportSportler()
{
    if (!db) {
        qDebug("database not connected\n");
        return false;
    }
    // The athletes get the ID of the one club, so no club or several leave nothing to assign them
    // to.
    if (clubs.size() != 1)
        return failClubCount(clubs.size());
    const int clubId = clubs.at(0).ID;
    const Cycle cycle = runCycle(personSql, personFallbackSql, [&] {
        Athlete person;
        if (decodeSportler(person, nullptr) && person.ID != contactId) {
            person.clubID = clubId;
            // The ID from the file means something only within the file, where it links the
            // tables. It is dropped here, and ImportStarter reads it afresh.
            person.ID = 0;
            addAthlete(person);
        }
        return true;
    });
    // Distinguishes a table that was read but gave no athlete from one that could not be read.
    if (cycle == Cycle::Done && athletes.isEmpty())
        explainFailure(tr("Sie enthält keinen Sportler."));
    return cycle == Cycle::Done && !athletes.isEmpty();
}

// Builds the entries in three passes: points from SKAROL, the athlete from TESSRO_PERSON, figures
// from TESSRO_UEBUNG. Each row gives a partial entry carrying the TESSRO_ID as its ID, and
// mergeCompetitor takes these one by one.
bool KurasFbImport::ImportStarter()
{
    if (!db) {
        qDebug("database not connected\n");
        return false;
    }
    if (clubs.size() != 1)
        return failClubCount(clubs.size());
    const int clubId = clubs.at(0).ID;
    ACCompetitorData entry;
    // One entry object serves the rows of all three passes, so it is emptied before each row;
    // otherwise values of the previous row would be merged into the next.
    const auto fresh = [&] {
        entry.clear();
        entry.clubID = clubId;
    };
    bool result = false;
    pointsRefused = false;
    Cycle cycle = runCycle(entrySql, entryFallbackSql, [&] {
        fresh();
        // An unusable row returns true and the cycle goes on with the next; refused points return
        // false, which rolls back and ends the import of entries.
        if (!decodeSkarol(entry))
            return !pointsRefused;
        return mergeCompetitor(entry);
    });
    // Refused ends the step at once, whereas Failed only leaves result false, as the person table
    // may still supply entries.
    if (cycle == Cycle::Refused)
        return false;
    result = cycle == Cycle::Done;

    cycle = runCycle(personSql, personFallbackSql, [&] {
        fresh();
        Athlete person;
        bool active = true;
        if (!decodeSportler(person, &active) || !active || person.ID == contactId)
            return true;
        // The file's ID must move to the entry before it is cleared in the person, who is then
        // looked up without it.
        entry.ID = person.ID;
        person.clubID = clubId;
        person.ID = 0;
        const int athleteId = findAthlete(person);
        // 0 means that no athlete matches; the result of failUnknownAthlete then decides whether
        // the cycle goes on.
        if (athleteId == 0)
            return failUnknownAthlete(person.displayName(), entry.name);
        entry.setAthlete(0, athleteId);
        return mergeCompetitor(entry);
    });
    if (cycle == Cycle::Refused)
        return false;
    if (cycle == Cycle::Done)
        result = true;

    cycle = runCycle(figureSql, nullptr, [&] {
        fresh();
        // Rows without a valid ID, position or figure count as handled and are skipped; only a
        // failed merge stops the cycle.
        return !decodeUebung(entry) || mergeCompetitor(entry);
    });
    if (cycle == Cycle::Refused)
        return false;
    // A figure table that cannot be read is no failure by itself: the step succeeds if one of the
    // earlier passes did.
    return cycle == Cycle::Done ? true : result;
}
