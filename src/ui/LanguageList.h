#pragma once
// The installed languages: every sub-folder of the program folder that holds
// a rulebook ("Reglement.ldb"), a name ("lang.txt") or a loadable flag
// ("flag.png"). The folder name is the language code. Scanned once per run,
// at the first request.

#include <QList>
#include <QPixmap>
#include <QString>

struct LanguageEntry
{
    QString name; // first line of lang.txt, else the folder name
    QString code; // the folder name
    QPixmap flag; // null when the folder has none
    bool hasReglement = false;
};

// Reads the language of one folder; false when the folder is no language.
bool readLanguageFolder(const QString &folderPath, const QString &code, LanguageEntry &entry);
// The display name from the first line of a lang.txt: at most 15 bytes,
// never a part of a character, white space simplified.
QString languageNameFromLine(const QByteArray &line);

// Fills the process-wide list from the sub-folders of the working directory.
void scanLanguages();
// A copy of the list (scanned first when empty); with onlyWithReglement,
// the languages that hold a rulebook.
QList<LanguageEntry> availableLanguages(bool onlyWithReglement);
// The first language with exactly this code.
bool findLanguage(const QString &code, LanguageEntry &entry);
// Empties the list, so that the next request scans again (tests only: the
// program scans once per run).
void forgetLanguages();
