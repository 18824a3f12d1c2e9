/*
 * Turns a menu id into its text by sending it to one of three switches, split by number range.
 * Each switch returns a null string for an id it does not know, and menuText() replaces that with
 * "unknown id". The words come from several translation contexts and from labels shared with the
 * address database and the score sheet. As nothing is stored, a caller must ask again after a
 * change of language.
 */
#include "ui/MenuText.h"

#include "db/AddressDB.h"
#include "ui/BaseText.h"

#include <QCoreApplication>

namespace {

// Gives plain functions a tr() in the ApplicationWindow context without needing a window object.
// Another name in the macro would lose the translations filed under that context.
struct WindowText
{
    Q_DECLARE_TR_FUNCTIONS(ApplicationWindow)
};

// The score sheet's labels live with the sheet, above this library; the
// same source texts give the same translations.
QString sheetLabel(const char *text)
{
    return QCoreApplication::translate("Skarol", text);
}

// Field labels may end in a colon, which would look wrong in a menu. Every colon in the text goes,
// not just the last.
QString withoutColons(QString text)
{
    return text.remove(QLatin1Char(':'));
}

// Builds a sample of the name order from the field labels themselves: label 10, a space and label
// 9, or label 9, a comma and label 10.
QString nameFormatText(bool lastNameFirst)
{
    const QString first = withoutColons(AddressDB::fieldLabel(10));
    const QString last = withoutColons(AddressDB::fieldLabel(9));
    return lastNameFirst ? last + QStringLiteral(", ") + first : first + QLatin1Char(' ') + last;
}

QString fileMenuText(int id)
{
    switch (id) {
    case 0: return WindowText::tr("Datei");
    case 1: return WindowText::tr("Neu");
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; sheetLabel() does the
    // lookup, with the colon still in place because it is part of the key.
    case 2: return withoutColons(sheetLabel(QT_TRANSLATE_NOOP("Skarol", "Verein:")));
    case 3: return AddressDB::fieldLabel(14);
    case 4: return sheetLabel(QT_TRANSLATE_NOOP("Skarol", "Skarol"));
    case 10: return WindowText::tr("Import...");
    // The dots are added after the lookup, so the base text stays usable without them.
    case 12: return baseText(1) + QStringLiteral("...");
    case 13: return baseText(0) + QStringLiteral("...");
    case 16: return WindowText::tr("Export...");
    case 99: return WindowText::tr("Quit");
    default: return QString();
    }
}

QString settingsMenuText(int id)
{
    switch (id) {
    case 100: return WindowText::tr("Einstellungen");
    case 101: return WindowText::tr("Schrift");
    case 103: return WindowText::tr("Style");
    case 110: return WindowText::tr("Sprache") + QStringLiteral("...");
    case 140: return WindowText::tr("Namen Format");
    case 141: return nameFormatText(false);
    case 142: return nameFormatText(true);
    case 145: return WindowText::tr("Dezimal Trennzeichen");
    case 146: return WindowText::tr(",  (Komma)");
    case 147: return WindowText::tr(".  (Punkt)");
    case 148: return WindowText::tr("Email Einstellungen");
    case 150: return WindowText::tr("Startgemeinschaften ...");
    case 151: return WindowText::tr("Mannschaften U13/U11");
    // Two ids share this text. 206 lies outside the settings range and gets here only through its
    // own branch in menuText().
    case 182:
    case 206: return WindowText::tr("Aktualisierung");
    case 183: return WindowText::tr("Stammverein");
    default: return QString();
    }
}

QString otherMenuText(int id)
{
    switch (id) {
    case 200: return WindowText::tr("Werkzeuge");
    case 201: return baseText(16);
    case 203: return WindowText::tr("alle SK prüfen");
    case 204: return WindowText::tr("Teams melden");
    case 300: return WindowText::tr("Application");
    case 900: return baseText(12);
    case 901: return QCoreApplication::translate("QMessageBox", "Help");
    case 910: return WindowText::tr("über Tessro");
    case 912: return WindowText::tr("über Morvik");
    case 980: return WindowText::tr("Tutorials");
    case 990: return QCoreApplication::translate("QMessageBox", "About Qt");
    case 991: return WindowText::tr("Tooltipps");
    // A notice rather than a menu entry: the new setting may take a while when help documents are
    // open, and some programs need a restart.
    case 1000:
        return WindowText::tr(
            "Wenn Sie die <b>online-Hilfe</b> oder die <b>Reglementtexte</b> geöffnet haben, kann es "
            "etwas dauern, bis die Dokumente gelesen werden.<br><br>Bei einigen wenigen Programmen "
            "z.B. <b>Tessro und MorvikTraining</b> müssen Sie das <b>Programm neu starten</b> damit "
            "auch das <b>Hauptfenster die neue Einstellung übernimmt</b>!");
    default: return QString();
    }
}

} // namespace

QString menuText(int id)
{
    QString text;
    // Negative ids and those from 200 on, except 206, go to otherMenuText(); -1 matches no case
    // there and ends as "unknown id".
    if (id >= 0 && id < 100)
        text = fileMenuText(id);
    else if (id >= 100 && id < 200)
        text = settingsMenuText(id);
    else if (id == 206)
        text = settingsMenuText(id);
    else
        text = otherMenuText(id);
    // Tests for null, not empty, so a known id whose text happens to be empty is not reported as
    // unknown.
    return text.isNull() ? QStringLiteral("unknown id") : text;
}
