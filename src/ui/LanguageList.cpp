/*
 * Finds the languages among the folders of the working directory and keeps them in one list for
 * the process. Both lookups fill that list when it is empty and hand out copies of its entries. A
 * scan that finds no language leaves it empty, so the next request scans again.
 */
#include "ui/LanguageList.h"

#include "db/DalvoHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const int nameBytes = 15;

QList<LanguageEntry> &languageList()
{
    static QList<LanguageEntry> list;
    return list;
}

QByteArray firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Enough for the name and for finding where its last character ends.
    return file.readLine(nameBytes + 4);
}

} // namespace

// The line still ends in its line break when it is short enough; simplified() drops it.
QString languageNameFromLine(const QByteArray &line)
{
    const QByteArray cut = cutUtf8(line, nameBytes);
    return fromCString(cut.constData(), cut.size()).simplified();
}

// The entry is reset and filled even when the result is false. A lang.txt counts by merely being
// there, even empty, while a flag.png counts only if it loads.
bool readLanguageFolder(const QString &folderPath, const QString &code, LanguageEntry &entry)
{
    const QDir folder(folderPath);
    entry = LanguageEntry();
    entry.code = code;
    entry.hasReglement = folder.exists(QStringLiteral("Reglement.ldb"));
    bool isLanguage = entry.hasReglement;
    if (folder.exists(QStringLiteral("lang.txt"))) {
        entry.name = languageNameFromLine(firstLine(folder.filePath(QStringLiteral("lang.txt"))));
        isLanguage = true;
    }
    // An empty or unreadable lang.txt gives no name: the folder's name stands in.
    if (entry.name.isEmpty())
        entry.name = code;
    if (folder.exists(QStringLiteral("flag.png"))
        && entry.flag.load(folder.filePath(QStringLiteral("flag.png"))))
        isLanguage = true;
    return isLanguage;
}

// Appends without clearing, so a second call on a filled list would enter every language twice;
// the lookups therefore test for an empty list first.
void scanLanguages()
{
    const QDir current = QDir::current();
    for (const QString &code : current.entryList(QDir::Dirs, QDir::Name)) {
        LanguageEntry entry;
        if (readLanguageFolder(current.filePath(code), code, entry))
            languageList().append(entry);
    }
}

QList<LanguageEntry> availableLanguages(bool onlyWithReglement)
{
    if (languageList().isEmpty())
        scanLanguages();
    QList<LanguageEntry> result;
    for (const LanguageEntry &entry : languageList()) {
        if (!onlyWithReglement || entry.hasReglement)
            result.append(entry);
    }
    return result;
}

bool findLanguage(const QString &code, LanguageEntry &entry)
{
    if (languageList().isEmpty())
        scanLanguages();
    for (const LanguageEntry &candidate : languageList()) {
        if (candidate.code == code) {
            entry = candidate;
            return true;
        }
    }
    return false;
}

void forgetLanguages()
{
    languageList().clear();
}
