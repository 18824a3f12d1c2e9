#include "ui/MenuText.h"

#include "db/AddressDB.h"
#include "ui/BaseText.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ApplicationWindow", text);
}

// The score sheet's labels live with the sheet, above this library; the
// same source texts give the same translations.
QString sheetLabel(const char *text)
{
    return QCoreApplication::translate("Skarol", text);
}

QString withoutColons(QString text)
{
    return text.remove(QLatin1Char(':'));
}

QString nameFormatText(bool lastNameFirst)
{
    const QString first = withoutColons(AddressDB::fieldLabel(10));
    const QString last = withoutColons(AddressDB::fieldLabel(9));
    return lastNameFirst ? last + QStringLiteral(", ") + first : first + QLatin1Char(' ') + last;
}

QString fileMenuText(int id)
{
    switch (id) {
    case 0: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Datei"));
    case 1: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Neu"));
    case 2: return withoutColons(sheetLabel(QT_TRANSLATE_NOOP("Skarol", "Verein:")));
    case 3: return AddressDB::fieldLabel(14);
    case 4: return sheetLabel(QT_TRANSLATE_NOOP("Skarol", "Skarol"));
    case 10: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Import..."));
    case 12: return baseText(1) + QStringLiteral("...");
    case 13: return baseText(0) + QStringLiteral("...");
    case 16: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Export..."));
    case 99: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Quit"));
    default: return QString();
    }
}

QString settingsMenuText(int id)
{
    switch (id) {
    case 100: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Einstellungen"));
    case 101: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Schrift"));
    case 103: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Style"));
    case 110: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Sprache")) + QStringLiteral("...");
    case 140: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Namen Format"));
    case 141: return nameFormatText(false);
    case 142: return nameFormatText(true);
    case 145: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Dezimal Trennzeichen"));
    case 146: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", ",  (Komma)"));
    case 147: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", ".  (Punkt)"));
    case 148: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Email Einstellungen"));
    case 150: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Startgemeinschaften ..."));
    case 151: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Mannschaften U13/U11"));
    case 182:
    case 206: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Aktualisierung"));
    case 183: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Stammverein"));
    default: return QString();
    }
}

QString otherMenuText(int id)
{
    switch (id) {
    case 200: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Werkzeuge"));
    case 201: return baseText(16);
    case 203: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "alle SK prüfen"));
    case 204: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Teams melden"));
    case 300: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Application"));
    case 900: return baseText(12);
    case 901: return QCoreApplication::translate("QMessageBox", "Help");
    case 910: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "über Tessro"));
    case 912: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "über Morvik"));
    case 980: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Tutorials"));
    case 990: return QCoreApplication::translate("QMessageBox", "About Qt");
    case 991: return tr(QT_TRANSLATE_NOOP("ApplicationWindow", "Tooltipps"));
    case 1000:
        return tr(QT_TRANSLATE_NOOP(
            "ApplicationWindow",
            "Wenn Sie die <b>online-Hilfe</b> oder die <b>Reglementtexte</b> geöffnet haben, kann es "
            "etwas dauern, bis die Dokumente gelesen werden.<br><br>Bei einigen wenigen Programmen "
            "z.B. <b>Tessro und MorvikTraining</b> müssen Sie das <b>Programm neu starten</b> damit "
            "auch das <b>Hauptfenster die neue Einstellung übernimmt</b>!"));
    default: return QString();
    }
}

} // namespace

QString menuText(int id)
{
    QString text;
    if (id >= 0 && id < 100)
        text = fileMenuText(id);
    else if (id >= 100 && id < 200)
        text = settingsMenuText(id);
    else if (id == 206)
        text = settingsMenuText(id);
    else
        text = otherMenuText(id);
    return text.isNull() ? QStringLiteral("unknown id") : text;
}
