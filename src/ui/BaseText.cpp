/*
 * Looks up a common word by its number and translates it in the context stored beside it. Context
 * and text together form the key, so each row must repeat the pair exactly as the translation
 * files spell it. Without a match the source text is returned, which is English in some rows and
 * German in others.
 */
#include "ui/BaseText.h"

#include <QCoreApplication>

namespace {

struct Word
{
    // Kept per row because the words come from several translation contexts, unlike a table with
    // one context for all.
    const char *context;
    const char *text;
};

// The row index is the number callers pass: "Save" is 0 and "DE" is 23, so new rows belong at the
// end. A "%1" stays in the returned text for the caller to fill in.
const Word words[] = {
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Save")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Open")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Close")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "Delete")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Copy")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "Cu&t")},
    {"QLineEdit", QT_TRANSLATE_NOOP("QLineEdit", "&Paste")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Discard")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Ok")},
    {"DalvoBaseText", QT_TRANSLATE_NOOP("DalvoBaseText", "Duplizieren")},
    {"DalvoBaseText", QT_TRANSLATE_NOOP("DalvoBaseText", "Bearbeiten")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Help")},
    {"QPrintPreviewDialog", QT_TRANSLATE_NOOP("QPrintPreviewDialog", "Print")},
    {"QPrintWidget", QT_TRANSLATE_NOOP("QPrintWidget", "Printer")},
    {"QPrintPreviewDialog", QT_TRANSLATE_NOOP("QPrintPreviewDialog", "Print Preview")},
    {"DalvoBaseText", QT_TRANSLATE_NOOP("DalvoBaseText", "Reglement")},
    {"DalvoBaseText", QT_TRANSLATE_NOOP("DalvoBaseText", "Browse...")},
    {"DalvoBaseText", QT_TRANSLATE_NOOP("DalvoBaseText", "Prüfen")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Abort")},
    {"DalvoBaseText", QT_TRANSLATE_NOOP("DalvoBaseText", "Tauschen")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "%1 already exists.\nDo you want to replace it?")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Are sure you want to delete '%1'?")},
    // Each translation turns this into the code of its own language folder.
    {"DalvoBaseText", QT_TRANSLATE_NOOP("DalvoBaseText", "DE")},
};

} // namespace

QString baseText(int number)
{
    // The limit comes from the table itself and grows with it; with 24 rows, 23 is the last valid
    // number.
    if (number < 0 || number >= int(sizeof(words) / sizeof(words[0])))
        return QStringLiteral("????");
    return QCoreApplication::translate(words[number].context, words[number].text);
}
