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
    <name>QFileDialog</name>
    <message>
        <source>Are sure you want to delete &apos;%1&apos;?</source>
        <translation>Sind Sie sicher, dass Sie &apos;%1&apos; löschen möchten?</translation>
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
