<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ACSheetListing</name>
    <message numerus="yes">
        <source>%n Skarol</source>
        <translation>
            <numerusform>%n Skarol</numerusform>
            <numerusform>%n Skarol</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ApplicationWindow</name>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Namen Format</source>
        <translation>Namensformat</translation>
    </message>
    <message>
        <source>Dezimal Trennzeichen</source>
        <translation>Dezimaltrennzeichen</translation>
    </message>
    <message>
        <source>Tooltipps</source>
        <translation>Kurzhilfen</translation>
    </message>
</context>
<context>
    <name>DalvoBaseText</name>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>DE</source>
        <translation>DE</translation>
    </message>
</context>
<context>
    <name>DalvoDBListing</name>
    <message numerus="yes">
        <source>%n Zeilen</source>
        <translation>
            <numerusform>%n Zeile</numerusform>
            <numerusform>%n Zeilen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DateiDialog</name>
    <message>
        <source>interactive</source>
        <translation>interaktiv</translation>
    </message>
</context>
<context>
    <name>HttpUpdateChecker</name>
    <message>
        <source>Die Prüfung auf Aktualisierungen ist mehrfach fehlgeschlagen.&lt;br&gt;&lt;br&gt;Informationen zu aktuellen updates finden Sie unter:&lt;br&gt;%1</source>
        <translation>Die Prüfung auf Aktualisierungen ist mehrfach fehlgeschlagen.&lt;br&gt;&lt;br&gt;Informationen zu neuen Versionen finden Sie unter:&lt;br&gt;%1</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Are sure you want to delete &apos;%1&apos;?</source>
        <translation>Sind Sie sicher, dass Sie &apos;%1&apos; löschen möchten?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>ReglementBrowser</name>
    <message>
        <source>&lt;html&gt;Das Programm zur Darstellung wird gestart.&lt;br&gt;&lt;br&gt;Es kann einen Moment daueren.&lt;br&gt;&lt;br&gt;Prüfen Sie bitte ob das Programm bereits &lt;b&gt;geöffnet aber minimiert&lt;/b&gt; ist, &lt;br&gt;dann wird es u.U. &lt;b&gt;nicht angezeigt&lt;/b&gt;!</source>
        <translation>&lt;html&gt;Das Programm zur Darstellung wird gestartet.&lt;br&gt;&lt;br&gt;Es kann einen Moment dauern.&lt;br&gt;&lt;br&gt;Prüfen Sie bitte ob das Programm bereits &lt;b&gt;geöffnet aber minimiert&lt;/b&gt; ist, &lt;br&gt;dann wird es u.U. &lt;b&gt;nicht angezeigt&lt;/b&gt;!</translation>
    </message>
    <message>
        <source>Das Reglement wird jetzt von der offiziellen Homepage geladen und im Browser geöffnet.&lt;br&gt;&lt;br&gt;Wenn Sie das Dokument unter:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;speichern, steht es ihnen später auch 'offline' zur Verfügung.</source>
        <translation>Das Reglement wird jetzt von der offiziellen Homepage geladen und im Browser geöffnet.&lt;br&gt;&lt;br&gt;Wenn Sie das Dokument unter:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;speichern, steht es Ihnen später auch 'offline' zur Verfügung.</translation>
    </message>
</context>
<context>
    <name>SportlerListing</name>
    <message numerus="yes">
        <source>%n Personen</source>
        <translation>
            <numerusform>%n Person</numerusform>
            <numerusform>%n Personen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TeamListing</name>
    <message numerus="yes">
        <source>%n Teams</source>
        <translation>
            <numerusform>%n Team</numerusform>
            <numerusform>%n Teams</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Skarol</source>
        <translation>
            <numerusform>%n Skarol</numerusform>
            <numerusform>%n Skarol</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VereinListing</name>
    <message numerus="yes">
        <source>%n Vereine</source>
        <translation>
            <numerusform>%n Verein</numerusform>
            <numerusform>%n Vereine</numerusform>
        </translation>
    </message>
</context>
</TS>
