/*
 * Turns a label number into display text by indexing one fixed table and translating the entry
 * found. The German strings are also the lookup keys, so where no translation is loaded the German
 * wording itself appears. A label's place in the table is the number callers ask for, so the order
 * must not change.
 */
#include "sheet/Skarol.h"

#include <QCoreApplication>

namespace {

// QT_TRANSLATE_NOOP only marks a string for Qt's lupdate tool and leaves it as it is, so the table
// holds source texts. Counting starts at 0: "Startnummer" is 16 and "Prüfsumme:" is 45. A new
// label goes at the end together with a higher LabelCount; too many entries do not compile, too
// few leave null pointers.
const char *const labels[Skarol::LabelCount] = {
    QT_TRANSLATE_NOOP("Skarol", "Skarol"),
    QT_TRANSLATE_NOOP("Skarol", "Trainingsbogen"),
    QT_TRANSLATE_NOOP("Skarol", "Wertungsblatt"),
    QT_TRANSLATE_NOOP("Skarol", "für Kunstradsport-Wettbewerbe"),
    QT_TRANSLATE_NOOP("Skarol", "UCI-ID"),
    QT_TRANSLATE_NOOP("Skarol", "Wettbewerber"),
    QT_TRANSLATE_NOOP("Skarol", "Pers. Bestl:"),
    QT_TRANSLATE_NOOP("Skarol", "Pkt."),
    QT_TRANSLATE_NOOP("Skarol", "am:"),
    QT_TRANSLATE_NOOP("Skarol", "in"),
    QT_TRANSLATE_NOOP("Skarol", "Verband:"),
    QT_TRANSLATE_NOOP("Skarol", "Verein:"),
    QT_TRANSLATE_NOOP("Skarol", "Wettbewerb:"),
    QT_TRANSLATE_NOOP("Skarol", "Datum/Ort:"),
    QT_TRANSLATE_NOOP("Skarol", "Veranstalter:"),
    QT_TRANSLATE_NOOP("Skarol", "Disziplin:"),
    QT_TRANSLATE_NOOP("Skarol", "Startnummer"),
    QT_TRANSLATE_NOOP("Skarol", "Lfd.\nNr."),
    QT_TRANSLATE_NOOP("Skarol", "Übungs\nNr."),
    QT_TRANSLATE_NOOP("Skarol", "Übungstext"),
    QT_TRANSLATE_NOOP("Skarol", "Punkt-\nWert"),
    QT_TRANSLATE_NOOP("Skarol", "Takt-\nPunkte"),
    QT_TRANSLATE_NOOP("Skarol", "Schwierigkeit"),
    QT_TRANSLATE_NOOP("Skarol", "Ausführung\nZeichen"),
    QT_TRANSLATE_NOOP("Skarol", "Ausführung"),
    QT_TRANSLATE_NOOP("Skarol", "Skarol geprüft von:"),
    QT_TRANSLATE_NOOP("Skarol", "Unterschrift"),
    QT_TRANSLATE_NOOP("Skarol", "Ansager:"),
    QT_TRANSLATE_NOOP("Skarol", "Schreiber:"),
    QT_TRANSLATE_NOOP("Skarol", "Chief:"),
    QT_TRANSLATE_NOOP("Skarol", "SCHWIERIGKEITS-PUNKTE:"),
    QT_TRANSLATE_NOOP("Skarol", "+ Taktische Punkte:"),
    QT_TRANSLATE_NOOP("Skarol", "GESAMTPUNKTE:"),
    QT_TRANSLATE_NOOP("Skarol", "ERGEBNIS:"),
    QT_TRANSLATE_NOOP("Skarol", "+ Ergebnis Jury 2"),
    QT_TRANSLATE_NOOP("Skarol", "+ Ergebnis Jury 3"),
    QT_TRANSLATE_NOOP("Skarol", "Jury 1 + 2 (+ 3)"),
    QT_TRANSLATE_NOOP("Skarol", "Abzug Ausführung:"),
    QT_TRANSLATE_NOOP("Skarol", "Abzug Schwierigkeit:"),
    QT_TRANSLATE_NOOP("Skarol", "ausgefahren:"),
    QT_TRANSLATE_NOOP("Skarol", "Gesamtabzug:"),
    QT_TRANSLATE_NOOP("Skarol", ": 2 oder 3 ="),
    QT_TRANSLATE_NOOP("Skarol", "Punkte"),
    QT_TRANSLATE_NOOP("Skarol", "aufgestellt:"),
    QT_TRANSLATE_NOOP("Skarol", "SK Name:"),
    QT_TRANSLATE_NOOP("Skarol", "Prüfsumme:"),
};

} // namespace

QString Skarol::labelText(int id)
{
    if (id < 0 || id >= LabelCount)
        return QStringLiteral("MSG_SK_????");
    // Translating at each call lets the text follow a language change; the context must stay the
    // one used in the table.
    return QCoreApplication::translate("Skarol", labels[id]);
}
