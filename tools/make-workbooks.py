#!/usr/bin/python3
"""Writes the spreadsheet fixtures of the exchange tests into a folder.

Usage: make-workbooks.py <folder> [bomb] [limits] [stored] [strings] [cells] [entries]

Workbooks come from openpyxl (.xlsx) and xlwt (.xls); what openpyxl cannot
write (rich text, inline strings, cached formula values, errors, the 1904
date system) goes into a small workbook written as raw XML. "bomb" also
writes a workbook whose sheet inflates beyond 100 MB (bomb.xlsx), and one
whose sheet holds 101 MB of blanks between two elements (blanks.xlsx), and
workbooks holding one token of 90 MB of markup: a comment in the sheet
(comment.xlsx) and in the workbook part (comment-workbook.xlsx), a CDATA
section in the shared strings (cdata-strings.xlsx), and small workbooks each
beyond one more limit of what a real workbook holds: a cell of 2,000
attributes (attributes.xlsx), a sheet nested 300 deep (deep.xlsx), a shared
string of two runs of 20,000 characters (runs.xlsx), an entity standing for
an element in the workbook part (entity.xlsx), 10,001 sheets (sheets.xlsx)
and 10,001 relationships of the workbook part (relations.xlsx); "limits"
writes these small
ones alone. "strings" also writes
many-strings.xlsx, a small workbook of 18 million empty shared strings
(90 MB unpacked, below the limit) whose one cell names the last. "entries"
also writes CAHK workbooks of many entry sheets, written as raw XML:
styled-entries.xlsx (60 entries, each sheet with 1,200 template rows of 26
styled empty cells, 38 MB unpacked), commented-entries.xlsx (12 entries,
each sheet with a comment of 3 MB) and listed-sheets.xlsx (one empty sheet
listed 5,000 times, and a "figure" sheet), figure-only.xlsx (a "Figure"
sheet and no entry sheet), and workbooks of which one
part cannot be read: broken-sheet.xlsx (a sheet's XML breaks off after its
first row), missing-sheet.xlsx and missing-strings.xlsx (a part named by
the workbook is not there), unknown-string.xlsx (a cell names a shared
string that is not there), bad-checksum.xlsx (a sheet stored whose bytes
do not match their checksum), wide-row.xlsx (a row of 16,385 cells without
reference, the last a number) and cut-off.xlsx (the first half of
cahk-import.xlsx). "long" also writes long-import.xlsx and long-import.xls,
the entries of cahk-import with 24,000 numbers beside them (some hundred
kilobytes to read). "stored" also writes
each .xlsx again with its parts stored uncompressed, into <folder>/stored
(seeds for fuzzing: a changed byte there changes the XML, not the packing).
"""
import glob
import datetime
import os
import sys
import zipfile

import openpyxl
import xlwt

FIGURES = ["1020a", "1021a"]


def types_xlsx(path):
    wb = openpyxl.Workbook()
    data = wb.active
    data.title = "Data"
    data["A1"] = 42.5
    data["B1"] = "Hallo"
    data["C1"] = datetime.date(1995, 10, 28)
    data["C1"].number_format = "DD.MM.YYYY"
    data["D1"] = datetime.datetime(2020, 1, 1, 18, 0)
    data["E1"] = True
    data["F1"] = 1995
    data["B3"] = "B3"
    wb.create_sheet("Figure")["A1"] = "in Figure"
    wb.create_sheet("Zweites Blatt")["A1"] = "zwei"
    wb.save(path)


def types_xls(path):
    wb = xlwt.Workbook(encoding="utf-8")
    data = wb.add_sheet("Data")
    data.write(0, 0, 42.5)
    data.write(0, 1, "Hallo äöü")
    date_style = xlwt.easyxf(num_format_str="DD.MM.YYYY")
    data.write(0, 2, datetime.date(1995, 10, 28), date_style)
    data.write(0, 3, datetime.datetime(2020, 1, 1, 18, 0), xlwt.easyxf(num_format_str="DD.MM.YYYY hh:mm"))
    data.write(0, 5, 1995)
    data.write(2, 1, "B3")
    wb.add_sheet("Figure").write(0, 0, "in Figure")
    wb.add_sheet("Zweites Blatt").write(0, 0, "zwei")
    wb.save(path)


def texts_xls(path):
    """Texts that a C string cannot hold whole: a NUL inside, a control
    character, and one text long enough to go on in a second record."""
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Texts")
    ws.write(0, 0, "Tsuen\x00Wan Wheels")
    ws.write(1, 0, "\u20ac" * 6000 + "Ende")
    ws.write(2, 0, "Zeile\x01eins\tzwei")
    ws.write(3, 0, "nach dem langen Text")
    wb.save(path)


RAW_PARTS = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/main.xml"/>
</Relationships>""",
    "book/_rels/main.xml.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rA" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/second.xml"/>
<Relationship Id="rB" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/book/sheets/first.xml"/>
<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>""",
    "book/main.xml": """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="1"/>
<bookViews><workbookView activeTab="1"/></bookViews>
<sheets><sheet name="Erstes" sheetId="1" rel:id="rB"/><sheet name="Zweites" sheetId="2" rel:id="rA"/></sheets>
</workbook>""",
    "book/strings.xml": """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>plain</t></si>
<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space="preserve">text</t></r><rPh><t>yomi</t></rPh></si>
</sst>""",
    "book/styles.xml": """<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts><numFmt numFmtId="164" formatCode="dd\\.mm\\.yyyy"/><numFmt numFmtId="165" formatCode="&quot;Day&quot; 0"/></numFmts>
<cellStyleXfs><xf numFmtId="14"/></cellStyleXfs>
<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/><xf numFmtId="21"/></cellXfs>
</styleSheet>""",
    "book/sheets/first.xml": """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>inline</t></is></c>
<c r="D1" t="b"><v>1</v></c><c r="E1" t="e"><v>#DIV/0!</v></c><c r="F1"><f>1+2</f><v>3</v></c>
<c r="G1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c></row>
<row r="2"><c r="A2" s="1"><v>0</v></c><c r="B2" s="2"><v>7</v></c><c r="C2" s="3"><v>43465</v></c>
<c r="D2" s="4"><v>0.75</v></c><c r="E2" s="1"/></row>
<row><c><v>5</v></c><c><v>6</v></c></row>
</sheetData></worksheet>""",
    "book/sheets/second.xml": """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="5"><c r="B5"><v>2</v></c><c r="A5"><v>1</v></c><c r="B5"><v>3</v></c></row>
<row r="3"><c r="C3"><v>33</v></c></row></sheetData></worksheet>""",
}


def special_xlsx(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in RAW_PARTS.items():
            z.writestr(name, text)


def bomb_xlsx(path, block=b"<x a='" + b"a" * 1000 + b"'/>", count=106 * 1000):
    """A sheet that inflates beyond 100 MB (of markup, by default)."""
    parts = dict(RAW_PARTS)
    head = parts["book/sheets/second.xml"].split("<sheetData>")[0] + "<sheetData>"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            if name != "book/sheets/second.xml":
                z.writestr(name, text)
        with z.open("book/sheets/second.xml", "w", force_zip64=True) as f:
            f.write(head.encode())
            for _ in range(count):
                f.write(block)
            f.write(b"</sheetData></worksheet>")


def token_xlsx(path, part, before, opening, closing, megabytes=90):
    """A workbook whose part holds, right before the text before, one token of
    megabytes of markup between opening and closing."""
    parts = dict(RAW_PARTS)
    head, tail = parts[part].rsplit(before, 1)
    block = b"<x>a</x>" * (1 << 17)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            if name != part:
                z.writestr(name, text)
        with z.open(part, "w", force_zip64=True) as f:
            f.write(head.encode() + opening)
            for _ in range(megabytes):
                f.write(block)
            f.write(closing + (before + tail).encode())


def changed_xlsx(path, part, old, new):
    """The raw workbook with old replaced by new in one part."""
    parts = dict(RAW_PARTS)
    parts[part] = parts[part].replace(old, new, 1)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def limits_xlsx(folder):
    sheet = "book/sheets/second.xml"
    changed_xlsx(os.path.join(folder, "attributes.xlsx"), sheet, '<c r="C3">',
                 '<c r="C3"%s>' % "".join(' a%d=""' % i for i in range(2000)))
    changed_xlsx(os.path.join(folder, "deep.xlsx"), sheet, "<sheetData>", "<sheetData>" + "<x>" * 300 + "</x>" * 300)
    changed_xlsx(os.path.join(folder, "runs.xlsx"), "book/strings.xml", "</sst>",
                 "<si><r><t>%s</t></r><r><t>%s</t></r></si></sst>" % ("a" * 20000, "b" * 20000))
    changed_xlsx(os.path.join(folder, "entity.xlsx"), "book/main.xml", "<workbook ",
                 "<!DOCTYPE workbook [<!ENTITY e '<x/>'>]><workbook ")
    changed_xlsx(os.path.join(folder, "sheets.xlsx"), "book/main.xml", "<sheets>",
                 "<sheets>" + '<sheet name="Blatt" sheetId="1" rel:id="rB"/>' * 10001)
    changed_xlsx(os.path.join(folder, "relations.xlsx"), "book/_rels/main.xml.rels", "</Relationships>",
                 "".join('<Relationship Id="r%d" Type="t" Target="t"/>' % i for i in range(10001))
                 + "</Relationships>")


def long_format_xlsx(path, characters=30000, styles=5000):
    """A custom date format of a long text, named by many styles."""
    code = "&quot;%s&quot; dd\\.mm\\.yyyy" % ("x" * characters)
    parts = dict(RAW_PARTS)
    styles_part = parts["book/styles.xml"].replace('formatCode="dd\\.mm\\.yyyy"', 'formatCode="%s"' % code, 1)
    parts["book/styles.xml"] = styles_part.replace("</cellXfs>", '<xf numFmtId="164"/>' * styles + "</cellXfs>", 1)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def many_strings_xlsx(path, count=18 * 1000 * 1000):
    parts = dict(RAW_PARTS)
    parts["book/sheets/second.xml"] = parts["book/sheets/second.xml"].replace(
        '<c r="C3"><v>33</v></c>', '<c r="C3" t="s"><v>%d</v></c>' % (count - 1))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            if name != "book/strings.xml":
                z.writestr(name, text)
        with z.open("book/strings.xml", "w", force_zip64=True) as f:
            f.write(('<?xml version="1.0" encoding="UTF-8"?>\n<sst xmlns="http://schemas.openxmlformats.org/'
                     'spreadsheetml/2006/main" uniqueCount="%d">' % count).encode())
            block = b"<si/>" * 100000
            for _ in range(count // 100000 - 1):
                f.write(block)
            f.write(b"<si/>" * 99999 + b"<si><t>last</t></si></sst>")


SHEET_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/'
              'spreadsheetml/2006/main"><sheetData>')


def column_name(column):
    name = ""
    column += 1
    while column:
        column, rest = divmod(column - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def raw_cell(row, column, value):
    ref = "%s%d" % (column_name(column), row + 1)
    if value is None:
        return '<c r="%s" s="0"/>' % ref
    if isinstance(value, (int, float)):
        return '<c r="%s"><v>%s</v></c>' % (ref, value)
    text = value.replace("&", "&amp;").replace("<", "&lt;")
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


def raw_sheet(cells, template_rows=0, columns=26, tail=""):
    """A sheet of the cells {(row, column): value}, zero-based; with
    template_rows, every cell of those rows up to columns that holds no value
    is written as a styled empty cell, as a template leaves them."""
    rows = max([r for r, _ in cells] + [template_rows - 1]) + 1
    out = [SHEET_HEAD]
    for row in range(rows):
        if row < template_rows:
            used = range(max([columns] + [c + 1 for r, c in cells if r == row]))
        else:
            used = sorted(c for r, c in cells if r == row)
        if not used:
            continue
        out.append('<row r="%d">' % (row + 1))
        out.extend(raw_cell(row, c, cells.get((row, c))) for c in used)
        out.append("</row>")
    out.append("</sheetData>" + tail + "</worksheet>")
    return "".join(out)


def raw_workbook(path, sheets, listed=None):
    """A workbook of the sheets [(title, xml)]; listed names, in order, the
    index of the sheet each <sheet> element points to (default: each once)."""
    listed = list(range(len(sheets))) if listed is None else listed
    rels = "".join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (i + 1, i + 1)
                   for i in range(len(sheets)))
    entries = "".join('<sheet name="%s%s" sheetId="%d" r:id="rId%d"/>'
                      % (sheets[i][0], "" if listed.count(i) == 1 else " %d" % n, n + 1, i + 1)
                      for n, i in enumerate(listed))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", RAW_PARTS["[Content_Types].xml"])
        z.writestr("_rels/.rels", RAW_PARTS["_rels/.rels"].replace("book/main.xml", "xl/workbook.xml"))
        z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns='
                   '"http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % rels)
        z.writestr("xl/workbook.xml", '<?xml version="1.0" encoding="UTF-8"?>\n<workbook xmlns="http://schemas.'
                   'openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/'
                   'officeDocument/2006/relationships"><sheets>%s</sheets></workbook>' % entries)
        for i, (_, xml) in enumerate(sheets):
            z.writestr("xl/worksheets/sheet%d.xml" % (i + 1), xml)


def entry_cells(number):
    """The cells of the number-th single woman, old layout; the first one
    holds the rule year 2020 in A1."""
    cells = {(2, 6): "12.50", (3, 5): "Club %02d" % number, (3, 6): "HKG",
             (7, 5): "Elite Women Single", (2, 2): "Rider%02d Chan" % number, (2, 4): 1995, (10, 0): "Seq."}
    for i in range(30):
        cells[(13 + i, 0)] = i + 1
    cells[(13, 1)] = "1020a"
    cells[(14, 1)] = "1021a"
    if number == 1:
        cells[(0, 0)] = 2020
    return cells


def many_entries(folder):
    styled = [("Entry %02d" % n, raw_sheet(entry_cells(n), template_rows=1200)) for n in range(1, 61)]
    raw_workbook(os.path.join(folder, "styled-entries.xlsx"), styled + [("figure", raw_sheet({(0, 0): "figures"}))])
    comment = "<!--" + "x" * (3 << 20) + "-->"
    commented = [("Entry %02d" % n, raw_sheet(entry_cells(n), tail=comment)) for n in range(1, 13)]
    raw_workbook(os.path.join(folder, "commented-entries.xlsx"),
                 commented + [("figure", raw_sheet({(0, 0): "figures"}))])
    raw_workbook(os.path.join(folder, "listed-sheets.xlsx"), [("Leer", raw_sheet({})), ("figure", raw_sheet({}))],
                 listed=[0] * 5000 + [1])
    raw_workbook(os.path.join(folder, "figure-only.xlsx"), [("Figure", raw_sheet({(0, 0): "figure list"}))])


def unreadable_parts(folder):
    def write(name, parts, stored=None):
        with zipfile.ZipFile(os.path.join(folder, name), "w", zipfile.ZIP_DEFLATED) as z:
            for part, text in parts.items():
                z.writestr(part, text, zipfile.ZIP_STORED if part == stored else zipfile.ZIP_DEFLATED)

    second = "book/sheets/second.xml"
    broken = dict(RAW_PARTS)
    broken[second] = broken[second].replace("</row>", "</row><row", 1).replace("<row r=", "<row r=", 1)
    write("broken-sheet.xlsx", broken)
    missing = dict(RAW_PARTS)
    del missing[second]
    write("missing-sheet.xlsx", missing)
    missing = dict(RAW_PARTS)
    del missing["book/strings.xml"]
    write("missing-strings.xlsx", missing)
    unknown = dict(RAW_PARTS)
    unknown[second] = unknown[second].replace('<c r="C3"><v>33</v></c>', '<c r="C3" t="s"><v>99</v></c>')
    write("unknown-string.xlsx", unknown)
    wide = dict(RAW_PARTS)
    wide[second] = (SHEET_HEAD + '<row r="1"><c r="A1" t="inlineStr"><is><t>A1</t></is></c></row><row r="2">'
                    + "<c/>" * 16384 + "<c><v>7</v></c></row></sheetData></worksheet>")
    write("wide-row.xlsx", wide)
    path = os.path.join(folder, "bad-checksum.xlsx")
    write("bad-checksum.xlsx", RAW_PARTS, stored=second)
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = data.find(b"<v>33</v>")
    data[at + 4] = ord("4")
    with open(path, "wb") as f:
        f.write(data)
    with open(os.path.join(folder, "cahk-import.xlsx"), "rb") as f:
        whole = f.read()
    with open(os.path.join(folder, "cut-off.xlsx"), "wb") as f:
        f.write(whole[:len(whole) // 2])


def cahk_entry_new(ws, marker, club, category, points, athletes, figures):
    if marker is not None:
        ws["A1"] = marker
    ws["G2"] = category
    ws["G3"] = points
    ws["G4"] = "HKG"
    ws["G5"] = club
    ws["G6"] = "Hong Kong Open"
    ws["G7"] = datetime.date(2021, 5, 8)
    ws["G8"] = "CAHK"
    for i, (licence, name, birth) in enumerate(athletes):
        ws.cell(row=3 + i, column=1, value=licence)
        ws.cell(row=3 + i, column=3, value=name)
        cell = ws.cell(row=3 + i, column=5, value=birth)
        if isinstance(birth, datetime.date):
            cell.number_format = "DD.MM.YYYY"
    ws["A11"] = "Seq."
    for i in range(30):
        ws.cell(row=14 + i, column=1, value=i + 1)
        if i < len(figures):
            ws.cell(row=14 + i, column=2, value=figures[i])


def cahk_single_men(wb):
    """The workbook's first sheet: the entry of a single man of Kowloon Riders."""
    first = wb.active
    first.title = "Single Men"
    cahk_entry_new(first, "2020b", "Kowloon Riders", "Elite Men Single", "12,50",
                   [("HKG 1995 0101", "Chan Tai Man", 1995)], FIGURES)


def cahk_new(path):
    """Two entries of one club and a sheet without club."""
    wb = openpyxl.Workbook()
    cahk_single_men(wb)
    second = wb.create_sheet("Single Women")
    cahk_entry_new(second, None, "Kowloon Riders", "Elite Women Single", "8.00",
                   [("", "Ho Mei", 1998)], FIGURES)
    wb.create_sheet("Notes")["A1"] = "no club here"
    wb.create_sheet("Figure")["A1"] = "figure list"
    wb.save(path)


def cahk_markup(path):
    """One entry sheet and a sheet without club whose name looks like markup."""
    wb = openpyxl.Workbook()
    cahk_single_men(wb)
    wb.create_sheet("<img src=picture.png>")["A1"] = "no club here"
    wb.create_sheet("Figure")["A1"] = "figure list"
    wb.save(path)


def cahk_names(path):
    """One entry sheet whose athlete rows show the name and birth rules."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Names"
    cahk_entry_new(ws, "2021", "Kowloon Riders", "Elite Men Single", "", [
        ("", "Chan Tai Man", 1995), ("", "陳大文", 1930), ("", "Wong Siu Ming 黃小明", 35000),
        ("", "Lee Ka", datetime.date(1996, 3, 4)), ("", "X", 2000), ("", "Below Gap", 1997)], FIGURES)
    wb.create_sheet("figure")
    wb.save(path)


def cahk_markers(folder):
    for tag, marker in (("2020B", "2020B"), ("2021", 2021), ("2020", "2020"), ("empty", None)):
        wb = openpyxl.Workbook()
        cahk_entry_new(wb.active, marker, "Club", "Elite Men", "", [], FIGURES)
        wb.create_sheet("figure")
        wb.save(os.path.join(folder, "cahk-marker-%s.xlsx" % tag))
    wb = openpyxl.Workbook()
    cahk_entry_new(wb.active, "2021", "Club", "Elite Men", "", [], FIGURES)
    wb.create_sheet("Figures")
    wb.save(os.path.join(folder, "cahk-no-figure.xlsx"))


def cahk_old(path):
    """Old layout, as .xls: club, federation and category found by their labels."""
    cahk_old_book().save(path)


def cahk_old_book():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Entry")
    ws.write(0, 0, "2019")
    ws.write(2, 6, "10.00")
    ws.write(7, 6, "Men")  # shorter than 8 characters: the label search decides
    ws.write(8, 5, "Federation:")
    ws.write(8, 6, "HKG")
    ws.write(9, 5, "Discipline")
    ws.write(9, 7, "Junior Boys Single")
    ws.write(10, 5, "Club")
    ws.write(10, 7, "Tsuen Wan Wheels")
    ws.write(2, 0, "")
    ws.write(2, 2, "Cheung Wing Kit")
    ws.write(2, 4, 2005)
    ws.write(11, 0, "Seq.")
    for i in range(30):
        ws.write(14 + i, 0, 30 - i)
        if i < 2:
            ws.write(14 + i, 1, FIGURES[1 - i])
    wb.add_sheet("figure").write(0, 0, "figure list")
    return wb


def cahk_nul(path):
    """Old layout, as .xls: a club and an athlete whose names hold a NUL."""
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Entry")
    ws.write(0, 0, "2019")
    ws.write(3, 5, "Tsuen\x00Wan Wheels")
    ws.write(3, 6, "HKG")
    ws.write(7, 5, "Junior Boys Single")
    ws.write(2, 2, "Chan\x00 Tai Man")
    ws.write(2, 4, 2005)
    ws.write(11, 0, "Seq.")
    for i in range(30):
        ws.write(14 + i, 0, i + 1)
    wb.add_sheet("figure").write(0, 0, "figure list")
    wb.save(path)


# Entries that pass the score-sheet checks of the test rulebook (test figures
# 1020a-1049a two-wheel, 2020a-2049a and 2270a-2299a), one club on three
# sheets: two singles and a pair, three athletes of whom one starts twice.
IMPORT_ENTRIES = [
    ("Men", "Elite Men Single", "12.50", [("100 1234 5678", "Chan Tai Man", 1995)],
     ["%da" % n for n in range(1020, 1028)]),
    ("Women", "Elite Women Single", "8.00", [("10087654321", "Ho Mei", datetime.date(1998, 4, 2))],
     ["%da" % n for n in range(1030, 1038)]),
    ("Pair", "Elite Men Pair", "", [("100 1234 5678", "Chan Tai Man", 1995), ("10011112222", "Lee Ka Wai", 1996)],
     ["%da" % n for n in range(2020, 2024)] + ["%da" % n for n in range(2270, 2278)]),
]


def save_cells(path, sheets):
    """Writes sheets given as (title, {(row, column): value}), zero-based, as
    .xlsx or, by the path's suffix, as .xls; dates show as DD.MM.YYYY."""
    if path.endswith(".xls"):
        book = xlwt.Workbook(encoding="utf-8")
        date_style = xlwt.easyxf(num_format_str="DD.MM.YYYY")
        for title, cells in sheets:
            ws = book.add_sheet(title)
            for (row, column), value in cells.items():
                if isinstance(value, datetime.date):
                    ws.write(row, column, value, date_style)
                else:
                    ws.write(row, column, value)
        book.save(path)
        return
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for title, cells in sheets:
        ws = wb.create_sheet(title)
        for (row, column), value in cells.items():
            cell = ws.cell(row=row + 1, column=column + 1, value=value)
            if isinstance(value, datetime.date):
                cell.number_format = "DD.MM.YYYY"
    wb.save(path)


def cahk_import(folder, base="cahk-import", filler=0):
    """The same entries as .xlsx and as .xls, new layout, rule year 2021; with
    filler, each entry sheet also holds that many rows of ten numbers beside
    and below its entry, which the import passes over."""
    sheets = []
    for title, category, points, athletes, figures in IMPORT_ENTRIES:
        cells = {(0, 0): "2021", (1, 6): category, (2, 6): points, (3, 6): "HKG", (4, 6): "Kowloon Riders",
                 (5, 6): "Hong Kong Open", (6, 6): datetime.date(2021, 5, 8), (7, 6): "CAHK", (10, 0): "Seq."}
        for i, (licence, name, birth) in enumerate(athletes):
            cells[(2 + i, 0)] = licence
            cells[(2 + i, 2)] = name
            cells[(2 + i, 4)] = birth
        for i in range(30):
            cells[(13 + i, 0)] = i + 1
            if i < len(figures):
                cells[(13 + i, 1)] = figures[i]
        for row in range(filler):
            for column in range(10):
                cells[(100 + row, 10 + column)] = row * 10 + column
        sheets.append((title, cells))
    sheets.append(("figure", {}))
    save_cells(os.path.join(folder, base + ".xlsx"), sheets)
    save_cells(os.path.join(folder, base + ".xls"), sheets)


BIRTHS = {"date1930": datetime.date(1930, 5, 2), "date2099": datetime.date(2099, 1, 1),
          "year1930": 1930, "year1995": 1995}


POINTS = {"text700": "700.00", "number700": 700, "text1000": "1000.00", "number65535": 655.35,
          "textThousandsMark": "1.000,00", "textExponent": "1e3", "textLetters": "12,5abc",
          "textBlanks": " 12,50 ", "text65536": "655,36", "textNegative": "-1",
          "number1e21": 1e21, "numberThirdDecimal": 12.345, "numberSum": 10.1 + 2.2, "number65536": 655.36}

# The points cells that are also written as legacy .xls workbooks.
POINTS_XLS = ["textThousandsMark", "textExponent", "textBlanks", "number1e21", "number65535"]


def cahk_single(path, birth, points):
    """The single man of IMPORT_ENTRIES with the given birth and best-points cells,
    as .xlsx or, by the path's suffix, as .xls."""
    title, category, _, athletes, figures = IMPORT_ENTRIES[0]
    licence, name, _ = athletes[0]
    cells = {(0, 0): "2021", (1, 6): category, (2, 6): points, (3, 6): "HKG", (4, 6): "Kowloon Riders",
             (2, 0): licence, (2, 2): name, (2, 4): birth, (10, 0): "Seq."}
    for i in range(30):
        cells[(13 + i, 0)] = i + 1
        if i < len(figures):
            cells[(13 + i, 1)] = figures[i]
    save_cells(path, [(title, cells), ("figure", {})])


def cahk_births(folder):
    """The single man once per birth cell: dates and bare years."""
    points = IMPORT_ENTRIES[0][2]
    for tag, birth in BIRTHS.items():
        cahk_single(os.path.join(folder, "cahk-birth-%s.xlsx" % tag), birth, points)


def cahk_points(folder):
    """The single man once per best-points cell: texts and numbers."""
    birth = IMPORT_ENTRIES[0][3][0][2]
    for tag, points in POINTS.items():
        cahk_single(os.path.join(folder, "cahk-points-%s.xlsx" % tag), birth, points)
    for tag in POINTS_XLS:
        cahk_single(os.path.join(folder, "cahk-points-%s.xls" % tag), birth, POINTS[tag])


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    types_xlsx(os.path.join(folder, "types.xlsx"))
    types_xls(os.path.join(folder, "types.xls"))
    texts_xls(os.path.join(folder, "texts.xls"))
    special_xlsx(os.path.join(folder, "special.xlsx"))
    long_format_xlsx(os.path.join(folder, "long-format.xlsx"))
    cahk_new(os.path.join(folder, "cahk-new.xlsx"))
    cahk_old(os.path.join(folder, "cahk-old.xls"))
    cahk_nul(os.path.join(folder, "cahk-nul.xls"))
    cahk_names(os.path.join(folder, "cahk-names.xlsx"))
    cahk_markup(os.path.join(folder, "cahk-markup.xlsx"))
    cahk_markers(folder)
    cahk_import(folder)
    cahk_births(folder)
    cahk_points(folder)
    if "bomb" in sys.argv[2:]:
        bomb_xlsx(os.path.join(folder, "bomb.xlsx"))
        bomb_xlsx(os.path.join(folder, "blanks.xlsx"), b" " * (1 << 20), 101)
        token_xlsx(os.path.join(folder, "comment.xlsx"), "book/sheets/second.xml", "</worksheet>", b"<!--", b"-->")
        token_xlsx(os.path.join(folder, "comment-workbook.xlsx"), "book/main.xml", "</workbook>", b"<!--", b"-->")
        token_xlsx(os.path.join(folder, "cdata-strings.xlsx"), "book/strings.xml", "</sst>",
                   b"<si><t><![CDATA[", b"]]></t></si>")
    if "bomb" in sys.argv[2:] or "limits" in sys.argv[2:]:
        limits_xlsx(folder)
    if "strings" in sys.argv[2:]:
        many_strings_xlsx(os.path.join(folder, "many-strings.xlsx"))
    if "cells" in sys.argv[2:]:
        # Rows of 1,000 cells each, just under the inflate limit: empty ones,
        # and ones that all name the same shared text.
        bomb_xlsx(os.path.join(folder, "empty-cells.xlsx"), b"<row>" + b"<c/>" * 1000 + b"</row>", 24 * 1000)
        bomb_xlsx(os.path.join(folder, "shared-cells.xlsx"),
                  b"<row>" + b'<c t="s"><v>0</v></c>' * 1000 + b"</row>", 4500)
    if "entries" in sys.argv[2:]:
        many_entries(folder)
        unreadable_parts(folder)
    if "long" in sys.argv[2:]:
        cahk_import(folder, "long-import", 800)
    if "stored" in sys.argv[2:]:
        store_xlsx(folder)


def store_xlsx(folder):
    os.makedirs(os.path.join(folder, "stored"), exist_ok=True)
    for path in glob.glob(os.path.join(folder, "*.xlsx")):
        if os.path.getsize(path) > 1 << 20:
            continue
        with zipfile.ZipFile(path) as packed, \
                zipfile.ZipFile(os.path.join(folder, "stored", os.path.basename(path)), "w") as stored:
            for name in packed.namelist():
                stored.writestr(name, packed.read(name), zipfile.ZIP_STORED)


if __name__ == "__main__":
    main()
