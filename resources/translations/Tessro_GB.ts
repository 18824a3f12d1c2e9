<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>ACCompetitorData</name>
    <message>
        <source>Die Meldung &lt;b&gt;%1&lt;/b&gt; hat mehr als %2 Sportler und wurde nicht gespeichert.</source>
        <translation>The entry &lt;b&gt;%1&lt;/b&gt; has more than %2 athletes and was not saved.</translation>
    </message>
</context>
<context>
    <name>ACCompetitorSheet</name>
    <message>
        <source>Startgemeinschaften sind nicht erlaubt</source>
        <translation>Multi-club teams are not allowed</translation>
    </message>
    <message>
        <source>KEIN Reglement</source>
        <translation>NO rulebook</translation>
    </message>
    <message>
        <source>Übung %1 auf einem Rad &apos;%2&apos; nach Übung auf zwei Rädern.</source>
        <translation>Figure %1 on one wheel &apos;%2&apos; after a figure on two wheels.</translation>
    </message>
    <message>
        <source>Übung %1 auf zwei Rädern &apos;%2&apos; nach Übung auf einem Rad.</source>
        <translation>Figure %1 on two wheels &apos;%2&apos; after a figure on one wheel.</translation>
    </message>
    <message>
        <source>Übung %1 nach der Schlußübung!</source>
        <translation>Figure %1 after the final figure!</translation>
    </message>
    <message>
        <source>Übung %1 bis %2 nicht definiert</source>
        <translation>Figures %1 to %2 not defined</translation>
    </message>
    <message>
        <source>Übungsgruppe &apos;%1&apos; mehrfach enthalten (%2 + %3)</source>
        <translation>Figure group &apos;%1&apos; included more than once (%2 + %3)</translation>
    </message>
    <message>
        <source>mehr als die erlaubten %1 Übungen definiert</source>
        <translation>more than the permitted %1 figures defined</translation>
    </message>
    <message>
        <source>mehr als die erlaubten %1 Übungen auf einem Rad</source>
        <translation>more than the permitted %1 figures on one wheel</translation>
    </message>
    <message>
        <source>weniger als die erforderlichen %1 Übungen auf einem Rad</source>
        <translation>fewer than the required %1 figures on one wheel</translation>
    </message>
    <message>
        <source>keine Übungen auf zwei Rädern</source>
        <translation>no figures on two wheels</translation>
    </message>
    <message>
        <source>Nr %1: Übung &apos;%2&apos; nicht im Reglement</source>
        <translation>No. %1: figure &apos;%2&apos; not in the rulebook</translation>
    </message>
    <message>
        <source>Übergänge nicht getestet --- no Reglement-Database</source>
        <translation>Transitions not checked --- no rulebook database</translation>
    </message>
    <message>
        <source>Reglement-Database Fehler</source>
        <translation>Rulebook database error</translation>
    </message>
    <message>
        <source>Übung %1 &apos;%2&apos; --- keine/falsche Folgeübung</source>
        <translation>Figure %1 &apos;%2&apos; --- missing or wrong following figure</translation>
    </message>
    <message>
        <source>Standdrehungen nicht getestet --- no Reglement-Database</source>
        <translation>Turns on the spot not checked --- no rulebook database</translation>
    </message>
    <message>
        <source>mehr als die erlaubten %1 Standdrehungen</source>
        <translation>more than the permitted %1 turns on the spot</translation>
    </message>
    <message>
        <source>Einzeln nicht getestet --- no Reglement-Database</source>
        <translation>Single figures not checked --- no rulebook database</translation>
    </message>
    <message>
        <source>mehr als die erlaubten %1 Einzel Übungen</source>
        <translation>more than the permitted %1 single figures</translation>
    </message>
</context>
<context>
    <name>ACFigureSelectionTable</name>
    <message>
        <source>&lt;b&gt;Eingabe der Übungen&lt;/b&gt;&lt;br&gt;Sie können die Übungen direkt eingeben, oder durch &apos;Doppelklick&apos; mit der &lt;b&gt; linken Maustaste&lt;/b&gt; die Auswahl öffnen.&lt;p&gt;Mit der &lt;b&gt;linken Maustaste&lt;/b&gt; können Sie Übungen per Drag&amp;Drop verschieben, oder aus dem Reglement (oder anderen Skarols) einfügen&lt;p&gt;Mit der &lt;b&gt;rechten Maustaste&lt;/b&gt; stehen zusätzliche Funktionen wie: verschieben, löschen ... zur Verfügung.&lt;/p&gt;</source>
        <translation>&lt;b&gt;Entering figures&lt;/b&gt;&lt;br&gt;You can type the figures directly, or open the list of choices with a &apos;double click&apos; of the &lt;b&gt;left mouse button&lt;/b&gt;.&lt;p&gt;With the &lt;b&gt;left mouse button&lt;/b&gt; you can move figures by drag and drop, or insert them from the rulebook (or from other score sheets).&lt;p&gt;The &lt;b&gt;right mouse button&lt;/b&gt; offers further functions such as moving, deleting ...&lt;/p&gt;</translation>
    </message>
    <message>
        <source>löschen und aufrücken</source>
        <translation>delete and move up</translation>
    </message>
    <message>
        <source>markierte Übungen löschen und aufrücken</source>
        <translation>delete the selected figures and move up</translation>
    </message>
    <message>
        <source>Übunge(n) nach unten verschieben</source>
        <translation>move figure(s) down</translation>
    </message>
    <message>
        <source>nicht im Reglement</source>
        <translation>not in the rulebook</translation>
    </message>
</context>
<context>
    <name>ACSheetEdit</name>
    <message>
        <source>Skarol</source>
        <translation>Score sheet</translation>
    </message>
    <message>
        <source>Startgemeinschaft.
 Dies erlaubt, Mannschaften mit Sportlern verschiedener Vereine.</source>
        <translation>Multi-club team.
 This allows teams with athletes from different clubs.</translation>
    </message>
    <message>
        <source>Fügt eine Leerzeile über der aktuellen Übung ein und verschiebt alle Übungen nach unten.&lt;br&gt;Das gleiche erfolgt mit der &lt;b&gt;Taste &amp;lt;Einfg&amp;gt;&lt;/b&gt;</source>
        <translation>Inserts an empty row above the current figure and moves all figures down.&lt;br&gt;The &lt;b&gt;&amp;lt;Insert&amp;gt; key&lt;/b&gt; does the same.</translation>
    </message>
    <message>
        <source>Löscht die aktuelle Übung und verschiebt alle Übungen nach oben.&lt;br&gt;Das gleiche erfolgt mit der &lt;b&gt;Taste &amp;lt;Entf&amp;gt;&lt;/b&gt;</source>
        <translation>Deletes the current figure and moves all figures up.&lt;br&gt;The &lt;b&gt;&amp;lt;Delete&amp;gt; key&lt;/b&gt; does the same.</translation>
    </message>
    <message>
        <source>Übungen</source>
        <translation>Figures</translation>
    </message>
    <message>
        <source>Übergänge</source>
        <translation>Transitions</translation>
    </message>
    <message>
        <source>Standdrehungen</source>
        <translation>Turns on the spot</translation>
    </message>
    <message>
        <source>Einzeln</source>
        <translation>Single figures</translation>
    </message>
    <message>
        <source>nicht getestet</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>FEHLER</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Testergebnis</source>
        <translation>Check result</translation>
    </message>
    <message>
        <source>Die Daten konnten nicht gespeichert werden, weil der Skarol Fehler enthält!</source>
        <translation>The data could not be saved because the score sheet contains errors!</translation>
    </message>
    <message>
        <source>Die aufgestellten Punkte wurden von &lt;b&gt;%1&lt;/b&gt; auf &lt;b&gt;%2 erhöht!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Für &lt;b&gt;Welt- und Europameisterschaften&lt;/b&gt; ist dies nicht zulässig!&lt;br&gt;In einigen Ländern (z.B. Deutschland) ist dies lt. &lt;b&gt;nationaler Regelungen&lt;/b&gt; für Meisterschaften ebenfalls nicht zulässig!&lt;br&gt;&lt;br&gt;Wollen Sie den Skarol ändern?&lt;br&gt;</source>
        <translation>The submitted points were raised from &lt;b&gt;%1&lt;/b&gt; to &lt;b&gt;%2!&lt;/b&gt;&lt;br&gt;&lt;br&gt;This is not allowed for &lt;b&gt;World and European Championships&lt;/b&gt;!&lt;br&gt;In some countries (e.g. Germany) &lt;b&gt;national rules&lt;/b&gt; do not allow it for championships either!&lt;br&gt;&lt;br&gt;Do you want to change the score sheet?&lt;br&gt;</translation>
    </message>
    <message>
        <source>Der Name des Skarols sollte &lt;b&gt;%1&lt;/b&gt; enthalten&lt;br&gt;&lt;br&gt;Wollen Sie den Namen des Skarol anpassen?</source>
        <translation>The name of the score sheet should contain &lt;b&gt;%1&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Do you want to adjust the name of the score sheet?</translation>
    </message>
    <message>
        <source>den Vereinsnamen</source>
        <translation>the club name</translation>
    </message>
    <message>
        <source>den/die Sportlernamen</source>
        <translation>the athlete&apos;s name(s)</translation>
    </message>
    <message>
        <source>Sie haben den Namen des Skarols &apos;%1&apos; geändert.&lt;br&gt;&lt;br&gt;Wollen Sie die Änderungen &lt;b&gt;als neuen Bogen speichern?&lt;/b&gt;</source>
        <translation>You have changed the name of the score sheet &apos;%1&apos;.&lt;br&gt;&lt;br&gt;Do you want to &lt;b&gt;save the changes as a new sheet?&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Welches Formular ?</source>
        <translation>Which form?</translation>
    </message>
    <message>
        <source>Die persönliche Bestleistung kann höchstens &lt;b&gt;%1&lt;/b&gt; Punkte betragen.</source>
        <translation>The personal best can be at most &lt;b&gt;%1&lt;/b&gt; points.</translation>
    </message>
    <message>
        <source>Wollen Sie den Name des Skarols an den Teamnamen anpassen?</source>
        <translation>Do you want to adjust the name of the score sheet to the team name?</translation>
    </message>
    <message>
        <source>Vor dem Wechsel der Disziplin müssen alle Übungen gelöscht werden!</source>
        <translation>All figures must be deleted before the discipline can be changed!</translation>
    </message>
    <message>
        <source>Skarol NEU aus der Datenbank übernommen !</source>
        <translation>Score sheet reloaded from the database!</translation>
    </message>
    <message>
        <source>Der Datensatz wurde in der Datenbank gelöscht!&lt;br&gt;Was sollen mit den hier angezeigten/eingegebenen Werten passieren? </source>
        <translation>The record has been deleted from the database!&lt;br&gt;What should happen to the values shown or entered here? </translation>
    </message>
</context>
<context>
    <name>ACSheetListing</name>
    <message>
        <source>sort</source>
        <translation>sort</translation>
    </message>
    <message numerus="yes">
        <source>%n Skarol</source>
        <translation>
            <numerusform>%n score sheet</numerusform>
            <numerusform>%n score sheets</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AddressDB</name>
    <message>
        <source>Vorname:</source>
        <translation>First name:</translation>
    </message>
    <message>
        <source>Nachname:</source>
        <translation>Last name:</translation>
    </message>
    <message>
        <source>Sportler</source>
        <translation>Athlete</translation>
    </message>
    <message>
        <source>Anprechpartner:</source>
        <translation>Contact person:</translation>
    </message>
    <message>
        <source>Fachwart:</source>
        <translation>Section head:</translation>
    </message>
    <message>
        <source>Str.:</source>
        <translation>Street:</translation>
    </message>
    <message>
        <source>PLZ:</source>
        <translation>Postcode:</translation>
    </message>
    <message>
        <source>Ort:</source>
        <translation>Town:</translation>
    </message>
    <message>
        <source>Tel.:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>Fax.:</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Email:</translation>
    </message>
    <message>
        <source>Starter</source>
        <translation>Competitor</translation>
    </message>
    <message>
        <source>geboren:</source>
        <translation>born:</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>w</source>
        <translation>f</translation>
    </message>
    <message>
        <source>Jahrgang</source>
        <translation>Year of birth</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Nation</source>
        <translation>Nation</translation>
    </message>
    <message>
        <source>Es fehlen die Tabellen: %1</source>
        <translation>The following tables are missing: %1</translation>
    </message>
    <message>
        <source>Dem Verein sind noch Sportler zugeordnet!</source>
        <translation>There are still athletes assigned to this club!</translation>
    </message>
    <message>
        <source>&lt;b&gt;UCI-ID:&lt;/b&gt;  %1 --&gt; %2&lt;br&gt;
</source>
        <translation>&lt;b&gt;UCI ID:&lt;/b&gt;  %1 --&gt; %2&lt;br&gt;
</translation>
    </message>
    <message>
        <source>&lt;b&gt;Eigenschaften:&lt;/b&gt;  %1 --&gt; %2&lt;br&gt;
</source>
        <translation>&lt;b&gt;Roles:&lt;/b&gt;  %1 --&gt; %2&lt;br&gt;
</translation>
    </message>
    <message>
        <source>&lt;b&gt;Name:&lt;/b&gt;  </source>
        <translation>&lt;b&gt;Name:&lt;/b&gt;  </translation>
    </message>
    <message>
        <source>&lt;b&gt;Verband:&lt;/b&gt;  </source>
        <translation>&lt;b&gt;Federation:&lt;/b&gt;  </translation>
    </message>
    <message>
        <source>&lt;b&gt;Nation:&lt;/b&gt;  </source>
        <translation>&lt;b&gt;Nation:&lt;/b&gt;  </translation>
    </message>
    <message>
        <source>&lt;b&gt;Nummer:&lt;/b&gt;  </source>
        <translation>&lt;b&gt;Number:&lt;/b&gt;  </translation>
    </message>
    <message>
        <source>&lt;b&gt;Logo&lt;/b&gt; ist geändert&lt;br&gt;
</source>
        <translation>&lt;b&gt;Logo&lt;/b&gt; has changed&lt;br&gt;
</translation>
    </message>
    <message>
        <source>&lt;p&gt;Kontakt:&lt;br&gt;</source>
        <translation>&lt;p&gt;Contact:&lt;br&gt;</translation>
    </message>
    <message>
        <source>Geschlecht</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>&lt;b&gt;Sprache:&lt;/b&gt;  </source>
        <translation>&lt;b&gt;Language:&lt;/b&gt;  </translation>
    </message>
    <message>
        <source>&lt;b&gt;Notfall:&lt;/b&gt;  </source>
        <translation>&lt;b&gt;Emergency contact:&lt;/b&gt;  </translation>
    </message>
    <message>
        <source>&lt;b&gt;Notfall Tel,:&lt;/b&gt;  </source>
        <translation>&lt;b&gt;Emergency phone:&lt;/b&gt;  </translation>
    </message>
</context>
<context>
    <name>AddressImport</name>
    <message>
        <source>Sie nennt keinen Verein.</source>
        <translation>It names no club.</translation>
    </message>
    <message>
        <source>Die Datei &lt;b&gt;%1&lt;/b&gt; wurde nicht gelesen: %2&lt;br&gt;&lt;br&gt;Es wurde nichts gespeichert. %3</source>
        <translation>The file &lt;b&gt;%1&lt;/b&gt; was not read: %2&lt;br&gt;&lt;br&gt;Nothing was stored. %3</translation>
    </message>
    <message>
        <source>Sie enthält keinen Verein, keinen Sportler und kein Skarol, die gelesen werden können.</source>
        <translation>It holds no club, no athlete and no score sheet that can be read.</translation>
    </message>
    <message>
        <source>Bitten Sie den Absender, die Meldung zu berichtigen, und importieren Sie sie danach erneut.</source>
        <translation>Ask the sender to correct the entry, then import it again.</translation>
    </message>
</context>
<context>
    <name>AddressImportEngine</name>
    <message>
        <source>Die Sportlerdaten für&lt;br&gt;%1&lt;br&gt;sind nicht vollständig!</source>
        <translation>The athlete data for&lt;br&gt;%1&lt;br&gt;are incomplete!</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Es wurde nichts gespeichert:&lt;/b&gt; der Import wurde ganz zurückgenommen.&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;Nothing was saved:&lt;/b&gt; the whole import was undone.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Das Format wird nicht unterstützt!</source>
        <translation>This format is not supported!</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;%1 neue&lt;/b&gt; Vereine übernommen&lt;br&gt;&lt;b&gt;%2 identische&lt;/b&gt; Vereine ignoriert&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;%1 new&lt;/b&gt; clubs added&lt;br&gt;&lt;b&gt;%2 identical&lt;/b&gt; clubs skipped&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;%1 neue&lt;/b&gt; Sportler übernommen&lt;br&gt;&lt;b&gt;%2 identische&lt;/b&gt; Sportler ignoriert&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;%1 new&lt;/b&gt; athletes added&lt;br&gt;&lt;b&gt;%2 identical&lt;/b&gt; athletes skipped&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die aktuelle Meldung enthält &lt;b&gt;Änderungen&lt;/b&gt; für den Verein &lt;b&gt;%1&lt;/b&gt;:&lt;p&gt;%2&lt;p&gt;Sollen die neuen Daten übernommen werden?</source>
        <translation>The current entry contains &lt;b&gt;changes&lt;/b&gt; for the club &lt;b&gt;%1&lt;/b&gt;:&lt;p&gt;%2&lt;p&gt;Do you want to accept the new data?</translation>
    </message>
    <message>
        <source>Die aktuelle Meldung enthält &lt;b&gt;Änderungen&lt;/b&gt; für &lt;b&gt;%1&lt;/b&gt;:&lt;p&gt;%2&lt;p&gt;Sollen die neuen Daten übernommen werden?</source>
        <translation>The current entry contains &lt;b&gt;changes&lt;/b&gt; for &lt;b&gt;%1&lt;/b&gt;:&lt;p&gt;%2&lt;p&gt;Do you want to accept the new data?</translation>
    </message>
    <message>
        <source>Der Import wurde abgebrochen.</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>&lt;br&gt;Was Sie im Editor gespeichert haben, konnte nicht gespeichert bleiben: %1</source>
        <translation>&lt;br&gt;What you saved in an editor could not stay stored: %1</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Nur was Sie im Editor gespeichert haben, bleibt gespeichert:&lt;/b&gt;&lt;br&gt;%1&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;Only what you saved in an editor stays stored:&lt;/b&gt;&lt;br&gt;%1&lt;br&gt;</translation>
    </message>
    <message>
        <source>Verein &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>Club &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Sportler &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>Athlete &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Import abbrechen</source>
        <translation>Cancel the import</translation>
    </message>
</context>
<context>
    <name>ApplicationWindow</name>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Schrift</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Namen Format</source>
        <translation>Name format</translation>
    </message>
    <message>
        <source>Dezimal Trennzeichen</source>
        <translation>Decimal separator</translation>
    </message>
    <message>
        <source>,  (Komma)</source>
        <translation>,  (comma)</translation>
    </message>
    <message>
        <source>.  (Punkt)</source>
        <translation>.  (point)</translation>
    </message>
    <message>
        <source>Werkzeuge</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>über Morvik</source>
        <translation>About Morvik</translation>
    </message>
    <message>
        <source>über Tessro</source>
        <translation>About Tessro</translation>
    </message>
    <message>
        <source>Tooltipps</source>
        <translation>Tooltips</translation>
    </message>
    <message>
        <source>Programm Version</source>
        <translation>Program version</translation>
    </message>
    <message>
        <source>Bug-Reports bitte an</source>
        <translation>Please send bug reports to</translation>
    </message>
    <message>
        <source>&lt;b&gt;Bitte schliessen Sie die Fenster&lt;/b&gt; mit bearbeiteten Daten.</source>
        <translation>&lt;b&gt;Please close the windows&lt;/b&gt; with edited data.</translation>
    </message>
    <message>
        <source>Möchten Sie diese Einstellung in Zukunft immer verwenden?</source>
        <translation>Do you want to use this setting from now on?</translation>
    </message>
    <message>
        <source>Toucheingabe</source>
        <translation>Touch input</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>Bei der &lt;b&gt; Übernahme &lt;/b&gt;der Daten Ihrer bisherigen Installation ist ein &lt;b&gt;Problem&lt;/b&gt; aufgetreten!&lt;br&gt;Die Daten konnten nicht von: &lt;b&gt;&apos;%1&apos;&lt;/b&gt; übernommen werden.&lt;p&gt;Bitte setzen Sie sich mit dem Hersteller in Verbindung </source>
        <translation>A &lt;b&gt;problem&lt;/b&gt; occurred while &lt;b&gt;transferring&lt;/b&gt; the data of your previous installation!&lt;br&gt;The data could not be transferred from: &lt;b&gt;&apos;%1&apos;&lt;/b&gt;.&lt;p&gt;Please contact the developer </translation>
    </message>
    <message>
        <source>Hinweis:&lt;p&gt;Sie verwenden die &lt;b&gt;alternative Datenbank&lt;/b&gt;&lt;br&gt;&apos;%1&apos;</source>
        <translation>Note:&lt;p&gt;You are using the &lt;b&gt;alternative database&lt;/b&gt;&lt;br&gt;&apos;%1&apos;</translation>
    </message>
    <message>
        <source>Wechsel der Datenbank nicht möglich!&lt;p&gt;Schließen Sie alle offenen Dialoge und führen danach den Datenbankwechsel aus.</source>
        <translation>The database cannot be changed now!&lt;p&gt;Close all open dialogs and then change the database.</translation>
    </message>
    <message>
        <source>Datenbank öffnen</source>
        <translation>Open database</translation>
    </message>
    <message>
        <source>Datenbank (*.ldb)</source>
        <translation>Database (*.ldb)</translation>
    </message>
    <message>
        <source>Sie haben keine Datei ausgewählt.&lt;p&gt;Wollen Sie auf die &lt;b&gt;Standard Datenbank&lt;/b&gt; wechseln?</source>
        <translation>You have not chosen a file.&lt;p&gt;Do you want to switch to the &lt;b&gt;standard database&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; existiert nicht.&lt;p&gt;&lt;b&gt;Soll sie neu angelegt und verwendet werden?&lt;/b&gt;</source>
        <translation>The file &apos;%1&apos; does not exist.&lt;p&gt;&lt;b&gt;Do you want to create and use it?&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Die angegebenen Datei kann nicht verwendet werden!&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;</source>
        <translation>The file given cannot be used!&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Wie wollen Sie die Datenbank verwenden?&lt;ul&gt;&lt;li&gt;&lt;b&gt;Alternative Datenbank:&lt;/b&gt;&lt;br&gt;Die Datenbank wird anstelle der Standard Datenbank verwendet.&lt;br&gt;Die alternative Datenbank sollte sich &lt;b&gt;niemals auf einem Wechseldatenträger&lt;/b&gt; befinden!&lt;br&gt;&lt;/li&gt;&lt;li&gt;&lt;b&gt;Standard Datenbank:&lt;/b&gt;&lt;br&gt;Die Standard Datenbank wird ersetzt. Dabei werden &lt;b&gt;die derzeitigen Daten überschrieben!&lt;/b&gt;&lt;br&gt;(z.B. Einspielen Datensicherung oder Export)&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>How do you want to use the database?&lt;ul&gt;&lt;li&gt;&lt;b&gt;Alternative database:&lt;/b&gt;&lt;br&gt;The database is used instead of the standard database.&lt;br&gt;The alternative database should &lt;b&gt;never be on a removable drive&lt;/b&gt;!&lt;br&gt;&lt;/li&gt;&lt;li&gt;&lt;b&gt;Standard database:&lt;/b&gt;&lt;br&gt;The standard database is replaced. &lt;b&gt;The current data will be overwritten!&lt;/b&gt;&lt;br&gt;(e.g. restoring a backup or an export)&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>alternativ</source>
        <translation>alternative</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Die Datenbank kann nicht übernommen werden!&lt;br&gt;&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;</source>
        <translation>The database cannot be used as the standard database!&lt;br&gt;&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Die bisher verwendete Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; konnte nicht wieder geöffnet werden:&lt;br&gt;&lt;b&gt;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;Das Programm arbeitet jetzt ohne Datenbank. Beenden Sie das Programm, das die Datei verwendet, und öffnen Sie die Datenbank dann mit &apos;Datei &amp;gt; Öffnen&apos;.</source>
        <translation>The database used so far &apos;&lt;b&gt;%1&lt;/b&gt;&apos; could not be opened again:&lt;br&gt;&lt;b&gt;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;The program now works without a database. End the program that uses the file, then open the database with &apos;File &amp;gt; Open&apos;.</translation>
    </message>
    <message>
        <source>Die Sicherung ist fehlgeschlagen!&lt;br&gt;&lt;br&gt;&lt;b&gt;</source>
        <translation>The backup failed!&lt;br&gt;&lt;br&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; konnte nicht verwendet werden und wurde unter &apos;&lt;b&gt;%2&lt;/b&gt;&apos; aufbewahrt. Eine neue, leere Datenbank wird angelegt.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; could not be used and has been kept as &apos;&lt;b&gt;%2&lt;/b&gt;&apos;. A new, empty database is being created.</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; kann nicht angelegt werden!&lt;br&gt;&lt;br&gt;Folgende Ursachen sind möglich: &lt;ul&gt;&lt;li&gt; es existiert eine &lt;b&gt;fehlerhafte Datei&lt;/b&gt; &lt;/li&gt;&lt;li&gt; der Name enthält &lt;b&gt;Umlaute oder Sonderzeichen&lt;/b&gt; (z.B. Benutzername)&lt;/li&gt;&lt;li&gt; das &lt;b&gt;Verzeichnis&lt;/b&gt; ist &lt;b&gt;schreibgeschützt&lt;/b&gt;.&lt;/li&gt;&lt;li&gt; der &lt;b&gt;Datenträger&lt;/b&gt; ist &lt;b&gt;voll&lt;/b&gt;.&lt;/li&gt;&lt;/ul&gt;Korrigieren sie die Berechtigungen im Dateisystem, schaffen Sie Platz auf dem Datenträger, oder starten das Programm mit dem richtigen Benutzer.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; cannot be created!&lt;br&gt;&lt;br&gt;Possible causes: &lt;ul&gt;&lt;li&gt; there is a &lt;b&gt;damaged file&lt;/b&gt; &lt;/li&gt;&lt;li&gt; the name contains &lt;b&gt;accented or special characters&lt;/b&gt; (e.g. the user name)&lt;/li&gt;&lt;li&gt; the &lt;b&gt;folder&lt;/b&gt; is &lt;b&gt;write-protected&lt;/b&gt;.&lt;/li&gt;&lt;li&gt; the &lt;b&gt;disk&lt;/b&gt; is &lt;b&gt;full&lt;/b&gt;.&lt;/li&gt;&lt;/ul&gt;Correct the permissions in the file system, make room on the disk, or start the program as the right user.</translation>
    </message>
    <message>
        <source>Die Datenbank ist &lt;b&gt;Passwort geschützt und kann nicht bearbeitet werden!&lt;/b&gt; Sie können lediglich die vorliegenden Daten ausdrucken!&lt;br&gt;&lt;br&gt;</source>
        <translation>The database is &lt;b&gt;password-protected and cannot be edited!&lt;/b&gt; You can only print the data it holds!&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die Datenbank ist &lt;b&gt;schreibgeschützt und kann nicht bearbeitet werden!&lt;/b&gt; Sie können lediglich die vorliegenden Daten ausdrucken!&lt;br&gt;&lt;br&gt;Um arbeiten zu können, müssen Sie der Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; Schreibrechte geben, oder das Programm mit dem richtigen Benutzer starten.</source>
        <translation>The database is &lt;b&gt;write-protected and cannot be edited!&lt;/b&gt; You can only print the data it holds!&lt;br&gt;&lt;br&gt;To work with it, give the file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; write permission, or start the program as the right user.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Das Reglement wird gerade von einem anderen Programm verwendet.&lt;/b&gt;&lt;br&gt;&lt;br&gt;Es bleibt vorerst geschlossen: Skarol können so lange nicht geprüft werden. Sobald das andere Programm es freigibt, wird es beim nächsten Prüfen, Suchen oder Drucken geöffnet.&lt;br&gt;&lt;br&gt;Beenden Sie das andere Programm (z.B. eine Datensicherung); eine andere Sprache müssen Sie nicht wählen.</source>
        <translation>&lt;b&gt;The rulebook is in use by another program right now.&lt;/b&gt;&lt;br&gt;&lt;br&gt;It stays closed for now: score sheets cannot be checked meanwhile. As soon as the other program lets go of it, it is opened at the next check, search or print.&lt;br&gt;&lt;br&gt;End the other program (a backup, for example); you need not choose another language.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Das Reglement kann nicht geöffnet werden!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wahrscheinlich: &lt;ul&gt;&lt;li&gt;ist Ihr Installation fehlerhaft!!&lt;/li&gt;&lt;li&gt;wird die ausgewählte Sprache nicht mehr unterstützt&lt;/li&gt;&lt;/ul&gt;&lt;br&gt;&lt;b&gt;Wählen Sie unbedingt eine andere Sprache!&lt;/b&gt;</source>
        <translation>&lt;b&gt;The rulebook cannot be opened!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Probably: &lt;ul&gt;&lt;li&gt;your installation is damaged!!&lt;/li&gt;&lt;li&gt;the selected language is no longer supported&lt;/li&gt;&lt;/ul&gt;&lt;br&gt;&lt;b&gt;Please choose another language!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=#FF0000&gt;Das Reglement ist wahrscheinlich nicht mehr gültig!&lt;/font&gt;&lt;br&gt;&lt;br&gt;Bitte aktualisieren Sie die Software!&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=#FF0000&gt;The rulebook is probably no longer valid!&lt;/font&gt;&lt;br&gt;&lt;br&gt;Please update the software!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Das Datum ihres Rechner ist wesentlich älter als das Reglement!&lt;br&gt;&lt;br&gt;Ist &lt;b&gt;heute&lt;/b&gt; wirklich der &lt;b&gt;&lt;font color=#FF0000&gt;%1&lt;/font&gt;&lt;/b&gt;?</source>
        <translation>The date of your computer is much earlier than the rulebook!&lt;br&gt;&lt;br&gt;Is &lt;b&gt;today&lt;/b&gt; really &lt;b&gt;&lt;font color=#FF0000&gt;%1&lt;/font&gt;&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Email Einstellungen</source>
        <translation>Email settings</translation>
    </message>
    <message>
        <source>Startgemeinschaften ...</source>
        <translation>Multi-club teams ...</translation>
    </message>
    <message>
        <source>Mannschaften U13/U11</source>
        <translation>Teams U13/U11</translation>
    </message>
    <message>
        <source>Aktualisierung</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Stammverein</source>
        <translation>Home club</translation>
    </message>
    <message>
        <source>alle SK prüfen</source>
        <translation>Check all score sheets</translation>
    </message>
    <message>
        <source>Teams melden</source>
        <translation>Register teams</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Tutorials</source>
        <translation>Tutorials</translation>
    </message>
    <message>
        <source>Wenn Sie die &lt;b&gt;online-Hilfe&lt;/b&gt; oder die &lt;b&gt;Reglementtexte&lt;/b&gt; geöffnet haben, kann es etwas dauern, bis die Dokumente gelesen werden.&lt;br&gt;&lt;br&gt;Bei einigen wenigen Programmen z.B. &lt;b&gt;Tessro und MorvikTraining&lt;/b&gt; müssen Sie das &lt;b&gt;Programm neu starten&lt;/b&gt; damit auch das &lt;b&gt;Hauptfenster die neue Einstellung übernimmt&lt;/b&gt;!</source>
        <translation>If you have opened the &lt;b&gt;online help&lt;/b&gt; or the &lt;b&gt;rulebook texts&lt;/b&gt;, it may take a moment before the documents are loaded.&lt;br&gt;&lt;br&gt;A few programs, e.g. &lt;b&gt;Tessro and MorvikTraining&lt;/b&gt;, must be &lt;b&gt;restarted&lt;/b&gt; before the &lt;b&gt;main window uses the new setting&lt;/b&gt;!</translation>
    </message>
    <message>
        <source>Ihr PC verfügt über einen Touchbildschirm.&lt;br&gt;&lt;br&gt; Jedoch konnte das benötigte plugin für die &lt;b&gt;virturelle Tastatur nicht gefunden&lt;/b&gt; werden!&lt;br&gt;Entweder die &lt;b&gt;Installation war unvollständig&lt;/b&gt;, oder auf dem PC befindet sich noch eine &lt;b&gt;andere QT Installation&lt;/b&gt; (die irrtümlicher Weise verwendet wird).&lt;br&gt;&lt;br&gt;Die Toucheingabe ist somit leider nicht möglich.</source>
        <translation>Your PC has a touch screen.&lt;br&gt;&lt;br&gt; However, the plugin needed for the &lt;b&gt;virtual keyboard could not be found&lt;/b&gt;!&lt;br&gt;Either the &lt;b&gt;installation was incomplete&lt;/b&gt;, or there is &lt;b&gt;another Qt installation&lt;/b&gt; on the PC (which is used by mistake).&lt;br&gt;&lt;br&gt;Touch input is therefore not possible.</translation>
    </message>
    <message>
        <source>... und %1 weitere Zeilen</source>
        <translation>... and %1 more lines</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wird gerade von einem &lt;b&gt;anderen Programm verwendet&lt;/b&gt; (z.B. einem zweiten Tessro, einer Datensicherung oder einem Datenbank-Programm) und wurde nicht geöffnet. Die Datei bleibt unverändert an ihrem Platz.&lt;br&gt;&lt;br&gt;Beenden Sie das andere Programm und starten Sie Tessro danach neu.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is being &lt;b&gt;used by another program&lt;/b&gt; at the moment (e.g. a second Tessro, a backup or a database program) and was not opened. The file stays where it is, unchanged.&lt;br&gt;&lt;br&gt;Close the other program and then start Tessro again.</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wird gerade von einem &lt;b&gt;anderen Programm verwendet&lt;/b&gt; (z.B. einem zweiten Tessro, einer Datensicherung oder einem Datenbank-Programm).&lt;br&gt;&lt;br&gt;Sie können die Daten ansehen und drucken, &lt;b&gt;Änderungen&lt;/b&gt; können aber erst &lt;b&gt;gespeichert&lt;/b&gt; werden, wenn das andere Programm beendet ist.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is &lt;b&gt;being used by another program&lt;/b&gt; (e.g. a second Tessro, a backup or a database program).&lt;br&gt;&lt;br&gt;You can view and print the data, but &lt;b&gt;changes&lt;/b&gt; can only be &lt;b&gt;saved&lt;/b&gt; once the other program has ended.</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; kann gelesen, aber &lt;b&gt;nicht geändert&lt;/b&gt; werden.&lt;br&gt;&lt;br&gt;Sie können die Daten ansehen und drucken, &lt;b&gt;Änderungen&lt;/b&gt; werden aber &lt;b&gt;nicht gespeichert&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Geben Sie dem Ordner &apos;&lt;b&gt;%2&lt;/b&gt;&apos; Schreibrechte, oder starten Sie das Programm mit dem richtigen Benutzer, und starten Sie Tessro danach neu.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; can be read, but &lt;b&gt;not changed&lt;/b&gt;.&lt;br&gt;&lt;br&gt;You can view and print the data, but &lt;b&gt;changes&lt;/b&gt; will &lt;b&gt;not be saved&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Give the folder &apos;&lt;b&gt;%2&lt;/b&gt;&apos; write permission, or start the program as the right user, and then start Tessro again.</translation>
    </message>
    <message>
        <source>Der Ordner &apos;&lt;b&gt;%1&lt;/b&gt;&apos; mit Ihrer Datenbank kann auch von &lt;b&gt;anderen Benutzern&lt;/b&gt; dieses Computers geöffnet werden; seine Rechte lassen sich nicht ändern.&lt;br&gt;&lt;br&gt;Geben Sie den Ordner nur sich selbst frei, oder starten Sie das Programm mit dem richtigen Benutzer.</source>
        <translation>The folder &apos;&lt;b&gt;%1&lt;/b&gt;&apos; that holds your database can be opened by &lt;b&gt;other users&lt;/b&gt; of this computer as well; its permissions cannot be changed.&lt;br&gt;&lt;br&gt;Give access to the folder to yourself alone, or start the program as the right user.</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wird gerade von einem &lt;b&gt;anderen laufenden %2&lt;/b&gt; verwendet (auf diesem oder einem anderen Computer) und wurde nicht geöffnet.&lt;br&gt;Zwei Programme dürfen nicht mit derselben Datenbank arbeiten, sonst kann es zu &lt;b&gt;Datenverlusten&lt;/b&gt; kommen.&lt;br&gt;&lt;br&gt;Sie arbeiten weiter mit der Datenbank &apos;&lt;b&gt;%3&lt;/b&gt;&apos;.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is being used by &lt;b&gt;another running %2&lt;/b&gt; (on this or another computer) and was not opened.&lt;br&gt;Two programs must not work with the same database, or &lt;b&gt;data may be lost&lt;/b&gt;.&lt;br&gt;&lt;br&gt;You keep working with the database &apos;&lt;b&gt;%3&lt;/b&gt;&apos;.</translation>
    </message>
    <message>
        <source>Die Daten Ihrer bisherigen Installation werden &lt;b&gt;nicht übernommen&lt;/b&gt;: &apos;&lt;b&gt;%1&lt;/b&gt;&apos; gehört nicht Ihnen allein, oder andere Benutzer dieses Computers dürfen &apos;&lt;b&gt;%2&lt;/b&gt;&apos; ändern.&lt;br&gt;Tessro beginnt mit einer leeren Datenbank.&lt;br&gt;&lt;br&gt;Wenn die Daten Ihre eigenen sind, öffnen Sie die Datei nach einer Prüfung über &apos;Datei - Öffnen&apos;.</source>
        <translation>The data of your previous installation are &lt;b&gt;not copied&lt;/b&gt;: &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is not yours alone, or other users of this computer may change &apos;&lt;b&gt;%2&lt;/b&gt;&apos;.&lt;br&gt;Tessro starts with an empty database.&lt;br&gt;&lt;br&gt;If the data are your own, check the file and then open it with &apos;File - Open&apos;.</translation>
    </message>
    <message>
        <source>Der Ordner &apos;&lt;b&gt;%1&lt;/b&gt;&apos; für Ihre Datenbank gehört nicht Ihnen allein: auch &lt;b&gt;andere Benutzer&lt;/b&gt; dieses Computers können darin Dateien ablegen oder austauschen. Ihre Datenbank wird deshalb dort weder angelegt noch geöffnet; über &apos;Datei - Öffnen&apos; können Sie eine Datenbank in einem Ordner wählen, der nur Ihnen gehört.&lt;br&gt;&lt;br&gt;%2</source>
        <translation>The folder &apos;&lt;b&gt;%1&lt;/b&gt;&apos; for your database is not yours alone: &lt;b&gt;other users&lt;/b&gt; of this computer can also put or swap files in it. Your database is therefore neither made nor opened there; under &apos;File - Open&apos; you can choose a database in a folder that belongs to you alone.&lt;br&gt;&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Die Datenbank wird gesichert ...</source>
        <translation>The database is being backed up ...</translation>
    </message>
    <message>
        <source>Die Datenbank wurde in die Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; gesichert.</source>
        <translation>The database was backed up to the file &apos;&lt;b&gt;%1&lt;/b&gt;&apos;.</translation>
    </message>
    <message>
        <source>Die Sicherung wurde abgebrochen; die Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; ist unverändert.</source>
        <translation>The backup was cancelled; the file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is unchanged.</translation>
    </message>
    <message>
        <source>Die Sicherung wurde abgebrochen; es wurde keine Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; angelegt.</source>
        <translation>The backup was cancelled; no file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; was created.</translation>
    </message>
    <message>
        <source>Der Wechsel der Datenbank</source>
        <translation>Switching the database</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wird gerade von einem &lt;b&gt;anderen Programm verwendet&lt;/b&gt; (z.B. einem zweiten Tessro, einer Datensicherung oder einem Datenbank-Programm) und wurde nicht geöffnet. Die Datei bleibt unverändert an ihrem Platz, und Sie arbeiten mit der bisherigen Datenbank weiter.&lt;br&gt;&lt;br&gt;Beenden Sie das andere Programm und wählen Sie die Datei dann noch einmal mit &apos;Datei &amp;gt; Öffnen&apos;.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is being &lt;b&gt;used by another program&lt;/b&gt; (e.g. a second Tessro, a backup or a database program) and was not opened. The file stays unchanged in its place, and you go on working with the database you had.&lt;br&gt;&lt;br&gt;Close the other program, then choose the file again with &apos;File &amp;gt; Open&apos;.</translation>
    </message>
</context>
<context>
    <name>Athlete</name>
    <message>
        <source>Das Datenfeld &lt;b&gt;Sportler&lt;/b&gt; wurde verallgemeinert und wird als &lt;b&gt;Personen&lt;/b&gt; auch für Kommissäre und Verantwortliche genutzt.&lt;p&gt;Alle bisher gespeicherten Personen werden jetzt als &lt;b&gt;Sportler&lt;/b&gt; gekennzeichnet.&lt;p&gt;Bitte ergänzen Sie selbständig die Kennzeichnung als Kommissär und/oder Verantworlicher.&lt;br&gt;Weitere Hinweise finden Sie in der Hilfe.</source>
        <translation>The data field &lt;b&gt;Athlete&lt;/b&gt; has been generalised and is now used as &lt;b&gt;Persons&lt;/b&gt; for commissaires and responsible persons too.&lt;p&gt;All persons saved so far are now marked as &lt;b&gt;athletes&lt;/b&gt;.&lt;p&gt;Please add the marks for commissaires and/or responsible persons yourself.&lt;br&gt;You will find more in the help.</translation>
    </message>
</context>
<context>
    <name>AthleteSelectionTable</name>
    <message>
        <source>Dieser Sportler steht in der aktuellen Auswahl nicht zur Verfügung. Er bleibt eingetragen, bis Sie einen anderen Eintrag oder den leeren Eintrag wählen.</source>
        <translation>This athlete is not available in the current selection. The athlete stays entered until you choose another entry or the empty entry.</translation>
    </message>
    <message>
        <source>Sportler %1 (nicht gelesen)</source>
        <translation>Athlete %1 (not read)</translation>
    </message>
</context>
<context>
    <name>BesideFiles</name>
    <message>
        <source>für ihr Journal</source>
        <translation>for its journal</translation>
    </message>
    <message>
        <source>für ihr Protokoll</source>
        <translation>for its log</translation>
    </message>
    <message>
        <source>Unter dem Namen „%1“, den die Datenbank %2 braucht, steht %3. Was dort steht, wird weder gelesen noch beschrieben, und die Datenbank bleibt, wie sie ist.</source>
        <translation>Under the name “%1”, which the database needs %2, there is %3. Whatever stands there is neither read nor written, and the database stays as it is.</translation>
    </message>
    <message>
        <source>oder arbeiten Sie mit einer Datenbank in einem Ordner, in den nur Sie schreiben dürfen</source>
        <translation>or work with a database in a folder only you may write to</translation>
    </message>
    <message>
        <source>Die Datei gehört dem Benutzer „%1“ und kann Änderungen enthalten, die in die Datenbank gehören: &lt;b&gt;löschen Sie sie nicht&lt;/b&gt;. Bitten Sie den Benutzer „%1“, die Datenbank einmal mit Tessro zu öffnen, %2.</source>
        <translation>The file belongs to the user “%1” and may hold changes that belong in the database: &lt;b&gt;do not delete it&lt;/b&gt;. Ask the user “%1” to open the database once with Tessro, %2.</translation>
    </message>
    <message>
        <source>Die Datei kann Änderungen enthalten, die in die Datenbank gehören: &lt;b&gt;löschen Sie „%1“ nicht&lt;/b&gt;. Sie hat einen weiteren Namen (etwa von einem Sicherungsprogramm, das Schnappschüsse mit festen Verknüpfungen anlegt). Entfernen Sie nur diesen anderen Namen und öffnen Sie die Datenbank dann noch einmal; ihre Daten bleiben dabei erhalten.</source>
        <translation>The file may hold changes that belong in the database: &lt;b&gt;do not delete “%1”&lt;/b&gt;. It has another name as well (made, for instance, by a backup program that keeps snapshots as hard links). Remove only that other name and then open the database again; its data is kept.</translation>
    </message>
    <message>
        <source>Entfernen Sie die Verknüpfung „%1“ selbst, nicht die Datei, auf die sie zeigt, %2.</source>
        <translation>Remove the link “%1” itself, not the file it points to, %2.</translation>
    </message>
    <message>
        <source>Geben Sie dem Ordner „%1“ einen anderen Namen, %2.</source>
        <translation>Give the folder “%1” another name, %2.</translation>
    </message>
    <message>
        <source>Entfernen Sie „%1“ (es enthält keine Daten der Datenbank), %2.</source>
        <translation>Remove “%1” (it holds none of the database’s data), %2.</translation>
    </message>
    <message>
        <source>Neben der Datenbank „%1“ des Benutzers „%3“ steht ihr Protokoll ohne „%2“, das zum Lesen des Protokolls gehört. Tessro legt neben der Datenbank eines anderen Benutzers nichts an; sie bleibt, wie sie ist.&lt;br&gt;Bitten Sie den Benutzer „%3“, die Datenbank einmal zu öffnen und wieder zu schließen; danach können Sie sie lesen.</source>
        <translation>Beside the database “%1” of the user “%3” lies its log, but not “%2”, which is needed to read the log. Tessro makes nothing beside another user&apos;s database; the database stays as it is.&lt;br&gt;Ask the user “%3” to open the database once and close it again; then you can read it.</translation>
    </message>
</context>
<context>
    <name>CahkImport</name>
    <message>
        <source>CAHK import</source>
        <translation>CAHK import</translation>
    </message>
    <message>
        <source>Bitte wählen Sie beim Import den Dateityp, der zur Datei passt.</source>
        <translation>Please choose the file type that fits the file when you import it.</translation>
    </message>
    <message>
        <source>und %1 weitere</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>Ihr Blatt &lt;b&gt;%1&lt;/b&gt; kann nicht gelesen werden.</source>
        <translation>Its sheet &lt;b&gt;%1&lt;/b&gt; cannot be read.</translation>
    </message>
    <message>
        <source>Diese Blätter nennen keinen Verein: %1.</source>
        <translation>These sheets name no club: %1.</translation>
    </message>
    <message>
        <source>Bitte tragen Sie auf jedem Meldeblatt den Verein ein und importieren Sie die Datei erneut.</source>
        <translation>Please enter the club on every entry sheet and import the file again.</translation>
    </message>
    <message>
        <source>In der Datei &lt;b&gt;%1&lt;/b&gt; wurden Blätter übergangen. %2&lt;br&gt;&lt;br&gt;Die übrigen Blätter werden gelesen; tragen Sie den Verein nach und importieren Sie die Datei erneut, um auch diese zu übernehmen.</source>
        <translation>Sheets of the file &lt;b&gt;%1&lt;/b&gt; were passed over. %2&lt;br&gt;&lt;br&gt;The other sheets are read; enter the club and import the file again to take these too.</translation>
    </message>
    <message>
        <source>Sie ist keine Arbeitsmappe (.xls oder .xlsx) und daher keine CAHK-Meldung.</source>
        <translation>It is no workbook (.xls or .xlsx) and so no CAHK entry.</translation>
    </message>
    <message>
        <source>Ihr fehlt das Übungsblatt &lt;b&gt;Figure&lt;/b&gt;; sie ist keine CAHK-Meldung.</source>
        <translation>It lacks the figure sheet &lt;b&gt;Figure&lt;/b&gt;; it is no CAHK entry.</translation>
    </message>
    <message>
        <source>Auf dem Blatt &lt;b&gt;%1&lt;/b&gt; steht in Zeile %2 keine Stelle von 1 bis %3 vor der Übung.</source>
        <translation>On the sheet &lt;b&gt;%1&lt;/b&gt;, row %2 has no position from 1 to %3 before its figure.</translation>
    </message>
    <message>
        <source>Sie enthält kein Meldeblatt: jedes ihrer Blätter ist ein Übungsblatt (&lt;b&gt;Figure&lt;/b&gt;).</source>
        <translation>It holds no entry sheet: each of its sheets is a figure sheet (&lt;b&gt;Figure&lt;/b&gt;).</translation>
    </message>
    <message>
        <source>Der Sportler &lt;b&gt;%1&lt;/b&gt; auf dem Blatt &lt;b&gt;%2&lt;/b&gt; steht nicht unter den Sportlern der Datei.</source>
        <translation>The athlete &lt;b&gt;%1&lt;/b&gt; on the sheet &lt;b&gt;%2&lt;/b&gt; is not among the athletes of the file.</translation>
    </message>
</context>
<context>
    <name>DalvoBaseText</name>
    <message>
        <source>DE</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>Duplizieren</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Reglement</source>
        <translation>Rulebook</translation>
    </message>
    <message>
        <source>Prüfen</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Tauschen</source>
        <translation>Swap</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
</context>
<context>
    <name>DalvoDB</name>
    <message>
        <source>Die Datenbank wird gerade von einem anderen Programm verwendet, die gespeicherten Daten konnten nicht gelesen werden.&lt;br&gt;Beenden Sie das andere Programm und versuchen Sie es dann noch einmal.</source>
        <translation>The database is being used by another program at the moment, the stored data could not be read.&lt;br&gt;Close the other program and then try again.</translation>
    </message>
    <message>
        <source>Die gespeicherten Daten konnten nicht gelesen werden:&lt;br&gt;%1</source>
        <translation>The stored data could not be read:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Keine Datenbank geöffnet.</source>
        <translation>No database open.</translation>
    </message>
    <message>
        <source>Die Datenbank ist Zugriffgeschützt.</source>
        <translation>The database is access-protected.</translation>
    </message>
    <message>
        <source>Die Datenbank ist lesegeschützt.</source>
        <translation>The database is read-protected.</translation>
    </message>
    <message>
        <source>Die Datenbank ist schreibgeschützt.</source>
        <translation>The database is write-protected.</translation>
    </message>
    <message>
        <source>Das Layout konnte nicht gelesen werden.</source>
        <translation>The layout could not be read.</translation>
    </message>
    <message>
        <source>Die Ergebnisse konnten nicht gelesen werden.</source>
        <translation>The results could not be read.</translation>
    </message>
    <message>
        <source>Dies ist keine Datenbank vom erforderlichen Typ!</source>
        <translation>This is not a database of the required type!</translation>
    </message>
    <message>
        <source>Der angegebene Index ist ungültig (&lt;=0).</source>
        <translation>The index given is invalid (&lt;=0).</translation>
    </message>
    <message>
        <source>Die Datenbank wird gerade von einem anderen Programm verwendet.</source>
        <translation>The database is being used by another program at the moment.</translation>
    </message>
    <message>
        <source>Der Datenträger ist voll. Schaffen Sie Platz auf dem Datenträger und wiederholen Sie den Vorgang.</source>
        <translation>The disk is full. Make room on the disk and try again.</translation>
    </message>
    <message>
        <source>Die Änderungen wurden von der Datenbank verworfen. Wiederholen Sie den Vorgang.</source>
        <translation>The database discarded the changes. Please try again.</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt oder keine Datenbank (%1).</source>
        <translation>The file is damaged or not a database (%1).</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; gehört einem &lt;b&gt;anderen Benutzer&lt;/b&gt; dieses Computers (&lt;b&gt;%2&lt;/b&gt;) und wurde nicht geöffnet; die Datei bleibt unverändert.&lt;br&gt;&lt;br&gt;Arbeiten Sie mit dieser Datenbank als Benutzer &apos;&lt;b&gt;%2&lt;/b&gt;&apos;, oder öffnen Sie über &apos;Datei - Öffnen&apos; eine eigene Datenbank.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; belongs to &lt;b&gt;another user&lt;/b&gt; of this computer (&lt;b&gt;%2&lt;/b&gt;) and was not opened; the file stays unchanged.&lt;br&gt;&lt;br&gt;Work with this database as the user &apos;&lt;b&gt;%2&lt;/b&gt;&apos;, or open a database of your own with &apos;File - Open&apos;.</translation>
    </message>
    <message>
        <source>Neben der Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; steht &apos;&lt;b&gt;%2&lt;/b&gt;&apos;, ein &lt;b&gt;nicht abgeschlossener Schreibvorgang&lt;/b&gt; des Benutzers &lt;b&gt;%3&lt;/b&gt; dieses Computers (z.B. nach einem Absturz). Nur dieser Benutzer kann ihn zurücknehmen; bis dahin kann die Datenbank nicht gelesen werden. Sie ist nicht beschädigt: löschen Sie weder sie noch &apos;&lt;b&gt;%2&lt;/b&gt;&apos;.&lt;br&gt;&lt;br&gt;Bitten Sie den Benutzer &lt;b&gt;%3&lt;/b&gt;, die Datenbank einmal mit Tessro zu öffnen; danach können Sie sie wieder verwenden.</source>
        <translation>Beside the database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; stands &apos;&lt;b&gt;%2&lt;/b&gt;&apos;, an &lt;b&gt;unfinished write&lt;/b&gt; of the user &lt;b&gt;%3&lt;/b&gt; of this computer (after a crash, for instance). Only that user can roll it back; until then the database cannot be read. It is not damaged: delete neither it nor &apos;&lt;b&gt;%2&lt;/b&gt;&apos;.&lt;br&gt;&lt;br&gt;Ask the user &lt;b&gt;%3&lt;/b&gt; to open the database once with Tessro; after that you can use it again.</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wird gerade von einem &lt;b&gt;anderen laufenden %2&lt;/b&gt; verwendet (auf diesem oder einem anderen Computer) und wurde nicht geöffnet.&lt;br&gt;Zwei Programme dürfen nicht mit derselben Datenbank arbeiten, sonst kann es zu &lt;b&gt;Datenverlusten&lt;/b&gt; kommen.&lt;br&gt;&lt;br&gt;Arbeiten Sie bitte dort weiter, oder beenden Sie das andere Programm und öffnen Sie die Datenbank dann noch einmal.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is being used by &lt;b&gt;another running %2&lt;/b&gt; (on this or another computer) and was not opened.&lt;br&gt;Two programs must not work with the same database, or &lt;b&gt;data may be lost&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Please go on working there, or close the other program and then open the database again.</translation>
    </message>
    <message>
        <source>Die Datenbank „%1“ ist nicht mehr an ihrem Platz: sie wurde gelöscht, umbenannt oder durch eine andere Datei ersetzt, während Tessro mit ihr arbeitete. Die Änderung wurde nicht gespeichert. Die Daten, die Tessro noch zeigt, gibt es nur noch in diesem laufenden Programm: sichern Sie sie jetzt mit „Datei &gt; Speichern“ in eine neue Datei und öffnen Sie diese dann mit „Datei &gt; Öffnen“.</source>
        <translation>The database “%1” is no longer in its place: it was deleted, renamed or replaced by another file while Tessro was working with it. The change was not saved. The data Tessro still shows now exists only in this running program: save it now with “File &gt; Save” into a new file and then open that file with “File &gt; Open”.</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; liegt auf einem Datenträger, der keine &lt;b&gt;Sperre&lt;/b&gt; zulässt. Ohne Sperre könnten zwei Programme zugleich in die Datenbank schreiben und einander Einträge überschreiben; sie wurde deshalb &lt;b&gt;nur zum Lesen&lt;/b&gt; geöffnet: Sie können die Daten ansehen und drucken, Änderungen werden aber nicht gespeichert.&lt;br&gt;&lt;br&gt;Sichern Sie die Datenbank mit &apos;Datei &amp;gt; Speichern&apos; auf einen lokalen Datenträger und öffnen Sie die Sicherung mit &apos;Datei &amp;gt; Öffnen&apos;.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; lies on a drive that allows no &lt;b&gt;lock&lt;/b&gt;. Without a lock two programs could write into the database at once and overwrite each other&apos;s entries; it was therefore opened &lt;b&gt;for reading only&lt;/b&gt;: you can view and print the data, but changes are not saved.&lt;br&gt;&lt;br&gt;Save the database with &apos;File &amp;gt; Save&apos; onto a local drive and open the copy with &apos;File &amp;gt; Open&apos;.</translation>
    </message>
    <message>
        <source>Die Datenbank „%1“ wurde von einem anderen Programm geleert oder überschrieben, während Tessro mit ihr arbeitete: sie enthält nicht mehr, was Tessro zeigt. Die Änderung wurde nicht gespeichert, und Tessro schreibt nichts mehr in diese Datei. Öffnen Sie eine Sicherung der Datenbank mit „Datei &gt; Öffnen“.</source>
        <translation>The database “%1” was emptied or overwritten by another program while Tessro was working with it: it no longer holds what Tessro shows. The change was not saved, and Tessro writes nothing more into this file. Open a backup of the database with “File &gt; Open”.</translation>
    </message>
    <message>
        <source>Eine andere Arbeit ändert die Datenbank gerade. Warten Sie bitte, bis sie beendet ist, und versuchen Sie es dann noch einmal.</source>
        <translation>Another task is changing the database right now. Please wait until it has finished, then try again.</translation>
    </message>
    <message>
        <source>Die Datenbank wird für diese Programmversion eingerichtet ...</source>
        <translation>Setting up the database for this version of the program ...</translation>
    </message>
    <message>
        <source>Das Einrichten der Datenbank für diese Programmversion wurde abgebrochen. Die Datenbank ist unverändert; sie wird beim nächsten Öffnen eingerichtet.</source>
        <translation>Setting up the database for this version of the program was cancelled. The database is unchanged; it will be set up the next time it is opened.</translation>
    </message>
    <message>
        <source>Die Datenbank wird gerade eingerichtet; versuchen Sie es danach noch einmal.</source>
        <translation>The database is being set up; please try again afterwards.</translation>
    </message>
</context>
<context>
    <name>DalvoDBList</name>
    <message>
        <source>%1 &apos;%2&apos; existiert bereits!
</source>
        <translation>%1 &apos;%2&apos; already exists!
</translation>
    </message>
    <message>
        <source>Die %1 &lt;b&gt;%2&lt;/b&gt; und &lt;b&gt;%3&lt;/b&gt; sind sehr ähnlich.&lt;p&gt;Handelt es sich um den gleichen %1 ?</source>
        <translation>The %1 &lt;b&gt;%2&lt;/b&gt; and &lt;b&gt;%3&lt;/b&gt; are very similar.&lt;p&gt;Are they the same %1?</translation>
    </message>
</context>
<context>
    <name>DalvoDBListing</name>
    <message>
        <source>Volltextsuche in der Liste</source>
        <translation>Full-text search in the list</translation>
    </message>
    <message>
        <source>Suchtext</source>
        <translation>Search text</translation>
    </message>
    <message>
        <source>child(ren)</source>
        <translation>child(ren)</translation>
    </message>
    <message>
        <source>alle</source>
        <translation>all</translation>
    </message>
    <message>
        <source>ausgewählt</source>
        <translation>selected</translation>
    </message>
    <message>
        <source>Sollen die ausgewählten Einträge gelöscht werden ?</source>
        <translation>Do you want to delete the selected entries?</translation>
    </message>
    <message>
        <source>Soll dieser Eintrag gelöscht werden ?</source>
        <translation>Do you want to delete this entry?</translation>
    </message>
    <message numerus="yes">
        <source>%n Zeilen</source>
        <translation>
            <numerusform>%n row</numerusform>
            <numerusform>%n rows</numerusform>
        </translation>
    </message>
    <message>
        <source>Löschen nicht möglich:
%1

Nicht gelöscht: %2</source>
        <translation>Cannot delete:
%1

Not deleted: %2</translation>
    </message>
    <message>
        <source>Löschen nicht möglich:
</source>
        <translation>Cannot delete:
</translation>
    </message>
    <message>
        <source>Beenden Sie das andere Programm und löschen Sie diese Einträge dann noch einmal.</source>
        <translation>Close the other program and then delete these entries again.</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Die Liste konnte nicht gelesen werden: %1</source>
        <translation>The list could not be read: %1</translation>
    </message>
    <message>
        <source>Liste nicht gelesen</source>
        <translation>List not read</translation>
    </message>
    <message>
        <source>Zeile %1 von %2 wird ausgewählt ...</source>
        <translation>Ticking row %1 of %2 ...</translation>
    </message>
    <message>
        <source>Zeile %1 von %2 wird abgewählt ...</source>
        <translation>Unticking row %1 of %2 ...</translation>
    </message>
    <message>
        <source>Das Auswählen wurde abgebrochen: %1.</source>
        <translation>Ticking was cancelled: %1.</translation>
    </message>
    <message>
        <source>Das Abwählen wurde abgebrochen: %1.</source>
        <translation>Unticking was cancelled: %1.</translation>
    </message>
    <message>
        <source>Die ausgewählten Einträge werden gesammelt ...</source>
        <translation>Collecting the ticked entries ...</translation>
    </message>
    <message>
        <source>Kopie %1 von %2 wird geöffnet ...</source>
        <translation>Opening copy %1 of %2 ...</translation>
    </message>
    <message>
        <source>Fenster %1 von %2 wird geöffnet ...</source>
        <translation>Opening window %1 of %2 ...</translation>
    </message>
    <message>
        <source>Das Öffnen wurde abgebrochen: %1 von %2 Fenstern sind geöffnet.</source>
        <translation>Opening was cancelled: %1 of %2 windows are open.</translation>
    </message>
    <message>
        <source>Es sind %1 Einträge ausgewählt. Sollen wirklich %1 Kopien in je einem Fenster geöffnet werden?</source>
        <translation>%1 entries are ticked. Do you really want to open %1 copies, each in a window of its own?</translation>
    </message>
    <message>
        <source>Es sind %1 Einträge ausgewählt. Sollen wirklich %1 Fenster geöffnet werden?</source>
        <translation>%1 entries are ticked. Do you really want to open %1 windows?</translation>
    </message>
    <message>
        <source>Eintrag %1 von %2 wird gelöscht ...</source>
        <translation>Deleting entry %1 of %2 ...</translation>
    </message>
    <message>
        <source>Das Löschen wurde abgebrochen: %1 von %2 Einträgen sind gelöscht, die übrigen sind unverändert.</source>
        <translation>Deleting was cancelled: %1 of %2 entries are deleted, the others are unchanged.</translation>
    </message>
    <message>
        <source>das Lesen wurde abgebrochen.</source>
        <translation>reading was cancelled.</translation>
    </message>
    <message>
        <source>Die Liste wird aktualisiert: Eintrag %1 von %2 ...</source>
        <translation>Updating the list: entry %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Liste wird gelesen: Eintrag %1 ...</source>
        <translation>Reading the list: entry %1 ...</translation>
    </message>
    <message>
        <source>Die ausgewählten Zeilen werden gezählt: Zeile %1 von %2 ...</source>
        <translation>Counting the ticked rows: row %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Auswahl wird gemerkt: Zeile %1 von %2 ...</source>
        <translation>Noting the ticked rows: row %1 of %2 ...</translation>
    </message>
    <message>
        <source>Das Anzeigen im neuen Format wurde abgebrochen: die Liste zeigt noch das vorige.</source>
        <translation>Showing the list in the new format was cancelled: it still shows the previous one.</translation>
    </message>
    <message>
        <source>Die Zeilen werden sortiert: Zeile %1 von %2 ...</source>
        <translation>Sorting the rows: row %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Zeilen werden sortiert ...</source>
        <translation>Sorting the rows ...</translation>
    </message>
    <message>
        <source>Zeile %1 von %2 wird angezeigt ...</source>
        <translation>Showing row %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Liste ist nicht aktuell: %1</source>
        <translation>The list is not up to date: %1</translation>
    </message>
    <message>
        <source>Nicht alle Zeilen sind wie gewünscht markiert: %1.</source>
        <translation>Not all rows are marked as wanted: %1.</translation>
    </message>
    <message>
        <source>Mit den ausgewählten Einträgen wurde nichts getan.</source>
        <translation>Nothing was done with the selected entries.</translation>
    </message>
    <message>
        <source>Die Liste „%1“ hat sich geändert, während ihre Zeilen durchgegangen wurden. %2 Bitte prüfen Sie die Auswahl und versuchen Sie es noch einmal.</source>
        <translation>The list “%1” changed while its rows were being gone through. %2 Please check the selection and try again.</translation>
    </message>
    <message>
        <source>Die Auswahl der Zeilen wurde nicht übernommen.</source>
        <translation>The selection of the rows was not carried over.</translation>
    </message>
    <message>
        <source>Die Liste wird durchsucht: Zeile %1 ...</source>
        <translation>Searching the list: row %1 ...</translation>
    </message>
    <message>
        <source> … und %1 weitere</source>
        <translation> … and %1 more</translation>
    </message>
</context>
<context>
    <name>DalvoDBSelector</name>
    <message>
        <source>ermöglicht die Bearbeitung des ausgewählten Eintrags</source>
        <translation>allows editing the selected entry</translation>
    </message>
    <message>
        <source>speichert den ausgewählten Eintrag in der Datenbank</source>
        <translation>saves the selected entry in the database</translation>
    </message>
    <message>
        <source>löscht den ausgewählten Eintrag aus der Datenbank</source>
        <translation>deletes the selected entry from the database</translation>
    </message>
    <message>
        <source>Sortierung auf-/absteigend</source>
        <translation>Sort ascending/descending</translation>
    </message>
    <message>
        <source>Der Eintrag befindet sich noch nicht in der Datenbank</source>
        <translation>The entry is not in the database yet</translation>
    </message>
    <message>
        <source>Ein leerer Eintrag kann nicht gespeichert werden!</source>
        <translation>An empty entry cannot be saved!</translation>
    </message>
    <message>
        <source>Der Eintrag ist unbekannt!</source>
        <translation>The entry is unknown!</translation>
    </message>
    <message>
        <source>&lt;html&gt;Sie haben den Eintrag&lt;br&gt;&lt;b&gt;%1&lt;/b&gt; geändert in &lt;b&gt;%2&lt;/b&gt;.</source>
        <translation>&lt;html&gt;You have changed the entry&lt;br&gt;&lt;b&gt;%1&lt;/b&gt; to &lt;b&gt;%2&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Was wollen Sie tun?</source>
        <translation>What do you want to do?</translation>
    </message>
    <message>
        <source>überschreiben</source>
        <translation>overwrite</translation>
    </message>
    <message>
        <source>neu anlegen</source>
        <translation>create new</translation>
    </message>
</context>
<context>
    <name>DalvoDialog</name>
    <message>
        <source>Sollen alle Eingaben seit dem letzten &apos;Speichern&apos; gelöscht werden ?</source>
        <translation>Do you want to discard everything entered since the last &apos;Save&apos;?</translation>
    </message>
    <message>
        <source>Die Daten wurden bearbeitet, aber noch nicht gespeichert.&lt;br&gt;&lt;br&gt;Was wollen Sie tun?</source>
        <translation>The data have been edited but not saved yet.&lt;br&gt;&lt;br&gt;What do you want to do?</translation>
    </message>
    <message>
        <source>Die Daten konnten nicht gespeichert werden!</source>
        <translation>The data could not be saved!</translation>
    </message>
</context>
<context>
    <name>DalvoDocPrinter</name>
    <message>
        <source>Es gibt nichts zu drucken.</source>
        <translation>There is nothing to print.</translation>
    </message>
    <message>
        <source>Die Fußzeile lässt auf der Seite keinen Platz für den Text.</source>
        <translation>The footer leaves no room for the text on the page.</translation>
    </message>
    <message>
        <source>Der Drucker konnte nicht geöffnet werden.</source>
        <translation>The printer could not be opened.</translation>
    </message>
</context>
<context>
    <name>DalvoMainWindow</name>
    <message>
        <source>&lt;b&gt;Bearbeiten von Einträgen&lt;/b&gt;&lt;br&gt;Sie können einen Datensatz, durch &lt;b&gt;&apos;Doppelklick&apos;&lt;/b&gt; mit der &lt;b&gt; linken Maustaste&lt;/b&gt; zum Bearbeiten öffnen.&lt;br&gt;Ein Doppelklick in der &lt;b&gt;&apos;sort&apos;-Spalte&lt;/b&gt; setzt/entfernt die Favoritenmarke.&lt;p&gt;Mit der &lt;b&gt;rechten Maustaste&lt;/b&gt; stehen die Funktionen Duplizieren und Löschen zur Verfügung.&lt;/p&gt;&lt;p&gt;Mit den Knöpfen unter dieser Liste können die ausgewählten Einträge gleichzeitig bearbeitet werden</source>
        <translation>&lt;b&gt;Editing entries&lt;/b&gt;&lt;br&gt;You can open a record for editing with a &lt;b&gt;&apos;double click&apos;&lt;/b&gt; of the &lt;b&gt;left mouse button&lt;/b&gt;.&lt;br&gt;A double click in the &lt;b&gt;&apos;sort&apos; column&lt;/b&gt; sets or removes the favourite mark.&lt;p&gt;The &lt;b&gt;right mouse button&lt;/b&gt; offers the functions Duplicate and Delete.&lt;/p&gt;&lt;p&gt;With the buttons below this list, the selected entries can be edited at the same time</translation>
    </message>
    <message>
        <source>email Meldung</source>
        <translation>email entry</translation>
    </message>
    <message>
        <source>Auswahl</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Meldung</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>&lt;p&gt;Mit den Knöpfen unter dieser Liste können die ausgewählten Einträge gleichzeitig bearbeitet / gelöscht / dupliziert, bzw. ein neuer Datensatz angelegt werden</source>
        <translation>&lt;p&gt;With the buttons below this list, the selected entries can be edited / deleted / duplicated at the same time, or a new record can be created</translation>
    </message>
    <message>
        <source>Meldedaten</source>
        <translation>Entry data</translation>
    </message>
    <message>
        <source>Kein Skarol ausgewählt</source>
        <translation>No score sheet selected</translation>
    </message>
    <message>
        <source>Sie haben im Reiter &lt;b&gt;Skarol %1 Starter&lt;/b&gt; und im Reiter &lt;b&gt;Teams %2 Starter&lt;/b&gt; ausgewählt.&lt;br&gt;&lt;br&gt;Welche Starter sollen exportiert werden?</source>
        <translation>You have selected &lt;b&gt;%1 competitors on the Score sheets tab&lt;/b&gt; and &lt;b&gt;%2 competitors on the Teams tab&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Which competitors should be exported?</translation>
    </message>
    <message>
        <source>Der aktuell &lt;b&gt;ausgewählte&lt;/b&gt; (farblich markierte) Starter wird z.Z. &lt;b&gt;nicht&lt;/b&gt; exportiert!&lt;br&gt;&lt;br&gt;Soll er noch in die Liste aufgenommen werden?</source>
        <translation>The currently &lt;b&gt;selected&lt;/b&gt; (highlighted) competitor is &lt;b&gt;not&lt;/b&gt; exported at the moment!&lt;br&gt;&lt;br&gt;Do you want to add it to the list?</translation>
    </message>
    <message>
        <source>Skarol &apos;%1&apos; ist fehlerhaft und kann deshalb nicht exportiert werden!

%2</source>
        <translation>Score sheet &apos;%1&apos; contains errors and therefore cannot be exported!

%2</translation>
    </message>
    <message>
        <source>Die Meldung enthält keinen Starter des meldenden Vereins.&lt;br&gt;&lt;br&gt; Wollen Sie wirklich nur &lt;b&gt;Starter anderer Vereine&lt;/b&gt; melden?</source>
        <translation>The entry contains no competitor of the entering club.&lt;br&gt;&lt;br&gt; Do you really want to enter only &lt;b&gt;competitors of other clubs&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Die Wettkampfdaten sind nicht vollständig!&lt;br&gt;Für das &lt;b&gt;BDR/Kuras&lt;/b&gt; Format ist der Wettkampf &lt;b&gt;zwingend&lt;/b&gt; erforderlich!&lt;br&gt;&lt;br&gt;Wollen Sie trotzdem fortfahren?</source>
        <translation>The competition data are incomplete!&lt;br&gt;The &lt;b&gt;BDR/Kuras&lt;/b&gt; format &lt;b&gt;requires&lt;/b&gt; the competition!&lt;br&gt;&lt;br&gt;Do you want to continue anyway?</translation>
    </message>
    <message>
        <source>Das Wettkampfdatum liegt in der Vergangenheit!</source>
        <translation>The competition date is in the past!</translation>
    </message>
    <message>
        <source>Zum angegebenen Wettkampfdatum ist ihr &lt;b&gt;&lt;font color=#FF0000&gt;Reglement noch nicht gültig&lt;/font&gt;&lt;/b&gt;!&lt;br&gt;&lt;br&gt;Wollen Sie trotzdem fortfahren?</source>
        <translation>On the given competition date your &lt;b&gt;&lt;font color=#FF0000&gt;rulebook is not valid yet&lt;/font&gt;&lt;/b&gt;!&lt;br&gt;&lt;br&gt;Do you want to continue anyway?</translation>
    </message>
    <message>
        <source>Zum angegebenen Wettkampfdatum ist ihr &lt;b&gt;&lt;font color=#FF0000&gt;Reglement wahrscheinlich nicht mehr gültig!&lt;/font&gt;&lt;br&gt;&lt;br&gt;Bitte aktualisieren Sie Tessro!&lt;/b&gt;</source>
        <translation>On the given competition date your &lt;b&gt;&lt;font color=#FF0000&gt;rulebook is probably no longer valid!&lt;/font&gt;&lt;br&gt;&lt;br&gt;Please update Tessro!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Bei einer Wettkampfmeldung muß der Mannschaftsname den Verein enthalten.&lt;br&gt;Außerdem müssen die Mannschaften eines Vereins eindeutig durchnummeriert sein.&lt;br&gt;Deshalb muß folgender Skarol umbenannt werden!&lt;br&gt;&lt;br&gt;&lt;b&gt;%1 --&gt; %2&lt;/b&gt;&lt;br&gt;Disziplin: %3&lt;br&gt;Sportler: %4&lt;br&gt;&lt;br&gt;&lt;b&gt;Bitte weisen Sie noch die entsprechende Nummerierung zu.</source>
        <translation>In an entry for a competition the team name must contain the club.&lt;br&gt;The teams of a club must also be numbered uniquely.&lt;br&gt;That is why the following score sheet must be renamed!&lt;br&gt;&lt;br&gt;&lt;b&gt;%1 --&gt; %2&lt;/b&gt;&lt;br&gt;Discipline: %3&lt;br&gt;Athletes: %4&lt;br&gt;&lt;br&gt;&lt;b&gt;Please assign the matching number as well.</translation>
    </message>
    <message>
        <source>Der Export ist fehlgeschlagen!&lt;br&gt;&lt;br&gt;</source>
        <translation>The export failed!&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>email Anhang</source>
        <translation>email attachment</translation>
    </message>
    <message>
        <source>Es wird jetzt Ihr email-Programm mit den benötigten Daten geöffnet. Leider wird das automatische Anhängen von Dateien nicht von allen Programmen unterstützt.&lt;br&gt;&lt;br&gt;Prüfen Sie bitte, ob die Datei &lt;b&gt;%1&lt;/b&gt; angehängt ist.</source>
        <translation>Your email program will now open with the data needed. Unfortunately not every program supports attaching files automatically.&lt;br&gt;&lt;br&gt;Please check whether the file &lt;b&gt;%1&lt;/b&gt; is attached.</translation>
    </message>
    <message>
        <source>Sehr geehrte Damen und Herren,

Der %1 meldet für %2 .
Im Anhang finden Sie die Meldedatei.

Mit sportlichem Gruss
%3

</source>
        <translation>Dear Sir or Madam,

%1 hereby enters for %2.
Please find the entry file attached.

Kind regards
%3

</translation>
    </message>
    <message>
        <source>Es konnte &lt;b&gt;kein email-Programm geöffnet&lt;/b&gt; werden (auf diesem Computer ist keines eingerichtet).&lt;br&gt;&lt;br&gt;Die Meldedatei liegt unter &lt;b&gt;%1&lt;/b&gt;. Senden Sie sie bitte selbst als Anhang, oder richten Sie ein email-Programm ein und versuchen Sie es noch einmal.</source>
        <translation>&lt;b&gt;No e-mail program could be opened&lt;/b&gt; (none is set up on this computer).&lt;br&gt;&lt;br&gt;The entry file is &lt;b&gt;%1&lt;/b&gt;. Please send it as an attachment yourself, or set up an e-mail program and try again.</translation>
    </message>
    <message>
        <source>Die Meldedatei kann nicht aus ihrer Kopie &lt;b&gt;%1&lt;/b&gt; gelesen werden. Versuchen Sie es bitte noch einmal.</source>
        <translation>The entry file cannot be read from its copy &lt;b&gt;%1&lt;/b&gt;. Please try again.</translation>
    </message>
    <message>
        <source>Die Meldedatei &lt;b&gt;%1&lt;/b&gt; wurde geschrieben, aber Ihrem email-Programm &lt;b&gt;nicht&lt;/b&gt; übergeben: es liest eine Datei erst später, und bis dahin darf niemand anderes sie austauschen können. %2&lt;br&gt;&lt;br&gt;Hängen Sie die Datei bitte selbst an Ihre email an.</source>
        <translation>The entry file &lt;b&gt;%1&lt;/b&gt; was written but &lt;b&gt;not&lt;/b&gt; handed to your email program: it reads a file only later, and until then nobody else may be able to swap it. %2&lt;br&gt;&lt;br&gt;Please attach the file to your email yourself.</translation>
    </message>
    <message>
        <source>Die Vorschau wird vorbereitet: Skarol %1 von %2 wird gelesen ...</source>
        <translation>Preparing the preview: reading score sheet %1 of %2 ...</translation>
    </message>
    <message>
        <source>Skarol %1 von %2 wird gelesen und geprüft ...</source>
        <translation>Reading and checking score sheet %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Vorschau wird vorbereitet: Skarol %1 von %2 ...</source>
        <translation>Preparing the preview: score sheet %1 of %2 ...</translation>
    </message>
    <message>
        <source>Skarol %1 von %2 wird gedruckt ...</source>
        <translation>Printing score sheet %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Vorschau wird vorbereitet: Meldebogen, Eintrag %1 von %2 ...</source>
        <translation>Preparing the preview: entry form, entry %1 of %2 ...</translation>
    </message>
    <message>
        <source>Meldebogen: Eintrag %1 von %2 wird gedruckt ...</source>
        <translation>Entry form: printing entry %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Vorschau wurde abgebrochen.</source>
        <translation>The preview was cancelled.</translation>
    </message>
    <message>
        <source>Der Druck wurde abgebrochen, es wurde nichts gedruckt.</source>
        <translation>The print was cancelled; nothing was printed.</translation>
    </message>
    <message>
        <source>Der Export wurde abgebrochen, es wurde keine Datei geschrieben.</source>
        <translation>The export was cancelled; no file was written.</translation>
    </message>
    <message>
        <source>Skarol %1 von %2 wird exportiert ...</source>
        <translation>Exporting score sheet %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Meldedatei wird geschrieben ...</source>
        <translation>Writing the entry file ...</translation>
    </message>
</context>
<context>
    <name>DalvoProps</name>
    <message>
        <source>Die Einstellung konnte nicht gespeichert werden und bleibt, wie sie war:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wählen Sie sie erneut, sobald die Datenbank wieder geschrieben werden kann.</source>
        <translation>The setting could not be saved and stays as it was:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;Choose it again once the database can be written again.</translation>
    </message>
</context>
<context>
    <name>DatabaseCopy</name>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wird gerade von einem &lt;b&gt;anderen Programm&lt;/b&gt; verwendet; es wurde nichts kopiert und nichts ersetzt.&lt;br&gt;Beenden Sie das andere Programm und versuchen Sie es dann noch einmal.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is being used by &lt;b&gt;another program&lt;/b&gt; at the moment; nothing was copied and nothing was replaced.&lt;br&gt;Close the other program and then try again.</translation>
    </message>
    <message>
        <source>Die Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; kann nicht als Datenbank gelesen werden (%2); es wurde nichts kopiert und nichts ersetzt.&lt;br&gt;Wählen Sie bitte eine andere Datei.</source>
        <translation>The file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; cannot be read as a database (%2); nothing was copied and nothing was replaced.&lt;br&gt;Please choose another file.</translation>
    </message>
    <message>
        <source>Für die Kopie der Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; reicht der Arbeitsspeicher nicht; es wurde nichts kopiert und nichts ersetzt.&lt;br&gt;Beenden Sie andere Programme und versuchen Sie es dann noch einmal.</source>
        <translation>There is not enough memory to copy the database &apos;&lt;b&gt;%1&lt;/b&gt;&apos;; nothing was copied and nothing replaced.&lt;br&gt;Close other programs and then try again.</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wird gerade von einem &lt;b&gt;anderen laufenden %2&lt;/b&gt; verwendet (auf diesem oder einem anderen Computer); es wurde nichts kopiert und nichts ersetzt.&lt;br&gt;Arbeiten Sie bitte dort weiter, oder beenden Sie das andere Programm und versuchen Sie es dann noch einmal.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; is being used by &lt;b&gt;another running %2&lt;/b&gt; (on this or another computer); nothing was copied and nothing was replaced.&lt;br&gt;Please go on working there, or close the other program and then try again.</translation>
    </message>
    <message>
        <source>Das Kopieren der Datenbank wurde abgebrochen; es wurde nichts kopiert und nichts ersetzt.</source>
        <translation>Copying the database was cancelled; nothing was copied and nothing was replaced.</translation>
    </message>
    <message>
        <source>Die Datenbank wird kopiert: %1 von %2 MB ...</source>
        <translation>Copying the database: %1 of %2 MB ...</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wurde während des Kopierens von einem &lt;b&gt;anderen Programm&lt;/b&gt; geändert, gekürzt, geleert oder überschrieben; die Kopie enthielte nicht, was sie enthielt. Es wurde nichts kopiert und nichts ersetzt.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; was changed, cut short, emptied or overwritten by &lt;b&gt;another program&lt;/b&gt; while it was being copied; the copy would not hold what it held. Nothing was copied and nothing replaced.</translation>
    </message>
</context>
<context>
    <name>DateiDialog</name>
    <message>
        <source>Wählen Sie bitte Format und Name der Datei aus.</source>
        <translation>Please choose the format and the name of the file.</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>interactive</source>
        <translation>interactive</translation>
    </message>
    <message>
        <source>Tessro/Morvik-Qt Datanbank (*.ldb *.LDB);;</source>
        <translation>Tessro/Morvik-Qt database (*.ldb *.LDB);;</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Auswahl der Importdatei</source>
        <translation>Choose the import file</translation>
    </message>
    <message>
        <source>Auswahl der Exportdatei</source>
        <translation>Choose the export file</translation>
    </message>
    <message>
        <source>keine Datei ausgewählt</source>
        <translation>no file chosen</translation>
    </message>
    <message>
        <source>die angegebene Datei existiert nicht</source>
        <translation>the file given does not exist</translation>
    </message>
    <message>
        <source>die Datei ist nicht lesebar</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>Morvik-Qt Datenbank</source>
        <translation>Morvik-Qt database</translation>
    </message>
</context>
<context>
    <name>DraftFile</name>
    <message>
        <source>Die Datei wird auf den Datenträger geschrieben ...</source>
        <translation>The file is being written to the disk ...</translation>
    </message>
    <message>
        <source>Das Schreiben der Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wurde abgebrochen; sie wurde nicht geschrieben.</source>
        <translation>Writing the file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; was cancelled; it was not written.</translation>
    </message>
</context>
<context>
    <name>ExcelReader</name>
    <message>
        <source>Sie kann nicht gelesen werden (%1).</source>
        <translation>It cannot be read (%1).</translation>
    </message>
    <message>
        <source>Sie ist beschädigt (%1).</source>
        <translation>It is damaged (%1).</translation>
    </message>
    <message>
        <source>Entpackt wäre sie größer als %1 MB.</source>
        <translation>Unpacked, it would be larger than %1 MB.</translation>
    </message>
    <message>
        <source>Die Datei enthält einen Text von mehr als %1 MB; so lang ist kein Wert einer Meldung.</source>
        <translation>The file holds a text of more than %1 MB; no value of an entry is that long.</translation>
    </message>
    <message>
        <source>Ihr Blatt &lt;b&gt;%1&lt;/b&gt; ist beschädigt (%2).</source>
        <translation>Its sheet &lt;b&gt;%1&lt;/b&gt; is damaged (%2).</translation>
    </message>
</context>
<context>
    <name>FileRefusal</name>
    <message>
        <source>„%1“ kann nicht geschrieben werden (Systemfehler %2). Wählen Sie bitte einen anderen Ordner oder Namen.</source>
        <translation>“%1” cannot be written (system error %2). Please choose another folder or name.</translation>
    </message>
    <message>
        <source>Unter dem Namen „%1“ steht eine Verknüpfung auf eine andere Datei. Durch eine Verknüpfung wird nicht geschrieben, damit keine fremde Datei überschrieben wird: wählen Sie bitte einen anderen Namen.</source>
        <translation>Under the name “%1” there is a link to another file. Nothing is written through a link, so that no other file is overwritten: please choose another name.</translation>
    </message>
    <message>
        <source>„%1“ ist eine Datenbank, mit der gerade ein laufendes Programm arbeitet (dieses oder ein anderes, auch auf einem anderen Computer). Sie wird nicht ersetzt: wählen Sie bitte einen anderen Namen.</source>
        <translation>“%1” is a database a running program is working on (this one or another, also on another computer). It is not replaced: please choose another name.</translation>
    </message>
    <message>
        <source>Unter dem Namen „%1“ steht eine Datei eines anderen Benutzers. Sie wird weder verwendet noch überschrieben: wählen Sie bitte einen anderen Namen oder einen Ordner, der nur Ihnen gehört.</source>
        <translation>Under the name “%1” there is a file of another user. It is neither used nor overwritten: please choose another name or a folder that is yours alone.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ hat noch weitere Namen (eine harte Verknüpfung), vielleicht in einem fremden Ordner. Sie wird nicht verwendet: wählen Sie bitte einen anderen Namen.</source>
        <translation>The file “%1” has further names (a hard link), perhaps in another user&apos;s folder. It is not used: please choose another name.</translation>
    </message>
    <message>
        <source>Während „%1“ geschrieben wurde, hat ein anderer Benutzer den Entwurf daneben durch eine andere Datei oder eine Verknüpfung ersetzt. Es wurde nichts überschrieben. In diesen Ordner dürfen andere Benutzer schreiben: wählen Sie bitte einen Ordner, der nur Ihnen gehört.</source>
        <translation>While “%1” was being written, another user replaced the draft beside it with another file or a link. Nothing was overwritten. Other users may write into this folder: please choose a folder that is yours alone.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr frei für „%1“. Schaffen Sie Platz oder wählen Sie einen anderen Datenträger.</source>
        <translation>There is no space left on the disk for “%1”. Free some space or choose another disk.</translation>
    </message>
    <message>
        <source>„%1“ wird größer, als das Dateisystem des Datenträgers erlaubt. Wählen Sie bitte einen anderen Datenträger.</source>
        <translation>“%1” grows larger than the disk&apos;s file system allows. Please choose another disk.</translation>
    </message>
    <message>
        <source>Sie dürfen „%1“ nicht schreiben: die Datei oder ihr Ordner ist schreibgeschützt oder gehört einem anderen Benutzer. Wählen Sie bitte einen Ordner, in dem Sie schreiben dürfen.</source>
        <translation>You may not write “%1”: the file or its folder is write-protected or belongs to another user. Please choose a folder you may write in.</translation>
    </message>
    <message>
        <source>„%1“ ist nicht vorhanden, oder sein Ordner ist nicht (mehr) da. Prüfen Sie bitte den Namen, oder wählen Sie einen anderen Ordner.</source>
        <translation>“%1” does not exist, or its folder is not there (any more). Please check the name, or choose another folder.</translation>
    </message>
    <message>
        <source>Der Datenträger von „%1“ ist schreibgeschützt. Wählen Sie bitte einen anderen Datenträger.</source>
        <translation>The disk of “%1” is write-protected. Please choose another disk.</translation>
    </message>
    <message>
        <source>Der Name „%1“ ist zu lang. Wählen Sie bitte einen kürzeren Namen.</source>
        <translation>The name “%1” is too long. Please choose a shorter name.</translation>
    </message>
    <message>
        <source>Der Datenträger von „%1“ meldet einen Fehler beim Lesen oder Schreiben. Prüfen Sie den Datenträger, oder wählen Sie einen anderen.</source>
        <translation>The disk of “%1” reports an error while reading or writing. Check the disk, or choose another one.</translation>
    </message>
    <message>
        <source>„%1“ wird gerade von einem anderen Programm verwendet. Schließen Sie es, und versuchen Sie es dann noch einmal.</source>
        <translation>“%1” is in use by another program. Close it, and then try again.</translation>
    </message>
    <message>
        <source>„%1“ kann nicht geschrieben werden. Wählen Sie bitte einen anderen Ordner oder Namen.</source>
        <translation>“%1” cannot be written. Please choose another folder or name.</translation>
    </message>
    <message>
        <source>Ihnen</source>
        <translation>you</translation>
    </message>
    <message>
        <source>dem Benutzer „%1“</source>
        <translation>the user “%1”</translation>
    </message>
    <message>
        <source>Unter dem Namen „%1“ steht keine gewöhnliche Datei, sondern %2: wählen Sie bitte einen anderen Namen.</source>
        <translation>What stands under the name “%1” is not an ordinary file but %2: please choose another name.</translation>
    </message>
    <message>
        <source>ein Ordner, eine Pipe oder ein Gerät</source>
        <translation>a folder, a pipe or a device</translation>
    </message>
    <message>
        <source>In den Ordner „%1“ dürfen Sie nicht schreiben: Ihnen fehlt das Schreibrecht für diesen Ordner (er gehört %2). Wählen Sie bitte einen Ordner, in dem Sie schreiben dürfen, oder lassen Sie sich das Schreibrecht für diesen Ordner geben.</source>
        <translation>You may not write into the folder “%1”: you lack the write permission for this folder (it belongs to %2). Please choose a folder you may write in, or have the write permission for this folder given to you.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ ist schreibgeschützt: Ihnen fehlt das Schreibrecht für sie. Geben Sie ihr das Schreibrecht, oder wählen Sie bitte einen anderen Namen.</source>
        <translation>The file “%1” is write-protected: you lack the write permission for it. Give it the write permission, or please choose another name.</translation>
    </message>
    <message>
        <source>An der Stelle des Ordners „%1“ steht eine Verknüpfung des Benutzers „%2“: wohin sie führt, bestimmt er. Bitten Sie den Verwalter dieses Computers, sie durch einen Ordner zu ersetzen, der nur Ihnen gehört.</source>
        <translation>In place of the folder “%1” stands a link of the user “%2”: where it leads is up to that user. Ask the administrator of this computer to replace it by a folder that belongs to you alone.</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ gehört Ihnen, und nur Sie dürfen darin schreiben; er wurde aber verändert, während Tessro ihn prüfte. Versuchen Sie es bitte noch einmal.</source>
        <translation>The folder “%1” belongs to you, and only you may write in it; but it was changed while Tessro checked it. Please try again.</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ gehört Ihnen, doch andere Benutzer dieses Computers dürfen darin schreiben, und seine Rechte lassen sich nicht ändern (das Dateisystem kennt keine). Geben Sie ihn nur sich selbst zum Schreiben frei, oder legen Sie Ihren Persönlichen Ordner auf einen anderen Datenträger.</source>
        <translation>The folder “%1” belongs to you, but other users of this computer may write in it, and its permissions cannot be changed (the file system keeps none). Give the write permission for it to yourself alone, or keep your home folder on another disk.</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ gehört dem Benutzer „%2“, und auch andere Benutzer dieses Computers dürfen darin schreiben: jeder von ihnen kann austauschen, was darin liegt. Bitten Sie den Verwalter dieses Computers, den Ordner nur seinem Eigentümer zum Schreiben freizugeben, oder starten Sie das Programm mit dem richtigen Benutzer.</source>
        <translation>The folder “%1” belongs to the user “%2”, and other users of this computer may write in it too: any of them can swap what lies in it. Ask the administrator of this computer to let only its owner write in the folder, or start the program as the right user.</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ gehört dem Benutzer „%2“: er kann austauschen, was darin liegt. Starten Sie das Programm mit dem richtigen Benutzer, oder bitten Sie den Verwalter dieses Computers, Ihnen einen eigenen Ordner dafür zu geben.</source>
        <translation>The folder “%1” belongs to the user “%2”: that user can swap what lies in it. Start the program as the right user, or ask the administrator of this computer to give you a folder of your own for it.</translation>
    </message>
    <message>
        <source>eine Verknüpfung auf eine andere Datei</source>
        <translation>a link to another file</translation>
    </message>
    <message>
        <source>eine Datei eines anderen Benutzers („%1“)</source>
        <translation>a file of another user (“%1”)</translation>
    </message>
    <message>
        <source>eine Datei mit weiteren Namen (eine harte Verknüpfung)</source>
        <translation>a file with further names (a hard link)</translation>
    </message>
    <message>
        <source>In diesen Ordnern von Ihnen durften auch &lt;b&gt;andere Benutzer&lt;/b&gt; dieses Computers Dateien ablegen, umbenennen und löschen:&lt;ul&gt;%1&lt;/ul&gt;Darin liegen Ihre Daten und Einstellungen, auch die anderer Programme. Tessro hat den anderen Benutzern das &lt;b&gt;Schreibrecht&lt;/b&gt; für diese Ordner genommen; Sie selbst arbeiten darin wie bisher, und Ihre Dateien bleiben unverändert.&lt;br&gt;&lt;br&gt;Wollen Sie Dateien mit anderen Benutzern teilen, legen Sie dafür bitte einen eigenen Ordner an.</source>
        <translation>In these folders of yours, &lt;b&gt;other users&lt;/b&gt; of this computer could also put, rename and delete files:&lt;ul&gt;%1&lt;/ul&gt;They hold your data and settings, also those of other programs. Tessro has taken the &lt;b&gt;write permission&lt;/b&gt; for these folders from the other users; you yourself work in them as before, and your files stay as they are.&lt;br&gt;&lt;br&gt;If you want to share files with other users, please make a folder of its own for that.</translation>
    </message>
    <message>
        <source>unter dem Namen „%1“ steht kein Ordner, sondern %2.</source>
        <translation>the name “%1” holds no folder but %2.</translation>
    </message>
    <message>
        <source>Der Ordner „%1“ kann nicht angelegt werden. %2</source>
        <translation>The folder “%1” cannot be made. %2</translation>
    </message>
</context>
<context>
    <name>FirebirdRestore</name>
    <message>
        <source>Firebird kann seine Sperr- und Zwischendateien nicht ablegen: %1</source>
        <translation>Firebird cannot keep its lock and temporary files: %1</translation>
    </message>
    <message>
        <source>Firebird kann seine Sperr- und Zwischendateien nicht ablegen: der Ordner &lt;b&gt;%1&lt;/b&gt; aus der Umgebungsvariablen %2 gehört nicht Ihnen allein (ein Verweis, ein Ordner eines anderen Benutzers oder einer, den andere öffnen dürfen).&lt;br&gt;Bitte entfernen Sie die Variable oder lassen Sie sie einen Ordner nennen, den nur Sie öffnen dürfen (Rechte 700).</source>
        <translation>Firebird cannot keep its lock and temporary files: the folder &lt;b&gt;%1&lt;/b&gt; named by the environment variable %2 is not yours alone (a link, another user&apos;s folder or one that others may open).&lt;br&gt;Please remove the variable or let it name a folder that only you may open (permissions 700).</translation>
    </message>
    <message>
        <source>Das Zurückspielen wurde abgebrochen.</source>
        <translation>The restore was cancelled.</translation>
    </message>
    <message>
        <source>Die Kuras-Meldung wird zurückgespielt ...</source>
        <translation>The Kuras entry is being restored ...</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>Tessro hat keinen Ordner, den nur Sie beschreiben dürfen, um die Datei dort für das andere Programm abzulegen.</source>
        <translation>Tessro has no folder that only you may write to in which to place the file for the other program.</translation>
    </message>
    <message>
        <source>Tessro kann im Ordner &lt;b&gt;%1&lt;/b&gt; keinen Ordner anlegen, um die Datei dort für das andere Programm abzulegen.</source>
        <translation>Tessro cannot create a folder in the folder &lt;b&gt;%1&lt;/b&gt; in which to place the file for the other program.</translation>
    </message>
    <message>
        <source>Die Datei &lt;b&gt;%1&lt;/b&gt; kann nicht ganz gelesen werden.</source>
        <translation>The file &lt;b&gt;%1&lt;/b&gt; cannot be read completely.</translation>
    </message>
    <message>
        <source>Andere Benutzer dieses Computers können &lt;b&gt;%1&lt;/b&gt; ändern oder austauschen.</source>
        <translation>Other users of this computer can change or swap &lt;b&gt;%1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Die Datei &lt;b&gt;%1&lt;/b&gt; gehört einem anderen Benutzer dieses Computers.</source>
        <translation>The file &lt;b&gt;%1&lt;/b&gt; belongs to another user of this computer.</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Suchtext:  </source>
        <translation>Search:  </translation>
    </message>
</context>
<context>
    <name>HttpCompetitionReader</name>
    <message>
        <source>Es konnten nicht alle Daten von &lt;b&gt;%1&lt;/b&gt; gelesen werden.</source>
        <translation>Not all data could be read from &lt;b&gt;%1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>nicht erneut informieren.</source>
        <translation>do not tell me again.</translation>
    </message>
</context>
<context>
    <name>HttpCompetitionWidget</name>
    <message>
        <source>Wettbewerbe</source>
        <translation>Competitions</translation>
    </message>
</context>
<context>
    <name>HttpEngine</name>
    <message>
        <source>%1 existiert, ist aber keine Datei!</source>
        <translation>%1 exists but is not a file!</translation>
    </message>
    <message>
        <source>%1 existiert, kann aber nicht überschrieben werden!</source>
        <translation>%1 exists but cannot be overwritten!</translation>
    </message>
    <message>
        <source>Die Datei kann nicht heruntergeladen werden!</source>
        <translation>The file cannot be downloaded!</translation>
    </message>
    <message>
        <source>Die Antwort des Servers ist größer als erwartet (mehr als %1); sie wurde abgebrochen.</source>
        <translation>The server&apos;s answer is larger than expected (more than %1); it was cut off.</translation>
    </message>
    <message>
        <source>Die Antwort des Servers war nach %1 Sekunden noch nicht vollständig; sie wurde abgebrochen. Versuchen Sie es später noch einmal.</source>
        <translation>The server&apos;s answer was still not complete after %1 seconds; it was cut off. Try again later.</translation>
    </message>
    <message>
        <source>Der Server &apos;%1&apos; wurde nicht gefunden. Prüfen Sie die Verbindung zum Internet und versuchen Sie es dann noch einmal.</source>
        <translation>The server &apos;%1&apos; was not found. Check the connection to the internet and then try again.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Server &apos;%1&apos; ist gescheitert. Prüfen Sie die Verbindung zum Internet und versuchen Sie es später noch einmal.</source>
        <translation>The connection to the server &apos;%1&apos; failed. Check the connection to the internet and try again later.</translation>
    </message>
    <message>
        <source>Die sichere Verbindung zum Server &apos;%1&apos; kam nicht zustande. Prüfen Sie Datum und Uhrzeit des Rechners und versuchen Sie es dann noch einmal.</source>
        <translation>The secure connection to the server &apos;%1&apos; could not be made. Check the computer&apos;s date and time and then try again.</translation>
    </message>
    <message>
        <source>Der Proxy-Server ist nicht erreichbar. Prüfen Sie die Einstellungen des Netzwerks und versuchen Sie es dann noch einmal.</source>
        <translation>The proxy server cannot be reached. Check the network settings and then try again.</translation>
    </message>
    <message>
        <source>Die Anfrage an den Server &apos;%1&apos; wurde abgebrochen. Versuchen Sie es noch einmal.</source>
        <translation>The request to the server &apos;%1&apos; was cancelled. Try again.</translation>
    </message>
    <message>
        <source>Der Server &apos;%1&apos; antwortete mit dem Fehler %2. Versuchen Sie es später noch einmal.</source>
        <translation>The server &apos;%1&apos; answered with error %2. Try again later.</translation>
    </message>
    <message>
        <source>Die Anfrage an den Server &apos;%1&apos; ist gescheitert (Fehler %2). Versuchen Sie es später noch einmal.</source>
        <translation>The request to the server &apos;%1&apos; failed (error %2). Try again later.</translation>
    </message>
</context>
<context>
    <name>HttpPortavoReader</name>
    <message>
        <source>Die Antwort nennt %1 Nationen, mehr als ein Kalender kennt; sie wird nicht angezeigt.</source>
        <translation>The answer names %1 nations, more than any calendar knows; it is not shown.</translation>
    </message>
</context>
<context>
    <name>HttpUpdateChecker</name>
    <message>
        <source>Die Software bietet die Möglichkeit, regelmäßig auf Aktualisierungen zu prüfen.&lt;br&gt;&lt;br&gt;Möchten Sie die automatische Prüfung aktivieren?</source>
        <translation>The software can check for updates regularly.&lt;br&gt;&lt;br&gt;Would you like to switch on the automatic check?</translation>
    </message>
    <message>
        <source>Es steht keine neuere Version zur Verfügung. Die Software ist auf dem aktuellen Stand.</source>
        <translation>There is no newer version. The software is up to date.</translation>
    </message>
    <message>
        <source>Die Prüfung auf Aktualisierungen ist mehrfach fehlgeschlagen.&lt;br&gt;&lt;br&gt;Informationen zu aktuellen updates finden Sie unter:&lt;br&gt;%1</source>
        <translation>The check for updates has failed several times.&lt;br&gt;&lt;br&gt;You will find information about current updates at:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Für dieses Betriebssystem ist keine Update bekannt.</source>
        <translation>No update is known for this operating system.</translation>
    </message>
    <message>
        <source>Beim Herunterladen der benötigten Updatedatei ist ein Fehler aufgetreten.</source>
        <translation>An error occurred while downloading the update file needed.</translation>
    </message>
    <message>
        <source>Die Updatedatei wurde ohne gesicherte Verbindung (https) geladen und wird deshalb nicht automatisch gestartet.&lt;br&gt;&lt;br&gt;Sie liegt unter %1</source>
        <translation>The update file was downloaded without a secure connection (https) and is therefore not started automatically.&lt;br&gt;&lt;br&gt;It is in %1</translation>
    </message>
    <message>
        <source>Das Herunterladen der benötigten Updatedatei ist fehlgeschlagen.</source>
        <translation>Downloading the update file needed has failed.</translation>
    </message>
    <message>
        <source>Die nötige Datei wurde erfolgreich heruntergeladen.&lt;br&gt;&lt;br&gt;&lt;b&gt;%1 wird jetzt geschlossen, und die Aktualisierung gestartet.&lt;/b&gt;</source>
        <translation>The file needed has been downloaded.&lt;br&gt;&lt;br&gt;&lt;b&gt;%1 will now close and start the update.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Der Server nennt als neue Version „%1“. Das ist keine gültige Versionsangabe; die Aktualisierung wird nicht heruntergeladen.</source>
        <translation>The server gives “%1” as the new version. That is not a valid version; the update is not downloaded.</translation>
    </message>
    <message>
        <source>Die Updatedatei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; gehört einem anderen Benutzer oder kann von anderen Benutzern dieses Computers geändert werden. Sie wird deshalb nicht gestartet.&lt;br&gt;&lt;br&gt;Löschen Sie die Datei und laden Sie das Update erneut herunter.</source>
        <translation>The update file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; belongs to another user or can be changed by other users of this computer. It is therefore not started.&lt;br&gt;&lt;br&gt;Delete the file and download the update again.</translation>
    </message>
    <message>
        <source>Das Update &apos;&lt;b&gt;%1&lt;/b&gt;&apos; konnte nicht gestartet werden.&lt;br&gt;&lt;br&gt;Starten Sie es bitte selbst, oder beim nächsten Programmende wird es noch einmal versucht.</source>
        <translation>The update &apos;&lt;b&gt;%1&lt;/b&gt;&apos; could not be started.&lt;br&gt;&lt;br&gt;Please start it yourself; otherwise it is tried again when the program next ends.</translation>
    </message>
    <message>
        <source>Der Ordner &apos;&lt;b&gt;%1&lt;/b&gt;&apos; für Updates gehört nicht Ihnen allein: andere Benutzer dieses Computers können darin Dateien ablegen oder ändern. Updates werden deshalb weder dort gespeichert noch von dort gestartet.&lt;br&gt;&lt;br&gt;%2</source>
        <translation>The folder &apos;&lt;b&gt;%1&lt;/b&gt;&apos; for updates is not yours alone: other users of this computer can put or change files in it. Updates are therefore neither saved there nor started from there.&lt;br&gt;&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Das Update &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wurde beim Programmende nicht gestartet: die Datei ist nicht mehr die, die nach dem Herunterladen geprüft wurde (sie wurde seither verändert, oder ihr Prüfvermerk &apos;%2&apos; fehlt oder passt nicht zu ihr).&lt;br&gt;&lt;br&gt;Laden Sie das Update bitte über den Menüpunkt &apos;Aktualisierung&apos; erneut herunter. Bis dahin wird die Datei bei jedem Programmende übergangen; wollen Sie das Update nicht, löschen Sie sie.</source>
        <translation>The update &apos;&lt;b&gt;%1&lt;/b&gt;&apos; was not started when the program ended: the file is no longer the one checked after the download (it has been changed since, or its check record &apos;%2&apos; is missing or does not match it).&lt;br&gt;&lt;br&gt;Please download the update again with the menu item &apos;Updates&apos;. Until then the file is passed over whenever the program ends; if you do not want the update, delete it.</translation>
    </message>
</context>
<context>
    <name>KurasFbImport</name>
    <message>
        <source>Kuras Meldungen aus dem Jahr &lt;b&gt;%1&lt;/b&gt; können nicht mehr importiert werden!</source>
        <translation>Kuras entries from the year &lt;b&gt;%1&lt;/b&gt; can no longer be imported!</translation>
    </message>
    <message>
        <source>Sie wurde nicht zurückgespielt: das Zurückspielen wurde abgebrochen.</source>
        <translation>It was not restored: the restore was cancelled.</translation>
    </message>
    <message>
        <source>Starten Sie den Import erneut, wenn Sie die Datei lesen wollen.</source>
        <translation>Start the import again if you want to read the file.</translation>
    </message>
    <message>
        <source>Bitte prüfen Sie, ob im Ordner für Zwischendateien Platz ist.</source>
        <translation>Please check that the folder for temporary files has room.</translation>
    </message>
    <message>
        <source>Sie ist größer als %1 MB; so groß ist keine Kuras-Meldung.</source>
        <translation>It is larger than %1 MB; no Kuras entry is that large.</translation>
    </message>
    <message>
        <source>Sie kann nicht in den Zwischenordner kopiert werden: %1</source>
        <translation>It cannot be copied into the temporary folder: %1</translation>
    </message>
    <message>
        <source>Lesen Sie die Datei bitte noch einmal ein.</source>
        <translation>Please read the file in again.</translation>
    </message>
    <message>
        <source>Firebirds Programm &apos;gbak&apos; konnte sie nicht zurückspielen, weil der Ordner &lt;b&gt;%1&lt;/b&gt;, in dem es arbeitet, währenddessen gelöscht wurde (etwa von einem Programm, das Zwischendateien aufräumt). Die Datei selbst ist dadurch nicht beschädigt.</source>
        <translation>Firebird&apos;s program &apos;gbak&apos; could not restore it because the folder &lt;b&gt;%1&lt;/b&gt; it works in was deleted meanwhile (for instance by a program that clears away temporary files). The file itself is not damaged by this.</translation>
    </message>
    <message>
        <source>Firebirds Programm &apos;gbak&apos; ist beim Zurückspielen abgestürzt; über die Datei sagt das nichts.</source>
        <translation>Firebird&apos;s program &apos;gbak&apos; crashed while restoring it; this says nothing about the file.</translation>
    </message>
    <message>
        <source>Firebirds Programm &apos;gbak&apos; konnte sie nicht zurückspielen, weil im Ordner &lt;b&gt;%1&lt;/b&gt; kein Platz mehr ist; über die Datei sagt das nichts.</source>
        <translation>Firebird&apos;s program &apos;gbak&apos; could not restore it because there is no space left in the folder &lt;b&gt;%1&lt;/b&gt;; this says nothing about the file.</translation>
    </message>
    <message>
        <source>Schaffen Sie dort bitte Platz und importieren Sie die Datei danach erneut.</source>
        <translation>Please make room there and import the file again afterwards.</translation>
    </message>
    <message>
        <source>Firebirds Programm &apos;gbak&apos; konnte auf diesem Computer nicht arbeiten, bevor es die Datei las (was es meldet, steht im Protokoll); über die Datei sagt das nichts.</source>
        <translation>Firebird&apos;s program &apos;gbak&apos; could not work on this computer before it read the file (what it reports is in the log); this says nothing about the file.</translation>
    </message>
    <message>
        <source>Bitte installieren Sie Firebird neu und importieren Sie die Datei danach erneut.</source>
        <translation>Please reinstall Firebird and import the file again afterwards.</translation>
    </message>
    <message>
        <source>Stürzt &apos;gbak&apos; wieder ab, installieren Sie Firebird bitte neu.</source>
        <translation>If &apos;gbak&apos; crashes again, please reinstall Firebird.</translation>
    </message>
    <message>
        <source>Firebirds Programm &apos;gbak&apos; ist nach %1 Minuten nicht fertig geworden und wurde beendet; über die Datei sagt das nichts.</source>
        <translation>Firebird&apos;s program &apos;gbak&apos; had not finished after %1 minutes and was stopped; this says nothing about the file.</translation>
    </message>
    <message>
        <source>Schließen Sie vorher andere Programme, die den Computer auslasten.</source>
        <translation>Close other programs that keep the computer busy first.</translation>
    </message>
    <message>
        <source>Beheben Sie die genannte Ursache und importieren Sie die Datei danach erneut.</source>
        <translation>Remove the cause named and then import the file again.</translation>
    </message>
    <message>
        <source>Der Ordner &lt;b&gt;%1&lt;/b&gt;, in dem Tessro sie liest, wurde während des Imports gelöscht (etwa von einem Programm, das Zwischendateien aufräumt); der Import wurde &lt;b&gt;abgebrochen&lt;/b&gt;.</source>
        <translation>The folder &lt;b&gt;%1&lt;/b&gt; in which Tessro reads it was deleted during the import (by a program that cleans up temporary files, for instance); the import was &lt;b&gt;cancelled&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Bitte lesen Sie die Datei noch einmal ein.</source>
        <translation>Please read the file in once more.</translation>
    </message>
    <message>
        <source>Für sie kann kein Zwischenordner angelegt werden, der nur Ihnen gehört: %1</source>
        <translation>No temporary folder that belongs to you alone can be made for it: %1</translation>
    </message>
    <message>
        <source>Das Programm &apos;gbak&apos; von Firebird, das ME5-Dateien zurückspielt, wurde nicht gefunden.</source>
        <translation>Firebird&apos;s program &apos;gbak&apos;, which restores ME5 files, was not found.</translation>
    </message>
    <message>
        <source>Bitte installieren Sie Firebird und importieren Sie die Datei danach erneut.</source>
        <translation>Please install Firebird, then import the file again.</translation>
    </message>
    <message>
        <source>Ihre Tabelle der Personen (Sportler und Ansprechpartner) fehlt oder kann nicht gelesen werden.</source>
        <translation>Its table of persons (athletes and contact persons) is missing or cannot be read.</translation>
    </message>
    <message>
        <source>Sie enthält keinen Sportler.</source>
        <translation>It holds no athlete.</translation>
    </message>
    <message>
        <source>Sie ist eine Datenbank der &lt;b&gt;Version 7&lt;/b&gt;, die diese Ausgabe von Tessro nicht öffnen kann.</source>
        <translation>It is a database of &lt;b&gt;version 7&lt;/b&gt;, which this edition of Tessro cannot open.</translation>
    </message>
    <message>
        <source>Die Datenbank &lt;b&gt;%1&lt;/b&gt; kann nicht geöffnet werden: Firebird kennt ihr Datenformat nicht.</source>
        <translation>The database &lt;b&gt;%1&lt;/b&gt; cannot be opened: Firebird does not know its data format.</translation>
    </message>
    <message>
        <source>Bitte verwenden Sie für diese Datenbank die Ausgabe von Tessro, die für Datenbanken der Version 7 gemacht ist.</source>
        <translation>Please use the edition of Tessro made for databases of version 7 for this database.</translation>
    </message>
    <message>
        <source>Firebird kann sie nicht als Kuras-Sicherung (ME5) zurückspielen; sie ist beschädigt, unvollständig oder keine ME5-Datei.</source>
        <translation>Firebird cannot restore it as a Kuras backup (ME5); it is damaged, incomplete or no ME5 file.</translation>
    </message>
    <message>
        <source>Sie ist leer (0 Bytes) und enthält deshalb keine Kuras-Meldung.</source>
        <translation>It is empty (0 bytes) and so holds no Kuras entry.</translation>
    </message>
</context>
<context>
    <name>KurasXmlExporter</name>
    <message>
        <source>Das &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldungsformat verlangt die &lt;b&gt;mindestens ein Übung&lt;/b&gt; (%1).&lt;br&gt;</source>
        <translation>The &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry format requires &lt;b&gt;at least one figure&lt;/b&gt; (%1).&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die email Adresse(n) sind zu lang für </source>
        <translation>The email address(es) are too long for </translation>
    </message>
    <message>
        <source>Für den Sportler &lt;b&gt;%1&lt;/b&gt; ist nicht die &lt;b&gt;11-stellige UCI-ID&lt;/b&gt; als Lizenz hinterlegt!&lt;br&gt;</source>
        <translation>The athlete &lt;b&gt;%1&lt;/b&gt; does not have the &lt;b&gt;11-digit UCI ID&lt;/b&gt; stored as licence!&lt;br&gt;</translation>
    </message>
    <message>
        <source>Das &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldungsformat verlangt die &lt;b&gt;Wettbewerbdaten&lt;/b&gt; (Wettbewerb, Ort, ggf. Veranstalter).&lt;br&gt;</source>
        <translation>The &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry format requires the &lt;b&gt;competition data&lt;/b&gt; (competition, place, organiser if any).&lt;br&gt;</translation>
    </message>
    <message>
        <source>Das &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldungsformat verlangt einen &lt;b&gt;Ansprechpartners&lt;/b&gt; des meldenden Vereins.&lt;br&gt;</source>
        <translation>The &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry format requires a &lt;b&gt;contact person&lt;/b&gt; of the entering club.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Das &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldungsformat verlangt &lt;b&gt;Vor- und Nachname&lt;/b&gt; des &lt;b&gt;Ansprechpartners&lt;/b&gt;.&lt;br&gt;</source>
        <translation>The &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry format requires the &lt;b&gt;first and last name&lt;/b&gt; of the &lt;b&gt;contact person&lt;/b&gt;.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Das &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldungsformat verlangt die &lt;b&gt;email Adresse&lt;/b&gt; des &lt;b&gt;Ansprechpartners&lt;/b&gt;.&lt;br&gt;</source>
        <translation>The &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry format requires the &lt;b&gt;email address&lt;/b&gt; of the &lt;b&gt;contact person&lt;/b&gt;.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die Datei kann nicht angelegt werden: </source>
        <translation>The file cannot be created: </translation>
    </message>
    <message>
        <source>Eine &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldung enthält nur Starter des meldenden Vereins &lt;b&gt;%1&lt;/b&gt;; &lt;b&gt;%2&lt;/b&gt; startet für &lt;b&gt;%3&lt;/b&gt;.&lt;br&gt;</source>
        <translation>A &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry contains only competitors of the entering club &lt;b&gt;%1&lt;/b&gt;; &lt;b&gt;%2&lt;/b&gt; competes for &lt;b&gt;%3&lt;/b&gt;.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die Meldung wird länger als %1 MB Text, die das Programm höchstens wieder einliest. Bitte exportieren Sie die Skarols in mehreren Dateien.&lt;br&gt;</source>
        <translation>The entry file would hold more than %1 MB of text, the most the program reads back. Please export the score sheets in several files.&lt;br&gt;</translation>
    </message>
</context>
<context>
    <name>KurasXmlImport</name>
    <message>
        <source>Die Datei enthält nicht das erwartete Datenformat.&lt;br&gt;Wahrscheinlich handelt es sich um eine &lt;b&gt;Tessro XML&lt;/b&gt; Meldung.</source>
        <translation>The file does not hold the expected data format.&lt;br&gt;It is probably a &lt;b&gt;Tessro XML&lt;/b&gt; entry.</translation>
    </message>
</context>
<context>
    <name>LogoInput</name>
    <message>
        <source>Bild per Drag&amp;Drop oder über das Contextmenü einfügen</source>
        <translation>Insert a picture by drag and drop or from the context menu</translation>
    </message>
    <message>
        <source>Öffnet Dialog zur Dateiauswahl</source>
        <translation>Opens a dialog to choose a file</translation>
    </message>
    <message>
        <source>Löscht as Logo</source>
        <translation>Deletes the logo</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Images (*.png *.xpm *.jpg *.gif)</source>
        <translation>Images (*.png *.xpm *.jpg *.gif)</translation>
    </message>
</context>
<context>
    <name>LongWork</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Während eine Arbeit läuft, beginnt keine zweite. Nicht begonnen:&lt;ul&gt;%1&lt;/ul&gt;Bitte beginnen Sie sie erneut, wenn Sie sie noch möchten.</source>
        <translation>While a task is running, no second one begins. Not begun:&lt;ul&gt;%1&lt;/ul&gt;Please start it again if you still want it.</translation>
    </message>
    <message>
        <source>%1 ist nicht möglich, solange eine andere Arbeit läuft. Bitte warten Sie, bis sie beendet ist, oder brechen Sie sie ab.</source>
        <translation>%1 is not possible while another task is running. Please wait until it has finished, or cancel it.</translation>
    </message>
</context>
<context>
    <name>MeldeExporter</name>
    <message>
        <source>Die Auswahl umfasst %1 Skarols; in eine Meldedatei schreibt das Programm höchstens %2, so viele liest es auch wieder ein. Es wurde keine Datei geschrieben. Bitte exportieren Sie die Skarols in mehreren Dateien zu höchstens %2.</source>
        <translation>The selection holds %1 score sheets; the program writes at most %2 into one entry file, as many as it reads back. No file was written. Please export the score sheets in several files of at most %2.</translation>
    </message>
</context>
<context>
    <name>MeldeImportDialog</name>
    <message>
        <source>Import beenden</source>
        <translation>End import</translation>
    </message>
    <message>
        <source>Die übrigen fehlerhaften oder zu bearbeitenden Skarol der Meldung werden nicht übernommen.</source>
        <translation>The entry&apos;s remaining faulty score sheets, or those still to be edited, are not imported.</translation>
    </message>
    <message>
        <source>meldet</source>
        <translation>enters</translation>
    </message>
    <message>
        <source> für:&lt;b&gt; %1&lt;/b&gt;&lt;br&gt;am &lt;b&gt;%2&lt;/b&gt;</source>
        <translation> for:&lt;b&gt; %1&lt;/b&gt;&lt;br&gt;on &lt;b&gt;%2&lt;/b&gt;</translation>
    </message>
    <message>
        <source>%1 Sportler&lt;br&gt;%2 Starter</source>
        <translation>%1 athletes&lt;br&gt;%2 competitors</translation>
    </message>
    <message>
        <source>Kontakt:</source>
        <translation>Contact:</translation>
    </message>
    <message>
        <source>Tel.</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Wollen Sie die Meldung importieren?</source>
        <translation>Do you want to import the entry?</translation>
    </message>
    <message>
        <source>Die Datei &lt;b&gt;%1&lt;/b&gt; wurde nicht gelesen: Dateien dieses Formats kann das Programm nicht lesen.&lt;br&gt;&lt;br&gt;Bitte wählen Sie beim Import den Dateityp, der zur Datei passt.</source>
        <translation>The file &lt;b&gt;%1&lt;/b&gt; was not read: the program cannot read files of this format.&lt;br&gt;&lt;br&gt;Please choose the file type that fits the file when you import it.</translation>
    </message>
    <message>
        <source>Der Import der Datei &lt;b&gt;%1&lt;/b&gt; wurde abgebrochen. Bitte importieren Sie sie erneut.</source>
        <translation>The import of the file &lt;b&gt;%1&lt;/b&gt; was cancelled. Please import it again.</translation>
    </message>
    <message>
        <source>Die Datei wird gelesen ...</source>
        <translation>Reading the file ...</translation>
    </message>
    <message>
        <source>Verein %1 von %2 wird abgeglichen ...</source>
        <translation>Matching club %1 of %2 ...</translation>
    </message>
    <message>
        <source>Sportler %1 von %2 wird abgeglichen ...</source>
        <translation>Matching athlete %1 of %2 ...</translation>
    </message>
    <message>
        <source>Team %1 von %2 wird abgeglichen ...</source>
        <translation>Matching team %1 of %2 ...</translation>
    </message>
    <message>
        <source>Skarol %1 von %2 wird importiert ...</source>
        <translation>Importing score sheet %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Datei wird geschlossen ...</source>
        <translation>Closing the file ...</translation>
    </message>
</context>
<context>
    <name>MeldeImportEngine</name>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Weitere&lt;/b&gt; Skarols wurden nicht übernommen: %1&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;No further&lt;/b&gt; score sheets were added: %1&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; Skarols &lt;b&gt;nicht übernommen&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; score sheets &lt;b&gt;not imported&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Import Error
SkName=&apos;%1&apos;

%2</source>
        <translation>Import error
SkName=&apos;%1&apos;

%2</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;%1 neue&lt;/b&gt; Skarols übernommen&lt;br&gt;&lt;b&gt;%2 identische&lt;/b&gt; Skarols ignoriert&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;%1 new&lt;/b&gt; score sheets added&lt;br&gt;&lt;b&gt;%2 identical&lt;/b&gt; score sheets skipped&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;2011: neue Einradübungen&lt;/li&gt;</source>
        <translation>&lt;li&gt;2011: new unicycle figures&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;2012: &lt;b&gt;neues Reglement Einrad&lt;/b&gt;&lt;br&gt;neue Übungen im 1er und 2er Kunstfahren&lt;/li&gt;</source>
        <translation>&lt;li&gt;2012: &lt;b&gt;new unicycle rulebook&lt;/b&gt;&lt;br&gt;new figures in single and pairs artistic cycling&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;2014: überarbeitetes Reglement Einrad&lt;/li&gt;</source>
        <translation>&lt;li&gt;2014: revised unicycle rulebook&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;2016: überarbeitetes Reglement Kunst- und Einrad&lt;/li&gt;</source>
        <translation>&lt;li&gt;2016: revised artistic cycling and unicycle rulebook&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;&lt;b&gt;2020:&lt;/b&gt; neue Übungen im 1er und 2er Kunstfahren&lt;br&gt;&lt;b&gt;stark überarbeitetes Reglement Mannschaften und Einrad&lt;/b&gt;&lt;/li&gt;</source>
        <translation>&lt;li&gt;&lt;b&gt;2020:&lt;/b&gt; new figures in single and pairs artistic cycling&lt;br&gt;&lt;b&gt;thoroughly revised rulebook for teams and unicycle&lt;/b&gt;&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;&lt;b&gt;2021:&lt;/b&gt; Punktwerte im 1er Kunstfahren&lt;br&gt;Drehsprung, Handstände</source>
        <translation>&lt;li&gt;&lt;b&gt;2021:&lt;/b&gt; point values in single artistic cycling&lt;br&gt;turning jump, handstands</translation>
    </message>
    <message>
        <source>&lt;li&gt;&lt;b&gt;2022:&lt;/b&gt; Punktwerte im 4er/6er Kunstfahren&lt;br&gt;taktische Übungen</source>
        <translation>&lt;li&gt;&lt;b&gt;2022:&lt;/b&gt; point values in 4-person/6-person artistic cycling&lt;br&gt;tactical figures</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;%1 neue&lt;/b&gt; Teams übernommen&lt;br&gt;&lt;b&gt;%2&lt;/b&gt; Teams &lt;b&gt;aktualisiert&lt;/b&gt;&lt;br&gt;&lt;b&gt;%3 identische&lt;/b&gt; Teams ignoriert&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;%1 new&lt;/b&gt; teams added&lt;br&gt;&lt;b&gt;%2&lt;/b&gt; teams &lt;b&gt;updated&lt;/b&gt;&lt;br&gt;&lt;b&gt;%3 identical&lt;/b&gt; teams skipped&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die Meldung basiert auf dem &lt;b&gt;veralteten Reglement&lt;/b&gt; (1998 - 2006).</source>
        <translation>The entry is based on the &lt;b&gt;outdated rulebook&lt;/b&gt; (1998 - 2006).</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Die Skarol können nicht import werden.&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;The score sheets cannot be imported.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Sie verwenden das Reglement Stand: &lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Die Meldung beruht auf dem Reglement von: &lt;b&gt;%2&lt;/b&gt;.&lt;br&gt;</source>
        <translation>You are using the rulebook of: &lt;b&gt;%1&lt;/b&gt;&lt;br&gt;The entry is based on the rulebook of: &lt;b&gt;%2&lt;/b&gt;.&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Folgende Änderungen sind bekannt: &lt;ul&gt;</source>
        <translation>&lt;br&gt;The following changes are known: &lt;ul&gt;</translation>
    </message>
    <message>
        <source>Bitte aktualisieren Sie ihre Software!&lt;br&gt;</source>
        <translation>Please update your software!&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Prüfen Sie die Skarols bitte sorgfältig!&lt;/b&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;Please check the score sheets carefully!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Wollen Sie die Skarol importieren?</source>
        <translation>Do you want to import the score sheets?</translation>
    </message>
    <message>
        <source>Der Name der Mannschaft: &lt;br&gt;&lt;b&gt;%1&lt;br&gt;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;wurde automatisch angepaßt:&lt;br&gt;von: &lt;b&gt;%3&lt;/b&gt;&lt;br&gt;nach: &lt;b&gt;%4&lt;/b&gt;</source>
        <translation>The name of the team: &lt;br&gt;&lt;b&gt;%1&lt;br&gt;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;was adjusted automatically:&lt;br&gt;from: &lt;b&gt;%3&lt;/b&gt;&lt;br&gt;to: &lt;b&gt;%4&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Der Skarol &lt;b&gt;%1&lt;/b&gt; exisitiert bereits unter folgenden Namen:&lt;ul&gt;&lt;li&gt;%2&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Wollen Sie trotzdem importieren?</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; already exists under the following names:&lt;ul&gt;&lt;li&gt;%2&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Do you want to import it anyway?</translation>
    </message>
    <message>
        <source>Der Skarol &lt;b&gt;%1&lt;/b&gt; exisitiert für das &lt;b&gt;Team %2 &lt;/b&gt;bereits unter folgenden Namen:&lt;ul&gt;&lt;li&gt;%3&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;&lt;b&gt;&lt;font color=&quot;red&quot;&gt;Aber mit unterschiedlicher Besetzung!&lt;/font&gt;&lt;/b&gt;&lt;p&gt;Wollen Sie importieren?</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; already exists for &lt;b&gt;team %2 &lt;/b&gt;under the following names:&lt;ul&gt;&lt;li&gt;%3&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;&lt;b&gt;&lt;font color=&quot;red&quot;&gt;But with different members!&lt;/font&gt;&lt;/b&gt;&lt;p&gt;Do you want to import it?</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Keine&lt;/b&gt; Skarols übernommen: %1&lt;br&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;No&lt;/b&gt; score sheets added: %1&lt;br&gt;</translation>
    </message>
    <message>
        <source>das Reglement der Meldung wurde abgelehnt.</source>
        <translation>the entry&apos;s rulebook was declined.</translation>
    </message>
    <message>
        <source>der Import wurde abgebrochen.</source>
        <translation>the import was cancelled.</translation>
    </message>
    <message>
        <source>Der Import wurde abgebrochen.</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>Das Team &lt;b&gt;%1&lt;/b&gt; konnte nicht gespeichert werden:&lt;br&gt;%2</source>
        <translation>The team &lt;b&gt;%1&lt;/b&gt; could not be saved:&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Die Datei &lt;b&gt;%1&lt;/b&gt; enthält kein Skarol; gespeichert wurden nur ihre Vereine und Sportler.</source>
        <translation>The file &lt;b&gt;%1&lt;/b&gt; holds no score sheet; only its clubs and athletes were stored.</translation>
    </message>
    <message>
        <source>Import abbrechen</source>
        <translation>Cancel the import</translation>
    </message>
    <message>
        <source>&lt;br&gt;Die Skarols dieses Imports konnten &lt;b&gt;nicht&lt;/b&gt; wieder entfernt werden: %1&lt;br&gt;Sie können sie in der Liste der Skarols löschen.&lt;br&gt;</source>
        <translation>&lt;br&gt;The score sheets of this import could &lt;b&gt;not&lt;/b&gt; be removed again: %1&lt;br&gt;You can delete them in the list of score sheets.&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; Skarols, die Sie im Editor gespeichert haben, bleiben gespeichert; Sie können sie in der Liste der Skarols löschen.&lt;br&gt;</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; score sheets that you saved in the editor stay stored; you can delete them in the list of score sheets.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die Meldung wird importiert ...</source>
        <translation>The entry is being imported ...</translation>
    </message>
    <message>
        <source>Die Listen werden aktualisiert ...</source>
        <translation>Updating the lists ...</translation>
    </message>
    <message>
        <source>Die Skarols werden ihren Vereinen und Sportlern zugeordnet: %1 von %2 ...</source>
        <translation>Matching the score sheets to their clubs and athletes: %1 of %2 ...</translation>
    </message>
</context>
<context>
    <name>MeldeImporter</name>
    <message>
        <source>das Programm wird beendet, bevor sie ganz gelesen war.</source>
        <translation>the program is ending before it was read whole.</translation>
    </message>
    <message>
        <source>Importieren Sie die Datei beim nächsten Start erneut.</source>
        <translation>Import the file again at the next start.</translation>
    </message>
    <message>
        <source>Die Bestleistung &lt;b&gt;%1&lt;/b&gt; von &lt;b&gt;%2&lt;/b&gt; ist negativ.</source>
        <translation>The personal best &lt;b&gt;%1&lt;/b&gt; of &lt;b&gt;%2&lt;/b&gt; is negative.</translation>
    </message>
    <message>
        <source>Die Bestleistung &lt;b&gt;%1&lt;/b&gt; von &lt;b&gt;%2&lt;/b&gt; ist zu hoch (höchstens %3 Punkte).</source>
        <translation>The personal best &lt;b&gt;%1&lt;/b&gt; of &lt;b&gt;%2&lt;/b&gt; is too high (at most %3 points).</translation>
    </message>
    <message>
        <source>Die aufgestellten Punkte &lt;b&gt;%1&lt;/b&gt; von &lt;b&gt;%2&lt;/b&gt; sind negativ.</source>
        <translation>The submitted points &lt;b&gt;%1&lt;/b&gt; of &lt;b&gt;%2&lt;/b&gt; are negative.</translation>
    </message>
    <message>
        <source>Die Bestleistung &lt;b&gt;%1&lt;/b&gt; von &lt;b&gt;%2&lt;/b&gt; ist keine Punktzahl. Bitte schreiben Sie sie in der Datei als Zahl mit höchstens zwei Nachkommastellen, etwa 12,50, und importieren Sie sie erneut.</source>
        <translation>The personal best &lt;b&gt;%1&lt;/b&gt; of &lt;b&gt;%2&lt;/b&gt; is not a number of points. Please write it in the file as a number with at most two decimals, such as 12.50, and import the file again.</translation>
    </message>
    <message>
        <source>Die aufgestellten Punkte &lt;b&gt;%1&lt;/b&gt; von &lt;b&gt;%2&lt;/b&gt; sind keine Punktzahl. Bitte schreiben Sie sie in der Datei als Zahl mit höchstens zwei Nachkommastellen, etwa 12,50, und importieren Sie sie erneut.</source>
        <translation>The submitted points &lt;b&gt;%1&lt;/b&gt; of &lt;b&gt;%2&lt;/b&gt; are not a number of points. Please write them in the file as a number with at most two decimals, such as 12.50, and import the file again.</translation>
    </message>
    <message>
        <source>Die aufgestellten Punkte &lt;b&gt;%1&lt;/b&gt; von &lt;b&gt;%2&lt;/b&gt; sind zu hoch (höchstens %3 Punkte).</source>
        <translation>The submitted points &lt;b&gt;%1&lt;/b&gt; of &lt;b&gt;%2&lt;/b&gt; are too high (at most %3 points).</translation>
    </message>
    <message>
        <source>Bitten Sie den Absender um eine neue Kopie der Datei.</source>
        <translation>Ask the sender for a new copy of the file.</translation>
    </message>
    <message>
        <source>(ohne Namen)</source>
        <translation>(without name)</translation>
    </message>
    <message>
        <source>Eine Übung des Skarols &lt;b&gt;%1&lt;/b&gt; hat keine laufende Nummer.</source>
        <translation>A figure of the score sheet &lt;b&gt;%1&lt;/b&gt; has no position number.</translation>
    </message>
    <message>
        <source>Eine Übung des Skarols &lt;b&gt;%1&lt;/b&gt; steht an einer Stelle außerhalb von 1 bis 30.</source>
        <translation>A figure of the score sheet &lt;b&gt;%1&lt;/b&gt; stands at a position outside 1 to 30.</translation>
    </message>
    <message>
        <source>Das Skarol &lt;b&gt;%1&lt;/b&gt; hat zwei Übungen an derselben Stelle.</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; has two figures at the same position.</translation>
    </message>
    <message>
        <source>Eine Übung des Skarols &lt;b&gt;%1&lt;/b&gt; hat keine Übungsnummer.</source>
        <translation>A figure of the score sheet &lt;b&gt;%1&lt;/b&gt; has no figure number.</translation>
    </message>
    <message>
        <source>Das Skarol &lt;b&gt;%1&lt;/b&gt; enthält eine Übungsnummer, die das Reglement für seine Disziplin nicht kennt.</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; holds a figure number that the rulebook does not know for its discipline.</translation>
    </message>
    <message>
        <source>Das Skarol &lt;b&gt;%1&lt;/b&gt; hat keine aufgestellten Punkte.</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; has no submitted points.</translation>
    </message>
    <message>
        <source>Der Verein &lt;b&gt;%1&lt;/b&gt; eines Skarols steht nicht unter den Vereinen der Datei.</source>
        <translation>The club &lt;b&gt;%1&lt;/b&gt; of a score sheet is not among the clubs of the file.</translation>
    </message>
    <message>
        <source>Ein Sportler des Skarols &lt;b&gt;%1&lt;/b&gt; hat weder einen Namen noch eine Lizenznummer.</source>
        <translation>An athlete of the score sheet &lt;b&gt;%1&lt;/b&gt; has neither a name nor a licence number.</translation>
    </message>
    <message>
        <source>Der Sportler &lt;b&gt;%1&lt;/b&gt; des Skarols &lt;b&gt;%2&lt;/b&gt; steht nicht unter den Sportlern der Datei.</source>
        <translation>The athlete &lt;b&gt;%1&lt;/b&gt; of the score sheet &lt;b&gt;%2&lt;/b&gt; is not among the athletes of the file.</translation>
    </message>
    <message>
        <source>Sie nennt keinen Verein.</source>
        <translation>It names no club.</translation>
    </message>
    <message>
        <source>Sie nennt %1 Vereine; eine Kuras-Meldung ist die Meldung eines einzigen Vereins.</source>
        <translation>It names %1 clubs; a Kuras entry is the entry of a single club.</translation>
    </message>
    <message>
        <source>Das ist eine Grenze des Programms: eine neue Kopie derselben Datei hilft nicht. Bitten Sie den Absender, die Meldung auf mehrere kleinere Dateien zu verteilen.</source>
        <translation>This is a limit of the program: a new copy of the same file does not help. Ask the sender to spread the entry over several smaller files.</translation>
    </message>
    <message>
        <source>Das Skarol &lt;b&gt;%1&lt;/b&gt; steht mehrmals in der Datei, mit verschiedenen Angaben (etwa Name, Bestleistung, Geschlecht oder Altersklasse); welche gelten, kann das Programm nicht entscheiden.</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; is in the file more than once, with different data (such as name, best performance, gender or age class); the program cannot decide which holds.</translation>
    </message>
    <message>
        <source>Das Skarol &lt;b&gt;%1&lt;/b&gt; hat keine Kopfdaten (Disziplin, Altersklasse, Name).</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; has no head data (discipline, age class, name).</translation>
    </message>
    <message>
        <source>Das Skarol &lt;b&gt;%1&lt;/b&gt; nennt die Altersklasse &lt;b&gt;%2&lt;/b&gt;, die es nicht gibt.</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; names the age class &lt;b&gt;%2&lt;/b&gt;, which does not exist.</translation>
    </message>
    <message>
        <source>Das Skarol &lt;b&gt;%1&lt;/b&gt; nennt keine Disziplin (weder eine Bezeichnung wie „Schülerinnen B“ noch Geschlecht und Altersklasse).</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; names no discipline (neither a label such as “Schülerinnen B” nor gender and age class).</translation>
    </message>
    <message>
        <source>(leer)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>Ihre Vereine und Sportler wurden gelesen, doch kein Skarol, das gelesen werden kann.</source>
        <translation>Its clubs and athletes were read, but no score sheet that can be read.</translation>
    </message>
    <message>
        <source>Ihre Vereine und Sportler wurden gelesen, doch nach dem Skarol &lt;b&gt;%1&lt;/b&gt; kann das nächste nicht gelesen werden.</source>
        <translation>Its clubs and athletes were read, but after the score sheet &lt;b&gt;%1&lt;/b&gt; the next one cannot be read.</translation>
    </message>
    <message>
        <source>Bitten Sie den Absender, die Meldung zu berichtigen, und importieren Sie sie danach erneut.</source>
        <translation>Ask the sender to correct the entry, then import it again.</translation>
    </message>
    <message>
        <source>Die Einträge der Datei werden gelesen: %1 ...</source>
        <translation>Reading the file&apos;s entries: %1 ...</translation>
    </message>
    <message>
        <source>der Import wurde abgebrochen, bevor sie ganz gelesen war.</source>
        <translation>the import was cancelled before it was read completely.</translation>
    </message>
    <message>
        <source>Importieren Sie die Datei erneut, wenn Sie sie übernehmen wollen.</source>
        <translation>Import the file again if you want to take it over.</translation>
    </message>
</context>
<context>
    <name>MeldeListeDB</name>
    <message>
        <source>Dem Verein sind noch Skarol zugeordnet!</source>
        <translation>There are still score sheets assigned to this club!</translation>
    </message>
    <message>
        <source>Der Sportler ist noch in Skarols enthalten!</source>
        <translation>The athlete is still on score sheets!</translation>
    </message>
    <message>
        <source>Der Sportler ist noch in Teams enthalten!</source>
        <translation>The athlete is still in teams!</translation>
    </message>
    <message>
        <source>Das Team kann nicht gelöscht werden, weil ihm noch Skarol zugeordnet sind!</source>
        <translation>The team cannot be deleted because score sheets are still assigned to it!</translation>
    </message>
</context>
<context>
    <name>MeldePrint</name>
    <message>
        <source>Meldebogen für Kunstradwettbewerbe</source>
        <translation>Entry form for artistic cycling competitions</translation>
    </message>
    <message>
        <source>eingr.
Punkte</source>
        <translation>subm. 
points</translation>
    </message>
    <message>
        <source>Verantwortlich für diese Meldung:</source>
        <translation>Responsible for this entry:</translation>
    </message>
</context>
<context>
    <name>MissingHook</name>
    <message>
        <source>Interner Fehler: &lt;b&gt;%1&lt;/b&gt; fehlt.&lt;br&gt;Der Befehl wurde nicht ausgeführt.</source>
        <translation>Internal error: &lt;b&gt;%1&lt;/b&gt; is missing.&lt;br&gt;The command was not carried out.</translation>
    </message>
</context>
<context>
    <name>OutsideFile</name>
    <message>
        <source>Sie kann nicht zu Ende gelesen werden: ihr Datenträger meldet einen Fehler beim Lesen, oder sie wurde während des Lesens gekürzt.</source>
        <translation>It cannot be read to its end: its disk reports a read error, or it was cut short while it was read.</translation>
    </message>
    <message>
        <source>Sie wird nur gelesen, nie geschrieben.</source>
        <translation>It is only read, never written.</translation>
    </message>
    <message>
        <source>Sie kann nicht geöffnet werden (%1).</source>
        <translation>It cannot be opened (%1).</translation>
    </message>
    <message>
        <source>Sie ist keine gewöhnliche Datei, sondern %1; gelesen werden nur gewöhnliche Dateien.</source>
        <translation>It is not a regular file but %1; only regular files are read.</translation>
    </message>
    <message>
        <source>Die Datei &lt;b&gt;%1&lt;/b&gt; wird nicht gelesen: %2 %3</source>
        <translation>The file &lt;b&gt;%1&lt;/b&gt; is not read: %2 %3</translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine gewöhnliche Datei.</source>
        <translation>Please choose a regular file.</translation>
    </message>
    <message>
        <source>Bitte prüfen Sie, ob es die Datei gibt und Sie sie lesen dürfen.</source>
        <translation>Please check that the file exists and that you may read it.</translation>
    </message>
    <message>
        <source>Sie ist nicht vorhanden, oder ihr Ordner ist nicht (mehr) da.</source>
        <translation>It does not exist, or its folder is not there (any more).</translation>
    </message>
    <message>
        <source>Ihnen fehlt das Leserecht für sie oder für ihren Ordner.</source>
        <translation>You lack the read permission for it or for its folder.</translation>
    </message>
    <message>
        <source>Sie gehört dem Benutzer „%1“, und Ihnen fehlt das Leserecht für sie oder für ihren Ordner.</source>
        <translation>It belongs to the user “%1”, and you lack the read permission for it or for its folder.</translation>
    </message>
    <message>
        <source>Unter ihrem Namen stehen Verknüpfungen, die im Kreis aufeinander verweisen.</source>
        <translation>Under its name stand links that point to each other in a circle.</translation>
    </message>
    <message>
        <source>Sie kann nicht geöffnet werden (Systemfehler %1).</source>
        <translation>It cannot be opened (system error %1).</translation>
    </message>
</context>
<context>
    <name>PrintPreview</name>
    <message>
        <source>Das Bild konnte nicht in die Datei %1 geschrieben werden:&lt;br&gt;&lt;br&gt;%2</source>
        <translation>The picture could not be written to the file %1:&lt;br&gt;&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Das Dokument hat keine Seiten.</source>
        <translation>The document has no pages.</translation>
    </message>
    <message>
        <source>Das Bildformat &quot;%1&quot; wird nicht unterstützt.</source>
        <translation>The picture format &quot;%1&quot; is not supported.</translation>
    </message>
    <message>
        <source>Das Bild kann in diesem Format nicht gespeichert werden. Wählen Sie bitte ein anderes Format.</source>
        <translation>The picture cannot be saved in this format. Please choose another format.</translation>
    </message>
    <message>
        <source>Ein Bild kann höchstens %1 Seiten aufnehmen, das Dokument hat %2 Seiten. Exportieren Sie es bitte als PDF-Datei (Knopf &quot;PDF&quot;).</source>
        <translation>A picture can hold at most %1 pages, the document has %2 pages. Please export it as a PDF file (button &quot;PDF&quot;).</translation>
    </message>
    <message>
        <source>Das Bild wird erstellt ...</source>
        <translation>Making the picture ...</translation>
    </message>
    <message>
        <source>Das Bild wird erstellt: Seite %1 von %2 ...</source>
        <translation>Making the picture: page %1 of %2 ...</translation>
    </message>
    <message>
        <source>Das Bild wird geschrieben ...</source>
        <translation>Writing the picture ...</translation>
    </message>
</context>
<context>
    <name>PrinterDialog</name>
    <message>
        <source>Der Druckerdialog konnte nicht geöffnet werden.&lt;br&gt;&lt;br&gt;Wahrscheinlich ist auf dem Computer &lt;b&gt;kein oder kein Standarddrucker&lt;/b&gt; eingerichtet.</source>
        <translation>The printer dialog could not be opened.&lt;br&gt;&lt;br&gt;Probably &lt;b&gt;no printer or no default printer&lt;/b&gt; is set up on this computer.</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Die benötigte Datei wird heruntergeladen.&lt;br&gt;Dies kann etwas dauern...</source>
        <translation>The file needed is being downloaded.&lt;br&gt;This may take a while...</translation>
    </message>
    <message>
        <source>Aktualisierung herunterladen</source>
        <translation>Downloading the update</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Are sure you want to delete &apos;%1&apos;?</source>
        <translation>Are you sure you want to delete &apos;%1&apos;?</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>About Qt</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QPrintPreviewDialog</name>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Print Preview</translation>
    </message>
</context>
<context>
    <name>QPrintWidget</name>
    <message>
        <source>Printer</source>
        <translation>Printer</translation>
    </message>
</context>
<context>
    <name>ReglementBrowser</name>
    <message>
        <source>Einrad</source>
        <translation>Unicycling</translation>
    </message>
    <message>
        <source>Kunstrad</source>
        <translation>Artistic cycling</translation>
    </message>
    <message>
        <source>Erläuterungen</source>
        <translation>Explanations</translation>
    </message>
    <message>
        <source>Suche in der Beschreibung</source>
        <translation>Search in the description</translation>
    </message>
    <message>
        <source>Öffnet das offizielle PDF-Reglement</source>
        <translation>Opens the official PDF rulebook</translation>
    </message>
    <message>
        <source>Die Datei &lt;b&gt;%1&lt;/b&gt; wird mit dem dafür eingerichteten Programm geöffnet.&lt;br&gt;&lt;br&gt;Wollen Sie die Datei öffnen?</source>
        <translation>The file &lt;b&gt;%1&lt;/b&gt; will be opened with the program set up for it.&lt;br&gt;&lt;br&gt;Do you want to open the file?</translation>
    </message>
    <message>
        <source>&lt;html&gt;Das Programm zur Darstellung wird gestart.&lt;br&gt;&lt;br&gt;Es kann einen Moment daueren.&lt;br&gt;&lt;br&gt;Prüfen Sie bitte ob das Programm bereits &lt;b&gt;geöffnet aber minimiert&lt;/b&gt; ist, &lt;br&gt;dann wird es u.U. &lt;b&gt;nicht angezeigt&lt;/b&gt;!</source>
        <translation>&lt;html&gt;The viewing program is being started.&lt;br&gt;&lt;br&gt;This may take a moment.&lt;br&gt;&lt;br&gt;Please check whether the program is already &lt;b&gt;open but minimised&lt;/b&gt;; &lt;br&gt;then it may &lt;b&gt;not be shown&lt;/b&gt;!</translation>
    </message>
    <message>
        <source>Auf Ihrem Computer konnte &lt;b&gt;kein Programm zur Darstellung&lt;/b&gt;&lt;br&gt;von: %1&lt;br&gt;gefunden werden.</source>
        <translation>No &lt;b&gt;program to display&lt;/b&gt;&lt;br&gt;%1&lt;br&gt;could be found on your computer.</translation>
    </message>
    <message>
        <source>Das original PDF-Dokument steht für die gewählte Sprache nicht zur Verfügung.&lt;br&gt;</source>
        <translation>The original PDF document is not available for the chosen language.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Das Reglement wird jetzt von der offiziellen Homepage geladen und im Browser geöffnet.&lt;br&gt;&lt;br&gt;Wenn Sie das Dokument unter:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;speichern, steht es ihnen später auch &apos;offline&apos; zur Verfügung.</source>
        <translation>The rulebook will now be loaded from the official homepage and opened in the browser.&lt;br&gt;&lt;br&gt;If you save the document as:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;it will also be available to you &apos;offline&apos; later.</translation>
    </message>
    <message>
        <source>Auf Ihrem Rechner ist kein geeignetes Programm zum Öffnen von PDF-Dokumenten registriert.&lt;br&gt;Sie finden das PDF-Dokument unter: &lt;br&gt;&lt;br&gt;&lt;b&gt;&apos;%1&apos;&lt;/b&gt;&lt;/html&gt;</source>
        <translation>No suitable program for opening PDF documents is registered on your computer.&lt;br&gt;You will find the PDF document at: &lt;br&gt;&lt;br&gt;&lt;b&gt;&apos;%1&apos;&lt;/b&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>ReglementViewer</name>
    <message>
        <source>%1 (Reglement - Suche)</source>
        <translation>%1 (Rulebook - Search)</translation>
    </message>
    <message>
        <source>Hier wird die Erklärung der ausgewählten Übung angezeigt</source>
        <translation>The explanation of the selected figure is shown here</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Übung nicht im Skarol</source>
        <translation>Figure not on the score sheet</translation>
    </message>
    <message>
        <source>Übungsgruppe nicht im Skarol</source>
        <translation>Figure group not on the score sheet</translation>
    </message>
    <message>
        <source>&lt; Punkte &lt;</source>
        <translation>&lt; Points &lt;</translation>
    </message>
    <message>
        <source>Im Reglement konnte nicht gesucht werden.&lt;br&gt;&lt;br&gt;</source>
        <translation>The rulebook could not be searched.&lt;br&gt;&lt;br&gt;</translation>
    </message>
</context>
<context>
    <name>ReleaseNotesDialog</name>
    <message>
        <source>Möchten Sie das &lt;b&gt;Update jetzt herunterladen und installieren?&lt;/b&gt;</source>
        <translation>Would you like to &lt;b&gt;download and install the update now?&lt;/b&gt;</translation>
    </message>
    <message>
        <source>über diese Version nicht mehr informieren.</source>
        <translation>do not tell me about this version again.</translation>
    </message>
    <message>
        <source>Es steht die neue Software Version &lt;b&gt;%1&lt;/b&gt; zur Verfügung.&lt;br&gt;</source>
        <translation>The new software version &lt;b&gt;%1&lt;/b&gt; is available.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Alle Informationen zur neuen Version finden Sie unter:&lt;br&gt;%1</source>
        <translation>You will find all information about the new version at:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Aktualisierung</source>
        <translation>Update</translation>
    </message>
</context>
<context>
    <name>SendMailMenu</name>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Adressen Trennzeichen</source>
        <translation>Address separator</translation>
    </message>
    <message>
        <source>Komma (Standard)</source>
        <translation>Comma (standard)</translation>
    </message>
    <message>
        <source>Semikolon (Outlook)</source>
        <translation>Semicolon (Outlook)</translation>
    </message>
    <message>
        <source>Anhang</source>
        <translation>Attachment</translation>
    </message>
    <message>
        <source>attach=</source>
        <translation>attach=</translation>
    </message>
    <message>
        <source>attachment=</source>
        <translation>attachment=</translation>
    </message>
    <message>
        <source>Das Trennzeichen für mehrere Mailadressen wurde noch nicht konfiguriert!&lt;p&gt;Es wird das Standard Komma verwendet. Unter &apos;Menu - Einstellungen - Email&apos; können Sie dies ggf. anpassen.</source>
        <translation>The separator for several mail addresses has not been set up yet!&lt;p&gt;The standard comma is used. You can change this under &apos;Menu - Settings - Email&apos; if needed.</translation>
    </message>
    <message>
        <source>Das Schlüsselwort für den Anhang wurde noch nicht konfiguriert!&lt;p&gt;Es wird &apos;attach=&apos; verwendet. Unter &apos;Menu - Einstellungen - Email&apos; können Sie dies ggf. anpassen.</source>
        <translation>The keyword for the attachment has not been set up yet!&lt;p&gt;&apos;attach=&apos; is used. You can change this under &apos;Menu - Settings - Email&apos; if needed.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>Ihre Einstellungen &apos;&lt;b&gt;%1&lt;/b&gt;&apos; gehören einem anderen Benutzer, oder andere Benutzer dieses Computers dürfen sie ändern. Sie werden deshalb in dieser Sitzung weder gelesen noch gespeichert.&lt;br&gt;&lt;br&gt;Löschen Sie die Datei, oder starten Sie das Programm mit dem richtigen Benutzer.</source>
        <translation>Your settings &apos;&lt;b&gt;%1&lt;/b&gt;&apos; belong to another user, or other users of this computer may change them. They are therefore neither read nor saved in this session.&lt;br&gt;&lt;br&gt;Delete the file, or start the program as the right user.</translation>
    </message>
    <message>
        <source>Ihre Einstellungen &apos;&lt;b&gt;%1&lt;/b&gt;&apos; gehörten einem anderen Benutzer, oder andere Benutzer dieses Computers durften sie ändern. Sie werden deshalb nicht verwendet und liegen jetzt unter &apos;&lt;b&gt;%2&lt;/b&gt;&apos;.&lt;br&gt;&lt;br&gt;Tessro beginnt mit neuen Einstellungen: wählen Sie die Sprache neu, und öffnen Sie eine alternative Datenbank, falls Sie eine verwendet haben, wieder über das Menü &quot;Datei&quot;.</source>
        <translation>Your settings &apos;&lt;b&gt;%1&lt;/b&gt;&apos; belonged to another user, or other users of this computer could change them. They are therefore not used and are now kept as &apos;&lt;b&gt;%2&lt;/b&gt;&apos;.&lt;br&gt;&lt;br&gt;Tessro starts with new settings: choose the language again, and if you used an alternative database, open it again from the menu &quot;File&quot;.</translation>
    </message>
    <message>
        <source>Der Ordner &apos;&lt;b&gt;%1&lt;/b&gt;&apos; mit Ihren Einstellungen gehört nicht Ihnen allein: andere Benutzer dieses Computers können darin Dateien ablegen oder ändern. Die Einstellungen werden deshalb in dieser Sitzung weder gelesen noch gespeichert.&lt;br&gt;&lt;br&gt;%2</source>
        <translation>The folder &apos;&lt;b&gt;%1&lt;/b&gt;&apos; with your settings is not yours alone: other users of this computer can put or change files in it. The settings are therefore neither read nor saved in this session.&lt;br&gt;&lt;br&gt;%2</translation>
    </message>
</context>
<context>
    <name>Skarol</name>
    <message>
        <source>Verein:</source>
        <translation>Club:</translation>
    </message>
    <message>
        <source>Skarol</source>
        <translation>Score sheet</translation>
    </message>
    <message>
        <source>Trainingsbogen</source>
        <translation>Training sheet</translation>
    </message>
    <message>
        <source>Wertungsblatt</source>
        <translation>Score sheet</translation>
    </message>
    <message>
        <source>für Kunstradsport-Wettbewerbe</source>
        <translation>for artistic cycling competitions</translation>
    </message>
    <message>
        <source>UCI-ID</source>
        <translation>UCI ID</translation>
    </message>
    <message>
        <source>Wettbewerber</source>
        <translation>Competitor</translation>
    </message>
    <message>
        <source>Pers. Bestl:</source>
        <translation>Pers. best:</translation>
    </message>
    <message>
        <source>Pkt.</source>
        <translation>pts.</translation>
    </message>
    <message>
        <source>am:</source>
        <translation>on:</translation>
    </message>
    <message>
        <source>in</source>
        <translation>in</translation>
    </message>
    <message>
        <source>Verband:</source>
        <translation>Federation:</translation>
    </message>
    <message>
        <source>Wettbewerb:</source>
        <translation>Competition:</translation>
    </message>
    <message>
        <source>Datum/Ort:</source>
        <translation>Date/place:</translation>
    </message>
    <message>
        <source>Veranstalter:</source>
        <translation>Organiser:</translation>
    </message>
    <message>
        <source>Disziplin:</source>
        <translation>Discipline:</translation>
    </message>
    <message>
        <source>Startnummer</source>
        <translation>Start number</translation>
    </message>
    <message>
        <source>Lfd.
Nr.</source>
        <translation>Seq. 
No.</translation>
    </message>
    <message>
        <source>Übungs
Nr.</source>
        <translation>Figure 
No.</translation>
    </message>
    <message>
        <source>Übungstext</source>
        <translation>Figure text</translation>
    </message>
    <message>
        <source>Punkt-
Wert</source>
        <translation>Point 
value</translation>
    </message>
    <message>
        <source>Takt-
Punkte</source>
        <translation>Tact. 
points</translation>
    </message>
    <message>
        <source>Schwierigkeit</source>
        <translation>Difficulty</translation>
    </message>
    <message>
        <source>Ausführung
Zeichen</source>
        <translation>Execution 
marks</translation>
    </message>
    <message>
        <source>Ausführung</source>
        <translation>Execution</translation>
    </message>
    <message>
        <source>Skarol geprüft von:</source>
        <translation>Score sheet checked by:</translation>
    </message>
    <message>
        <source>Unterschrift</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Ansager:</source>
        <translation>Announcer:</translation>
    </message>
    <message>
        <source>Schreiber:</source>
        <translation>Scorer:</translation>
    </message>
    <message>
        <source>Chief:</source>
        <translation>Chief:</translation>
    </message>
    <message>
        <source>SCHWIERIGKEITS-PUNKTE:</source>
        <translation>DIFFICULTY POINTS:</translation>
    </message>
    <message>
        <source>+ Taktische Punkte:</source>
        <translation>+ Tactical points:</translation>
    </message>
    <message>
        <source>GESAMTPUNKTE:</source>
        <translation>TOTAL POINTS:</translation>
    </message>
    <message>
        <source>ERGEBNIS:</source>
        <translation>RESULT:</translation>
    </message>
    <message>
        <source>+ Ergebnis Jury 2</source>
        <translation>+ Result jury 2</translation>
    </message>
    <message>
        <source>+ Ergebnis Jury 3</source>
        <translation>+ Result jury 3</translation>
    </message>
    <message>
        <source>Jury 1 + 2 (+ 3)</source>
        <translation>Jury 1 + 2 (+ 3)</translation>
    </message>
    <message>
        <source>Abzug Ausführung:</source>
        <translation>Execution deduction:</translation>
    </message>
    <message>
        <source>Abzug Schwierigkeit:</source>
        <translation>Difficulty deduction:</translation>
    </message>
    <message>
        <source>ausgefahren:</source>
        <translation>performed:</translation>
    </message>
    <message>
        <source>Gesamtabzug:</source>
        <translation>Total deduction:</translation>
    </message>
    <message>
        <source>: 2 oder 3 =</source>
        <translation>: 2 or 3 =</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>aufgestellt:</source>
        <translation>submitted:</translation>
    </message>
    <message>
        <source>SK Name:</source>
        <translation>Sheet name:</translation>
    </message>
    <message>
        <source>Prüfsumme:</source>
        <translation>Checksum:</translation>
    </message>
</context>
<context>
    <name>SportlerEdit</name>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Sportler</source>
        <translation>Athlete</translation>
    </message>
    <message>
        <source>Kommissär</source>
        <translation>Commissaire</translation>
    </message>
    <message>
        <source>Verantwortlicher</source>
        <translation>Responsible person</translation>
    </message>
    <message>
        <source>Notfall</source>
        <translation>Emergency</translation>
    </message>
    <message>
        <source>Kontaktperson</source>
        <translation>Contact person</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Der Sportler MUSS einen Namen und Vornamen haben!</source>
        <translation>The athlete MUST have a last name and a first name!</translation>
    </message>
    <message>
        <source>Der Sportler MUSS einem Verein zugeordnet sein!</source>
        <translation>The athlete MUST belong to a club!</translation>
    </message>
    <message>
        <source>Der gewählte Verein wurde inzwischen gelöscht! Bitte wählen Sie einen anderen Verein.</source>
        <translation>The chosen club has been deleted in the meantime! Please choose another club.</translation>
    </message>
    <message>
        <source>Der Sportler hat keinen gültigen Jahrgang!</source>
        <translation>The athlete has no valid year of birth!</translation>
    </message>
    <message>
        <source>Der Sportler hat kein gültiges Geschlecht!</source>
        <translation>The athlete has no valid gender!</translation>
    </message>
    <message>
        <source>Der Sportler hat keine gültige Nation!</source>
        <translation>The athlete has no valid nation!</translation>
    </message>
    <message>
        <source>Der Sportler hat keine gültige UCI-ID!</source>
        <translation>The athlete has no valid UCI ID!</translation>
    </message>
    <message>
        <source>Verantwortliche benötigen eine gültige email!</source>
        <translation>Responsible persons need a valid email address!</translation>
    </message>
    <message>
        <source>Die Person MUSS eine Funktion (Sportler/Kommissär/Verantwortlicher) haben!</source>
        <translation>The person MUST have a role (athlete/commissaire/responsible person)!</translation>
    </message>
    <message>
        <source>Sind die Sportler identisch und können zusammengeführt werden ?</source>
        <translation>Are these the same athlete? If so, they can be merged.</translation>
    </message>
    <message>
        <source>Sportlerdaten NEU aus der Datenbank übernommen !</source>
        <translation>Athlete data reloaded from the database!</translation>
    </message>
</context>
<context>
    <name>SportlerListing</name>
    <message>
        <source>Personen</source>
        <translation>Persons</translation>
    </message>
    <message numerus="yes">
        <source>%n Personen</source>
        <translation>
            <numerusform>%n person</numerusform>
            <numerusform>%n people</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Standing</name>
    <message>
        <source>nichts</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>eine Datei</source>
        <translation>a file</translation>
    </message>
    <message>
        <source>ein Ordner</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>eine Verknüpfung</source>
        <translation>a link</translation>
    </message>
    <message>
        <source>eine benannte Pipe</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <source>ein Socket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>ein Gerät</source>
        <translation>a device</translation>
    </message>
</context>
<context>
    <name>StartgemeinschaftEdit</name>
    <message>
        <source>&lt;br&gt;Geben Sie hier die Disziplinen ein, in denen Startgemeinschaften&lt;br&gt;d.h. &lt;b&gt;Sportler aus mehreren Vereinen&lt;/b&gt; zugelassen sind.&lt;br&gt;&lt;br&gt;Beachten Sie hierbei bitte die &lt;b&gt;nationalen Regelungen&lt;b&gt;.&lt;br&gt;</source>
        <translation>&lt;br&gt;Enter the disciplines in which multi-club teams,&lt;br&gt;i.e. &lt;b&gt;athletes from several clubs&lt;/b&gt;, are allowed.&lt;br&gt;&lt;br&gt;Please observe the &lt;b&gt;national rules&lt;b&gt;.&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hinweise zu nationalen Regelungen:&lt;/b&gt;&lt;p&gt;Derzeit sind keine nationalen Einschränkungen bekannt.</source>
        <translation>&lt;b&gt;Notes on national rules:&lt;/b&gt;&lt;p&gt;No national restrictions are known at present.</translation>
    </message>
</context>
<context>
    <name>TeamEdit</name>
    <message>
        <source>Altersklasse:</source>
        <translation>Age class:</translation>
    </message>
    <message>
        <source>Startgemeinschaft.
 Dies erlaubt, Mannschaften mit Sportlern verschiedener Vereine.</source>
        <translation>Multi-club team.
 This allows teams with athletes from different clubs.</translation>
    </message>
    <message>
        <source>Ersatz:</source>
        <translation>Substitute:</translation>
    </message>
    <message>
        <source>Die Daten der Sportler wurden inzwischen geändert.&lt;br&gt;Bitte prüfen Sie die Sportler und die Altersklasse und speichern Sie erneut.</source>
        <translation>The athletes&apos; data have changed in the meantime.&lt;br&gt;Please check the athletes and the age class and save again.</translation>
    </message>
    <message>
        <source>Die Daten können nicht gespeichert werden, weil sie folgende Fehler enthalten: </source>
        <translation>The data cannot be saved because they contain the following errors: </translation>
    </message>
    <message>
        <source>Zu den Daten gibt es folgende Hinweise:</source>
        <translation>There are the following notes on the data:</translation>
    </message>
    <message>
        <source>Wollen Sie trotzdem speichern</source>
        <translation>Do you want to save anyway?</translation>
    </message>
    <message>
        <source>Sie haben die &lt;b&gt;Disziplin&lt;/b&gt; geändert.&lt;br&gt;Dieser Wert kann nicht verändert werden, weil dem Team bereits Skarol zugeordnet sind!&lt;br&gt;&lt;br&gt;Wollen sie die Daten als &lt;b&gt;neues Team&lt;/b&gt; speichern?</source>
        <translation>You have changed the &lt;b&gt;discipline&lt;/b&gt;.&lt;br&gt;This value cannot be changed because score sheets are already assigned to the team!&lt;br&gt;&lt;br&gt;Do you want to save the data as a &lt;b&gt;new team&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Sie haben die &lt;b&gt;Sportler&lt;/b&gt; geändert.&lt;br&gt;Diese Änderung wirkt erst auf neue  Skarol!&lt;br&gt;&lt;br&gt;Hinweis:&lt;br&gt;Ggf. müssen Sie eine neue Teammeldung abgeben.</source>
        <translation>You have changed the &lt;b&gt;athletes&lt;/b&gt;.&lt;br&gt;This change only affects new score sheets!&lt;br&gt;&lt;br&gt;Note:&lt;br&gt;You may have to hand in a new team registration.</translation>
    </message>
    <message>
        <source>Teamdaten aus der Datenbank aktualisiert!</source>
        <translation>Team data updated from the database!</translation>
    </message>
    <message>
        <source>Die Daten konnten nicht gespeichert werden!&lt;br&gt;&lt;br&gt;%1</source>
        <translation>The data could not be saved!&lt;br&gt;&lt;br&gt;%1</translation>
    </message>
</context>
<context>
    <name>TeamExport</name>
    <message>
        <source>Die Vorschau wird vorbereitet ...</source>
        <translation>Preparing the preview ...</translation>
    </message>
    <message>
        <source>&lt;html&gt;Bitte wählen Sie vorher die zu exportierenden Teams aus!</source>
        <translation>&lt;html&gt;Please select the teams to export first!</translation>
    </message>
    <message>
        <source>&lt;html&gt;Bitte wählen Sie noch die nötigen Informationen aus&lt;br&gt;und führen dann den Export durch.&lt;br&gt;</source>
        <translation>&lt;html&gt;Please choose the information still needed&lt;br&gt;and then run the export.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Landesverband:</source>
        <translation>Regional federation:</translation>
    </message>
    <message>
        <source>Der Bezirk ist bei Startgemeinschaften erforderlich</source>
        <translation>The district is required for multi-club teams</translation>
    </message>
    <message>
        <source>Bezirk:</source>
        <translation>District:</translation>
    </message>
    <message>
        <source>Wettkampfjahr:</source>
        <translation>Competition year:</translation>
    </message>
    <message>
        <source>Auswahl der Exportdatei</source>
        <translation>Choose the export file</translation>
    </message>
    <message>
        <source>keine Datei ausgewählt</source>
        <translation>no file chosen</translation>
    </message>
    <message>
        <source>kein Landesverband ausgewählt</source>
        <translation>no regional federation chosen</translation>
    </message>
    <message>
        <source>Bitte tragen Sie die Werte noch ein!</source>
        <translation>Please enter the values still missing!</translation>
    </message>
    <message>
        <source>Das &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldungsformat verlangt &lt;b&gt;Vor- und Nachname&lt;/b&gt; des &lt;b&gt;Ansprechpartners&lt;/b&gt;.&lt;br&gt;</source>
        <translation>The &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry format requires the &lt;b&gt;first and last name&lt;/b&gt; of the &lt;b&gt;contact person&lt;/b&gt;.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Das &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldungsformat verlangt die &lt;b&gt;email Adresse&lt;/b&gt; des &lt;b&gt;Ansprechpartners&lt;/b&gt;.&lt;br&gt;</source>
        <translation>The &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry format requires the &lt;b&gt;email address&lt;/b&gt; of the &lt;b&gt;contact person&lt;/b&gt;.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Das Team konnte nicht in der Datenbank gefunden werden!</source>
        <translation>The team could not be found in the database!</translation>
    </message>
    <message>
        <source>Für Startgemeinschaften ist der &lt;b&gt;Bezirk&lt;/b&gt; erforderlich!&lt;br&gt;&lt;br&gt;Bitte tragen Sie diesen noch ein.&lt;br&gt;</source>
        <translation>The &lt;b&gt;district&lt;/b&gt; is required for multi-club teams!&lt;br&gt;&lt;br&gt;Please enter it.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Dem Team &lt;b&gt;%1&lt;/b&gt; ist noch keine Altersklasse zugiewesen!&lt;br&gt;Bitte ergänzen Sie die Daten.</source>
        <translation>No age class has been assigned to the team &lt;b&gt;%1&lt;/b&gt; yet!&lt;br&gt;Please complete the data.</translation>
    </message>
    <message>
        <source>Die Datei kann nicht angelegt werden: </source>
        <translation>The file cannot be created: </translation>
    </message>
    <message>
        <source>Die Übersicht konnte nicht erstellt werden.</source>
        <translation>The summary could not be made.</translation>
    </message>
    <message>
        <source>Team %1 von %2 wird exportiert ...</source>
        <translation>Exporting team %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Teammeldung wird geschrieben ...</source>
        <translation>Writing the team registration ...</translation>
    </message>
    <message>
        <source>Der Teamexport wurde abgebrochen, es wurde keine Datei geschrieben.</source>
        <translation>The team export was cancelled; no file was written.</translation>
    </message>
    <message>
        <source>Die Vorschau wird vorbereitet: Team %1 von %2 ...</source>
        <translation>Preparing the preview: team %1 of %2 ...</translation>
    </message>
</context>
<context>
    <name>TeamListing</name>
    <message>
        <source>Teams</source>
        <translation>Teams</translation>
    </message>
    <message numerus="yes">
        <source>%n Teams</source>
        <translation>
            <numerusform>%n team</numerusform>
            <numerusform>%n teams</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Skarol</source>
        <translation>
            <numerusform>%n score sheet</numerusform>
            <numerusform>%n score sheets</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Teams</name>
    <message>
        <source>kein/falscher Jahrgang (Alter=%1)</source>
        <translation>no/wrong year of birth (age=%1)</translation>
    </message>
    <message>
        <source>no Reglement-Database</source>
        <translation>no rulebook database</translation>
    </message>
    <message>
        <source>Keine gemeinsame Altersklasse</source>
        <translation>No common age class</translation>
    </message>
    <message>
        <source>Ersatz</source>
        <translation>Substitute</translation>
    </message>
    <message>
        <source>nicht alle Kombinationen/Altersklassen mit Ersatzsportler möglich</source>
        <translation>not all combinations/age classes possible with the substitute</translation>
    </message>
    <message>
        <source>Stammsportler sind fehlerhaft</source>
        <translation>The regular athletes contain errors</translation>
    </message>
    <message>
        <source>Ersatzsportler sind fehlerhaft</source>
        <translation>The substitutes contain errors</translation>
    </message>
    <message>
        <source>mehrfach enthalten</source>
        <translation>included more than once</translation>
    </message>
    <message>
        <source>Das Team MUSS einen Namen haben</source>
        <translation>The team MUST have a name</translation>
    </message>
    <message>
        <source>Keine/ungültige Disziplin</source>
        <translation>No/invalid discipline</translation>
    </message>
    <message>
        <source>Das Team &lt;b&gt;%1&lt;/b&gt; hat %2 Sportler und %3 Ersatzsportler; gespeichert werden können höchstens %4 Sportler und %5 Ersatzsportler. Das Team wurde nicht gespeichert.</source>
        <translation>The team &lt;b&gt;%1&lt;/b&gt; has %2 athletes and %3 substitutes; at most %4 athletes and %5 substitutes can be saved. The team was not saved.</translation>
    </message>
    <message>
        <source>Sportler Nummer %1 nicht in der Datenbank!</source>
        <translation>Athlete number %1 is not in the database!</translation>
    </message>
</context>
<context>
    <name>TessroAppWindow</name>
    <message>
        <source>%1 (Reglement Kunstradsport) und %2 (Reglement Einradsport)&lt;br&gt;&lt;br&gt;</source>
        <translation>%1 (artistic cycling rulebook) and %2 (unicycling rulebook)&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Zum Jahreswechsel ist das &lt;b&gt;&lt;font color=#FF0000&gt;Reglement wahrscheinlich nicht mehr gültig!&lt;/font&gt;&lt;br&gt;&lt;br&gt;Bitte aktualisieren Sie Tessro!&lt;/b&gt;</source>
        <translation>At the turn of the year the &lt;b&gt;&lt;font color=#FF0000&gt;rulebook will probably no longer be valid!&lt;/font&gt;&lt;br&gt;&lt;br&gt;Please update Tessro!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;b&gt;Ab 2009&lt;/b&gt; sind die &lt;b&gt;UCI-Lizenzen&lt;/b&gt; zu verwenden.&lt;br&gt;&lt;br&gt;Wollen Sie jetzt alle Vereine und Sportler auf diese neue Regelung umstellen?</source>
        <translation>&lt;html&gt;&lt;b&gt;From 2009&lt;/b&gt; the &lt;b&gt;UCI licences&lt;/b&gt; must be used.&lt;br&gt;&lt;br&gt;Do you want to switch all clubs and athletes to this new rule now?</translation>
    </message>
    <message>
        <source>Nachfolgend werden die Eingabefenster aller Vereine geöffnet.&lt;br&gt;&lt;br&gt;Führen Sie folgende Eingaben aus:&lt;br&gt;&lt;b&gt;1)&lt;/b&gt; wählen Sie die Nationalität&lt;br&gt;&lt;b&gt;2)&lt;/b&gt; speichern Sie die Änderung ab&lt;br&gt;&lt;b&gt;3)&lt;/b&gt; lassen Sie die Nationalität aller Sportler ändern&lt;br&gt;&lt;b&gt;4)&lt;/b&gt; schließen Sie das Eingabefenster&lt;br&gt;</source>
        <translation>The input windows of all clubs will now be opened.&lt;br&gt;&lt;br&gt;Please do the following:&lt;br&gt;&lt;b&gt;1)&lt;/b&gt; choose the nationality&lt;br&gt;&lt;b&gt;2)&lt;/b&gt; save the change&lt;br&gt;&lt;b&gt;3)&lt;/b&gt; let the nationality of all athletes be changed&lt;br&gt;&lt;b&gt;4)&lt;/b&gt; close the input window&lt;br&gt;</translation>
    </message>
    <message>
        <source>Prüfen Sie bitte die Lizenzen auf Richtigkeit - speziell bei unvollständigem Geburtsdatum sind die errechneten Lizenzen falsch!&lt;br&gt;&lt;br&gt;&lt;b&gt;HINWEIS:&lt;/b&gt;&lt;br&gt;Für Sportler mit ausländischer Lizenz (abweichend von der Nationalität des Vereins) muß die Nationalität manuell korrigiert werden.&lt;br&gt;Für Sportler ohne offizielle UCI-Lizenz (&lt;b&gt;SchüKa&lt;/b&gt;) wählen Sie bitte &lt;b&gt;XXX&lt;/b&gt; als Nationalität.</source>
        <translation>Please check that the licences are correct - especially with an incomplete date of birth the calculated licences are wrong!&lt;br&gt;&lt;br&gt;&lt;b&gt;NOTE:&lt;/b&gt;&lt;br&gt;For athletes with a foreign licence (different from the nationality of the club) the nationality must be corrected by hand.&lt;br&gt;For athletes without an official UCI licence (&lt;b&gt;SchüKa&lt;/b&gt;) please choose &lt;b&gt;XXX&lt;/b&gt; as nationality.</translation>
    </message>
    <message>
        <source>Die Altersklasse &lt;b&gt;U13/U11&lt;/b&gt; sind für &lt;b&gt;Mannschaften&lt;/b&gt; z.Z. nur vom &lt;b&gt;Bayrischen Radsportverband&lt;/b&gt; freigegeben!&lt;br&gt;&lt;br&gt;In einer &lt;b&gt;4er&lt;/b&gt; Mannschaft:&lt;ul&gt;&lt;li&gt;U13 darf ein Sportler U15 starten&lt;/li&gt;    &lt;li&gt;U11 darf ein Sportler U13 starten&lt;/li&gt;&lt;/ul&gt;In einer &lt;b&gt;6er&lt;/b&gt; Mannschaft:&lt;ul&gt;&lt;li&gt;U13 dürfen zwei Sportler U15 starten&lt;/li&gt;    &lt;li&gt;U11 dürfen zwei Sportler U13 starten&lt;/li&gt;&lt;/ul&gt;&lt;br&gt;Nicht bei allen Wettkämpfen werden diese Altersklassen untertstützt!&lt;br&gt;&lt;b&gt;Wollen Sie die Alterklassen trotzdem verwenden?&lt;/b&gt;</source>
        <translation>The age classes &lt;b&gt;U13/U11&lt;/b&gt; for &lt;b&gt;teams&lt;/b&gt; are at present only approved by the &lt;b&gt;Bavarian Cycling Federation&lt;/b&gt;!&lt;br&gt;&lt;br&gt;In a &lt;b&gt;4-person&lt;/b&gt; team:&lt;ul&gt;&lt;li&gt;U13 may include one U15 athlete&lt;/li&gt;    &lt;li&gt;U11 may include one U13 athlete&lt;/li&gt;&lt;/ul&gt;In a &lt;b&gt;6-person&lt;/b&gt; team:&lt;ul&gt;&lt;li&gt;U13 may include two U15 athletes&lt;/li&gt;    &lt;li&gt;U11 may include two U13 athletes&lt;/li&gt;&lt;/ul&gt;&lt;br&gt;Not all competitions support these age classes!&lt;br&gt;&lt;b&gt;Do you want to use these age classes anyway?&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Das Reglement wurde auf die Version &lt;b&gt;%1&lt;/b&gt; aktualisiert.&lt;br&gt;&lt;b&gt;Bitte prüfen und korrigieren sie die betroffenen Skarol!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Nähere Informationen zu den Reglementänderungen finden Sie im Internet unter:&lt;br&gt;</source>
        <translation>The rulebook has been updated to version &lt;b&gt;%1&lt;/b&gt;.&lt;br&gt;&lt;b&gt;Please check and correct the score sheets concerned!&lt;/b&gt;&lt;br&gt;&lt;br&gt;You will find more about the changes to the rulebook on the internet at:&lt;br&gt;</translation>
    </message>
    <message>
        <source>Wollen Sie alle Skarol jetzt prüfen?</source>
        <translation>Do you want to check all score sheets now?</translation>
    </message>
    <message>
        <source>Die Prüfung aller Skarol ist abgeschlossen.&lt;br&gt;&lt;br&gt;Es wurden:&lt;br&gt;&amp;nbsp;&amp;nbsp; %1 Skarol geprüft.&lt;br&gt;&amp;nbsp;&amp;nbsp; %2 Skarol angepaßt.&lt;br&gt;&amp;nbsp;&amp;nbsp; %3 fehlerhafte Skarol zur Bearbeitung geöffnet.&lt;br&gt;</source>
        <translation>The check of all score sheets is finished.&lt;br&gt;&lt;br&gt;Results:&lt;br&gt;&amp;nbsp;&amp;nbsp; %1 score sheets checked.&lt;br&gt;&amp;nbsp;&amp;nbsp; %2 score sheets adjusted.&lt;br&gt;&amp;nbsp;&amp;nbsp; %3 faulty score sheets opened for editing.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die Prüfung aller Skarol ist abgeschlossen.&lt;br&gt;&lt;br&gt;Es wurden:&lt;br&gt;&amp;nbsp;&amp;nbsp; %1 Skarol geprüft.&lt;br&gt;&amp;nbsp;&amp;nbsp; %2 Skarol angepaßt.&lt;br&gt;&amp;nbsp;&amp;nbsp; %3 fehlerhafte Skarol gefunden, die ersten %4 davon zur Bearbeitung geöffnet.&lt;br&gt;</source>
        <translation>The check of all score sheets is finished.&lt;br&gt;&lt;br&gt;Results:&lt;br&gt;&amp;nbsp;&amp;nbsp; %1 score sheets checked.&lt;br&gt;&amp;nbsp;&amp;nbsp; %2 score sheets adjusted.&lt;br&gt;&amp;nbsp;&amp;nbsp; %3 faulty score sheets found, the first %4 of them opened for editing.&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Alle fehlerhaften Skarol sind in der Skarol-Liste markiert.&lt;br&gt;</source>
        <translation>&lt;br&gt;All faulty score sheets are ticked in the score-sheet list.&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Die ersten %1 fehlerhaften Skarol:</source>
        <translation>&lt;br&gt;The first %1 faulty score sheets:</translation>
    </message>
    <message>
        <source>&lt;br&gt;Die fehlerhaften Skarol:</source>
        <translation>&lt;br&gt;The faulty score sheets:</translation>
    </message>
    <message>
        <source>und %1 weitere.&lt;br&gt;</source>
        <translation>and %1 more.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Einen Skarol finden Sie in der Skarol-Liste, indem Sie seinen Namen in das Feld &lt;b&gt;Suchtext&lt;/b&gt; unter der Liste eingeben.&lt;br&gt;</source>
        <translation>To find a score sheet in the score-sheet list, type its name into the &lt;b&gt;Search text&lt;/b&gt; field below the list.&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;angepaßt wurden: &lt;ul&gt;&lt;li&gt; Altersklasse&lt;/li&gt;&lt;li&gt; aufgestellte Punkte&lt;/li&gt;&lt;/ul&gt;&lt;br&gt;</source>
        <translation>&lt;br&gt;Adjusted: &lt;ul&gt;&lt;li&gt; age class&lt;/li&gt;&lt;li&gt; submitted points&lt;/li&gt;&lt;/ul&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Die Prüfung wurde abgebrochen.&lt;/b&gt;</source>
        <translation>&lt;br&gt;&lt;b&gt;The check was cancelled.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;b&gt;Die angepaßten Skarol konnten nicht gespeichert werden:&lt;/b&gt; %1&lt;br&gt;Beheben Sie die Ursache und prüfen Sie alle Skarol erneut.</source>
        <translation>&lt;br&gt;&lt;b&gt;The adapted score sheets could not be saved:&lt;/b&gt; %1&lt;br&gt;Remove the cause and check all score sheets again.</translation>
    </message>
    <message>
        <source>Reglement Stand:&lt;b&gt;  %1 &lt;/b&gt;&lt;br&gt;SQLite Version:&lt;b&gt;  %2 &lt;/b&gt;&lt;br&gt;&lt;br&gt;Tessro2008 ist die konsequente Weiterentwicklung von Tessro für das Reglement 2008.</source>
        <translation>Rulebook of:&lt;b&gt;  %1 &lt;/b&gt;&lt;br&gt;SQLite version:&lt;b&gt;  %2 &lt;/b&gt;&lt;br&gt;&lt;br&gt;Tessro2008 is the successor to Tessro, brought up to date for the 2008 rulebook.</translation>
    </message>
    <message>
        <source>Sie verwenden gerade eine &lt;b&gt;alternative Datenbank&lt;/b&gt;.&lt;p&gt; Wollen Sie beim n?chsten Programmstart auf ihre Standard Daten wechseln?</source>
        <translation>You are using an &lt;b&gt;alternative database&lt;/b&gt; at the moment.&lt;p&gt; Do you want to switch back to your standard data the next time the program starts?</translation>
    </message>
    <message>
        <source>Wählen Sie ihren Stammverein aus:</source>
        <translation>Choose your home club:</translation>
    </message>
    <message>
        <source>Die Schritte des Programmstarts (z.B. der Hinweis auf ein neues Reglement) folgen beim nächsten Start.</source>
        <translation>The steps of the program start (such as the notice of a new rulebook) follow at the next start.</translation>
    </message>
    <message>
        <source>Alle Skarol werden gelesen ...</source>
        <translation>Reading all score sheets ...</translation>
    </message>
    <message>
        <source>Skarol %1 von %2 wird geprüft ...</source>
        <translation>Checking score sheet %1 of %2 ...</translation>
    </message>
    <message>
        <source>Die Listen werden gefüllt: %1 von %2 Einträgen ...</source>
        <translation>Filling the lists: %1 of %2 records ...</translation>
    </message>
    <message>
        <source>Verein %1 von %2</source>
        <translation>Club %1 of %2</translation>
    </message>
    <message>
        <source>Umstellung beenden</source>
        <translation>End the change-over</translation>
    </message>
    <message>
        <source>Die übrigen Vereine werden nicht geöffnet; die Umstellung wird beim nächsten Start wieder angeboten.</source>
        <translation>The remaining clubs are not opened; the change-over will be offered again at the next start.</translation>
    </message>
    <message>
        <source>Die Umstellung wurde nach %1 von %2 Vereinen beendet. Sie wird beim nächsten Start wieder angeboten.</source>
        <translation>The change-over was ended after %1 of %2 clubs. It will be offered again at the next start.</translation>
    </message>
</context>
<context>
    <name>UciLicence</name>
    <message>
        <source>Für den Sportler &lt;b&gt;%1&lt;/b&gt; ist nicht die &lt;b&gt;11-stellige UCI-ID&lt;/b&gt; als Lizenz hinterlegt!&lt;br&gt;&lt;br&gt;Bitte korrigieren Sie dies!</source>
        <translation>The athlete &lt;b&gt;%1&lt;/b&gt; does not have the &lt;b&gt;11-digit UCI ID&lt;/b&gt; stored as licence!&lt;br&gt;&lt;br&gt;Please correct this!</translation>
    </message>
    <message>
        <source>und %1 weitere</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>Für die Sportler %1 ist nicht die &lt;b&gt;11-stellige UCI-ID&lt;/b&gt; als Lizenz hinterlegt!&lt;br&gt;&lt;br&gt;Bitte korrigieren Sie dies!</source>
        <translation>The athletes %1 do not have the &lt;b&gt;11-digit UCI ID&lt;/b&gt; stored as licence!&lt;br&gt;&lt;br&gt;Please correct this!</translation>
    </message>
</context>
<context>
    <name>UrlOpener</name>
    <message>
        <source>Die Adresse &apos;&lt;b&gt;%1&lt;/b&gt;&apos; konnte nicht geöffnet werden: für sie ist auf diesem Computer kein Programm eingerichtet.&lt;br&gt;&lt;br&gt;Öffnen Sie sie bitte selbst.</source>
        <translation>The address &apos;&lt;b&gt;%1&lt;/b&gt;&apos; could not be opened: no program is set up for it on this computer.&lt;br&gt;&lt;br&gt;Please open it yourself.</translation>
    </message>
    <message>
        <source>Die Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; wurde keinem anderen Programm zum Öffnen übergeben: %2&lt;br&gt;&lt;br&gt;Kopieren Sie sie bitte in einen Ordner, der nur Ihnen gehört, und öffnen Sie sie von dort selbst.</source>
        <translation>The file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; was not handed to another program to open: %2&lt;br&gt;&lt;br&gt;Please copy it into a folder that belongs to you alone and open it from there yourself.</translation>
    </message>
</context>
<context>
    <name>VereinEdit</name>
    <message>
        <source>Die Nationalität der Sportler wurde nicht geändert:&lt;br&gt;%1</source>
        <translation>The nationality of the athletes was not changed:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Der Verein MUSS einen Namen haben!</source>
        <translation>The club MUST have a name!</translation>
    </message>
    <message>
        <source>Der Verein MUSS eine Nationalität  haben!</source>
        <translation>The club MUST have a nationality!</translation>
    </message>
    <message>
        <source>&lt;html&gt;Sie haben die Nationalität geändert.&lt;br&gt;&lt;br&gt;Soll auch bei allen Sportlern dieses Vereins die Nationalität geändert werden?</source>
        <translation>&lt;html&gt;You have changed the nationality.&lt;br&gt;&lt;br&gt;Do you want to change the nationality of all athletes of this club as well?</translation>
    </message>
    <message>
        <source>&lt;html&gt;Es werden jetzt die beiden Vereine zusammengeführt und:&lt;ul&gt;&lt;li&gt;die Sporler dem bestehenden Verein &apos;%1&apos; zugwiesen&lt;/li&gt;    &lt;li&gt;der aktuelle Verein gelöscht&lt;/li&gt;    &lt;li&gt;die Daten des Vereins &apos;%1&apos; übernommen&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;html&gt;The two clubs will now be merged:&lt;ul&gt;&lt;li&gt;the athletes are assigned to the existing club &apos;%1&apos;&lt;/li&gt;    &lt;li&gt;the current club is deleted&lt;/li&gt;    &lt;li&gt;the data of the club &apos;%1&apos; are kept&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>Die Vereine konnten nicht zusammengeführt werden:&lt;br&gt;%1</source>
        <translation>The clubs could not be merged:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Vereinsdaten NEU aus der Datenbank übernommen !</source>
        <translation>Club data reloaded from the database!</translation>
    </message>
    <message>
        <source>%1 Verein</source>
        <translation>%1 Club</translation>
    </message>
    <message>
        <source>Die gespeicherten Vereine werden verglichen ...</source>
        <translation>The stored clubs are compared ...</translation>
    </message>
    <message>
        <source>Das Speichern wurde abgebrochen: der Verein ist nicht gespeichert.</source>
        <translation>Saving was cancelled: the club is not saved.</translation>
    </message>
    <message>
        <source>Das Zusammenführen wurde abgebrochen: beide Vereine und ihre Sportler sind unverändert.</source>
        <translation>Merging was cancelled: both clubs and their athletes are unchanged.</translation>
    </message>
    <message>
        <source>Die Sportler werden dem Verein zugeordnet: %1 ...</source>
        <translation>The athletes are assigned to the club: %1 ...</translation>
    </message>
    <message>
        <source>Die Skarols werden dem Verein zugeordnet: %1 ...</source>
        <translation>The score sheets are assigned to the club: %1 ...</translation>
    </message>
    <message>
        <source>Das Ändern der Nationalität wurde abgebrochen: der Verein ist gespeichert, seine Sportler sind unverändert.</source>
        <translation>Changing the nationality was cancelled: the club is saved, its athletes are unchanged.</translation>
    </message>
    <message>
        <source>Die Nationalität der Sportler wird geändert: %1 ...</source>
        <translation>The nationality of the athletes is changed: %1 ...</translation>
    </message>
</context>
<context>
    <name>VereinListing</name>
    <message>
        <source>Vereine</source>
        <translation>Clubs</translation>
    </message>
    <message>
        <source>Vereinsname</source>
        <translation>Club name</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message numerus="yes">
        <source>%n Vereine</source>
        <translation>
            <numerusform>%n club</numerusform>
            <numerusform>%n clubs</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VereinView</name>
    <message>
        <source>Nummer:</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>nur dieser Verein</source>
        <translation>this club only</translation>
    </message>
</context>
<context>
    <name>WettkampfEdit</name>
    <message>
        <source>Wettbewerb</source>
        <translation>Competition</translation>
    </message>
    <message>
        <source>Sucht im &lt;b&gt;Internet&lt;/b&gt; nach &lt;b&gt;Ausschreibungen&lt;/b&gt; &lt;br&gt;für das angegebenen Datum</source>
        <translation>Searches the &lt;b&gt;internet&lt;/b&gt; for &lt;b&gt;competition announcements&lt;/b&gt; &lt;br&gt;for the date given</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Day:</translation>
    </message>
    <message>
        <source>Ort:</source>
        <translation>Place:</translation>
    </message>
    <message>
        <source>Veranstalter:</source>
        <translation>Organiser:</translation>
    </message>
    <message>
        <source>der &lt;b&gt;Ort&lt;/b&gt; wurde geändert&lt;br&gt;</source>
        <translation>the &lt;b&gt;place&lt;/b&gt; has been changed&lt;br&gt;</translation>
    </message>
    <message>
        <source>der &lt;b&gt;Veranstalter&lt;/b&gt; wurde geändert&lt;br&gt;</source>
        <translation>the &lt;b&gt;organiser&lt;/b&gt; has been changed&lt;br&gt;</translation>
    </message>
    <message>
        <source>das &lt;b&gt;Datum&lt;/b&gt; wurde geändert&lt;br&gt;</source>
        <translation>the &lt;b&gt;date&lt;/b&gt; has been changed&lt;br&gt;</translation>
    </message>
</context>
<context>
    <name>WholePdf</name>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden. Wählen Sie einen anderen Ordner oder Namen.</source>
        <translation>The file %1 cannot be written. Choose another folder or name.</translation>
    </message>
    <message>
        <source>Der Drucker %1 kann nicht angesprochen werden. Prüfen Sie, ob er eingeschaltet und eingerichtet ist, oder wählen Sie einen anderen Drucker.</source>
        <translation>The printer %1 cannot be reached. Check that it is switched on and set up, or choose another printer.</translation>
    </message>
    <message>
        <source>Die PDF-Datei %1 konnte nicht geschrieben werden:&lt;br&gt;&lt;br&gt;%2&lt;br&gt;&lt;br&gt;Eine schon vorhandene Datei dieses Namens ist unverändert.</source>
        <translation>The PDF file %1 could not be written:&lt;br&gt;&lt;br&gt;%2&lt;br&gt;&lt;br&gt;A file of that name that was already there is unchanged.</translation>
    </message>
    <message>
        <source>Es wurde nichts gedruckt.&lt;br&gt;&lt;br&gt;</source>
        <translation>Nothing was printed.&lt;br&gt;&lt;br&gt;</translation>
    </message>
</context>
<context>
    <name>XlsReader</name>
    <message>
        <source>Sie wurde nicht zu Ende gelesen: das Programm wird beendet. Importieren Sie sie beim nächsten Start erneut.</source>
        <translation>It was not read to its end: the program is ending. Import it again at the next start.</translation>
    </message>
    <message>
        <source>Sie ist beschädigt: Ihre Tabellen verweisen im Kreis oder über das Ende der Datei hinaus.</source>
        <translation>It is damaged: its tables refer round in a circle or beyond the end of the file.</translation>
    </message>
    <message>
        <source>Sie ist beschädigt: Ihr Inhaltsverzeichnis ergibt keinen Sinn.</source>
        <translation>It is damaged: its directory makes no sense.</translation>
    </message>
    <message>
        <source>Sie ist beschädigt: Die Datensätze ihrer Arbeitsmappe sind abgeschnitten oder verweisen ins Leere.</source>
        <translation>It is damaged: the records of its workbook are cut short or refer to nothing.</translation>
    </message>
    <message>
        <source>Sie ist mit einem Kennwort verschlüsselt.</source>
        <translation>It is encrypted with a password.</translation>
    </message>
    <message>
        <source>Sie ist größer als %1 MB; so groß ist keine Meldung.</source>
        <translation>It is larger than %1 MB; no entry is that large.</translation>
    </message>
    <message>
        <source>Sie wurde nicht zu Ende gelesen: das Lesen wurde abgebrochen.</source>
        <translation>It was not read to its end: the reading was cancelled.</translation>
    </message>
</context>
<context>
    <name>XlsxReader</name>
    <message>
        <source>Eine Zelle der Arbeitsmappe enthält mehr als %1 Zeichen; so viele fasst keine Zelle.</source>
        <translation>A cell of the workbook holds more than %1 characters; no cell holds that many.</translation>
    </message>
    <message>
        <source>Die Arbeitsmappe hat mehr als %1 Blätter oder Verweise zwischen ihren Teilen; so viele hat keine echte Arbeitsmappe.</source>
        <translation>The workbook has more than %1 sheets or references between its parts; no real workbook has that many.</translation>
    </message>
    <message>
        <source>ihr Zip-Container lässt sich nicht öffnen, etwa weil sie abgeschnitten ist</source>
        <translation>its zip container cannot be opened, because it is cut off, for instance</translation>
    </message>
    <message>
        <source>sie ist kein Zip-Container</source>
        <translation>it is no zip container</translation>
    </message>
    <message>
        <source>die Arbeitsmappe hat keine Blätter</source>
        <translation>the workbook has no sheets</translation>
    </message>
    <message>
        <source>der Teil %1 der Arbeitsmappe fehlt</source>
        <translation>the part %1 of the workbook is missing</translation>
    </message>
    <message>
        <source>der Teil %1 der Arbeitsmappe lässt sich nicht entpacken</source>
        <translation>the part %1 of the workbook cannot be unpacked</translation>
    </message>
    <message>
        <source>entpackt wäre die Arbeitsmappe größer als %1 MB</source>
        <translation>unpacked, the workbook would be larger than %1 MB</translation>
    </message>
    <message>
        <source>der Teil %1 der Arbeitsmappe: %2 (Zeile %3, Spalte %4)</source>
        <translation>the part %1 of the workbook: %2 (line %3, column %4)</translation>
    </message>
    <message>
        <source>die Arbeitsmappe enthält einen Text von mehr als %1 MB</source>
        <translation>the workbook holds a text of more than %1 MB</translation>
    </message>
    <message>
        <source>der Teil %1 der Arbeitsmappe: %2</source>
        <translation>the part %1 of the workbook: %2</translation>
    </message>
    <message>
        <source>der Zip-Container enthält keine Arbeitsmappe</source>
        <translation>the zip container holds no workbook</translation>
    </message>
    <message>
        <source>die Arbeitsmappe ist beschädigt: %1</source>
        <translation>the workbook is damaged: %1</translation>
    </message>
    <message>
        <source>ein Wert hat mehr als %1 Zeichen</source>
        <translation>a value has more than %1 characters</translation>
    </message>
    <message>
        <source>das Blatt hat keinen Teil in der Arbeitsmappe</source>
        <translation>the sheet has no part in the workbook</translation>
    </message>
    <message>
        <source>die Zeile %1 liegt außerhalb des Blattes</source>
        <translation>row %1 lies outside the sheet</translation>
    </message>
    <message>
        <source>der Zellbezug %1 liegt außerhalb des Blattes</source>
        <translation>the cell reference %1 lies outside the sheet</translation>
    </message>
    <message>
        <source>die Zeile %1 hat mehr als %2 Zellen</source>
        <translation>row %1 holds more than %2 cells</translation>
    </message>
    <message>
        <source>die Zelle %1 verweist auf den gemeinsamen Text %2, den es nicht gibt</source>
        <translation>the cell %1 names the shared string %2, which is not there</translation>
    </message>
</context>
<context>
    <name>XmlElementTree</name>
    <message>
        <source>Die Datei enthält einen Text von mehr als %1 MB; so lang ist kein Wert einer Meldung.</source>
        <translation>The file holds a text of more than %1 MB; no value of an entry is that long.</translation>
    </message>
    <message>
        <source>Die Datei enthält mehr als %1 Elemente, die gelesen werden; so viele hat keine Meldung.</source>
        <translation>The file holds more than %1 elements that are read; no entry file has that many.</translation>
    </message>
    <message>
        <source>Die Datei enthält mehr als %1 Skarols; so viele schreibt das Programm in keine Meldedatei.</source>
        <translation>The file holds more than %1 score sheets; the program writes that many into no entry file.</translation>
    </message>
    <message>
        <source>Die Datei enthält mehr Elemente, als %1 Skarols haben können (höchstens %2 je Skarol); so viele schreibt das Programm in keine Meldedatei.</source>
        <translation>The file holds more elements than %1 score sheets can have (at most %2 per score sheet); the program writes that many into no entry file.</translation>
    </message>
    <message>
        <source>Die Texte der Datei sind zusammen länger als %1 Zeichen; so viel Text schreibt das Programm in keine Meldedatei.</source>
        <translation>The texts of the file are longer than %1 characters together; the program writes that much text into no entry file.</translation>
    </message>
</context>
<context>
    <name>XmlEntryImport</name>
    <message>
        <source>Sie ist beschädigt oder keine Meldedatei (%1).</source>
        <translation>It is damaged or no entry file (%1).</translation>
    </message>
    <message>
        <source>Bitte wählen Sie beim Import den Dateityp, der zur Datei passt.</source>
        <translation>Please choose the file type that fits the file when you import it.</translation>
    </message>
    <message>
        <source>XML-Syntaxfehler %1 (Zeile %2, Spalte %3)</source>
        <translation>XML syntax error %1 (line %2, column %3)</translation>
    </message>
    <message>
        <source>Die Datei wird gelesen: %1 von %2 KB ...</source>
        <translation>Reading the file: %1 of %2 KB ...</translation>
    </message>
    <message>
        <source>Die Datei wird gelesen: %1 KB ...</source>
        <translation>Reading the file: %1 KB ...</translation>
    </message>
</context>
<context>
    <name>XmlExporter</name>
    <message>
        <source>Die Meldung wird länger als %1 MB Text, die das Programm höchstens wieder einliest. Bitte exportieren Sie die Skarols in mehreren Dateien.</source>
        <translation>The entry file would hold more than %1 MB of text, the most the program reads back. Please export the score sheets in several files.</translation>
    </message>
    <message>
        <source>Die Datei kann nicht angelegt werden: </source>
        <translation>The file cannot be created: </translation>
    </message>
    <message>
        <source>Die Meldung konnte nicht gepackt werden. Exportieren Sie sie bitte ungepackt.</source>
        <translation>The entry could not be compressed. Please export it uncompressed.</translation>
    </message>
    <message>
        <source>Ein Skarol oder die Wettkampfdaten der Meldung umfassen mehr als %1 MB Text; so lange Werte liest das Programm nicht wieder ein. Bitte kürzen Sie die Namen und Angaben.</source>
        <translation>A score sheet or the competition data of the entry hold more than %1 MB of text; the program does not read such long values back. Please shorten the names and details.</translation>
    </message>
</context>
<context>
    <name>XmlImport</name>
    <message>
        <source>Die Datei enthält nicht das erwartete Datenformat.&lt;br&gt;Wahrscheinlich handelt es sich um eine &lt;b&gt;BDR/Kuras XML&lt;/b&gt; Meldung.</source>
        <translation>The file does not hold the expected data format.&lt;br&gt;It is probably a &lt;b&gt;BDR/Kuras XML&lt;/b&gt; entry.</translation>
    </message>
    <message>
        <source>Das Skarol &lt;b&gt;%1&lt;/b&gt; nennt keinen Verein.</source>
        <translation>The score sheet &lt;b&gt;%1&lt;/b&gt; names no club.</translation>
    </message>
</context>
<context>
    <name>XmlTokenGuard</name>
    <message>
        <source>Das Lesen der Datei wurde abgebrochen: das Programm wird beendet. Importieren Sie die Datei beim nächsten Start erneut.</source>
        <translation>Reading the file was stopped: the program is ending. Import the file again at the next start.</translation>
    </message>
    <message>
        <source>Ein Element der Datei hat mehr als %1 Attribute; so viele hat keine echte Datei.</source>
        <translation>An element of the file has more than %1 attributes; no real file has that many.</translation>
    </message>
    <message>
        <source>Die Elemente der Datei sind mehr als %1 Ebenen tief verschachtelt; so tief ist keine echte Datei.</source>
        <translation>The elements of the file are nested more than %1 levels deep; no real file is that deep.</translation>
    </message>
    <message>
        <source>Die Datei erklärt eine Entity, die mehr als Text enthält; das tut keine echte Datei.</source>
        <translation>The file declares an entity that holds more than text; no real file does that.</translation>
    </message>
    <message>
        <source>Die Entities der Datei stehen zusammen für mehr als %1 Zeichen; so viel ersetzt keine echte Datei.</source>
        <translation>The entities of the file stand for more than %1 characters together; no real file replaces that much.</translation>
    </message>
    <message>
        <source>Das Lesen der Datei wurde abgebrochen.</source>
        <translation>The reading of the file was cancelled.</translation>
    </message>
</context>
<context>
    <name>XqzReader</name>
    <message>
        <source>Die komprimierte Datei enthält keinen Text.</source>
        <translation>The compressed file holds no text.</translation>
    </message>
    <message>
        <source>Die komprimierte Datei ist abgeschnitten.</source>
        <translation>The compressed file is cut off.</translation>
    </message>
    <message>
        <source>Die komprimierte Datei ist beschädigt.</source>
        <translation>The compressed file is damaged.</translation>
    </message>
    <message>
        <source>Die komprimierte Datei gibt %1 MB Text an, mehr als das Programm in eine Meldedatei schreibt und einliest (höchstens %2 MB).</source>
        <translation>The compressed file states %1 MB of text, more than the program writes into an entry file and reads (at most %2 MB).</translation>
    </message>
    <message>
        <source>Die komprimierte Datei ist leer.</source>
        <translation>The compressed file is empty.</translation>
    </message>
    <message>
        <source>Sie ist keine komprimierte Meldedatei (.xqz): ihr Inhalt ist nicht so gepackt, wie eine komprimierte Meldedatei gepackt ist.</source>
        <translation>It is no compressed entry file (.xqz): its content is not packed the way a compressed entry file is packed.</translation>
    </message>
</context>
<context>
    <name>mysave</name>
    <message>
        <source>Speichert den ausgewählten Wettkampf</source>
        <translation>Saves the selected competition</translation>
    </message>
    <message>
        <source>Löscht den ausgewählten Wettkampf</source>
        <translation>Deletes the selected competition</translation>
    </message>
</context>
<context>
    <name>singleInstance</name>
    <message>
        <source>Tessro findet keinen Ordner, der nur Ihnen gehört, für die Verbindung zu einem zweiten Start: %1&lt;br&gt;&lt;br&gt;Dateien, die Sie Tessro übergeben, während es läuft (etwa mit einem Doppelklick), kommen deshalb in dieser Sitzung nicht in diesem Fenster an. Öffnen Sie sie bitte über das Menü „Datei“.</source>
        <translation>Tessro finds no folder that belongs to you alone for the connection to a second start: %1&lt;br&gt;&lt;br&gt;Files you hand to Tessro while it runs (by a double click, for instance) therefore do not reach this window in this session. Please open them through the menu “File”.</translation>
    </message>
    <message>
        <source>Das Programm &lt;b&gt;%1&lt;/b&gt; scheint &lt;b&gt;schon einmal gestartet&lt;/b&gt; zu sein.&lt;br&gt;Wenn das Programm mehrfach gestartet wird, kann es zu &lt;b&gt;Datenverlusten&lt;/b&gt; kommen! &lt;br&gt;&lt;br&gt;Wollen Sie das Programm &lt;b&gt;trotzdem (noch einmal) starten&lt;/b&gt;?</source>
        <translation>The program &lt;b&gt;%1&lt;/b&gt; seems to be &lt;b&gt;running already&lt;/b&gt;.&lt;br&gt;Starting the program more than once can lead to &lt;b&gt;loss of data&lt;/b&gt;! &lt;br&gt;&lt;br&gt;Do you want to &lt;b&gt;start the program (again) anyway&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Programmstart</source>
        <translation>Program start</translation>
    </message>
    <message>
        <source>Das Programm &lt;b&gt;%1&lt;/b&gt; läuft bereits und arbeitet mit der Datenbank &apos;&lt;b&gt;%2&lt;/b&gt;&apos;.&lt;br&gt;Ein zweites Programm darf mit dieser Datenbank nicht arbeiten, sonst kann es zu &lt;b&gt;Datenverlusten&lt;/b&gt; kommen.&lt;br&gt;&lt;br&gt;Arbeiten Sie bitte im laufenden Programm weiter.</source>
        <translation>The program &lt;b&gt;%1&lt;/b&gt; is already running and working with the database &apos;&lt;b&gt;%2&lt;/b&gt;&apos;.&lt;br&gt;A second program must not work with this database, or &lt;b&gt;data may be lost&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Please carry on in the running program.</translation>
    </message>
    <message>
        <source>Die angegebenen Dateien wurden &lt;b&gt;nicht importiert&lt;/b&gt;; importieren Sie sie bitte dort.</source>
        <translation>The files given were &lt;b&gt;not imported&lt;/b&gt;; please import them there.</translation>
    </message>
</context>
</TS>
