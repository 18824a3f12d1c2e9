#!/usr/bin/python3
"""Writes legacy workbooks (.xls) whose compound-file tables are damaged the
way a crafted file damages them, next to the same workbook undamaged.

Usage: make-damaged-xls.py <folder> [megabytes] [large] [mulrk]

The workbook stream is that of cahk-old.xls of make-workbooks.py (an
old-layout CAHK entry, written by xlwt); the container around it is
written here, so that each of its tables can be broken on its own:

  sound.xls            the undamaged container
  directory-loop.xls   the directory's chain links back to itself
  fat-repeated.xls     one FAT sector listed as every FAT sector
  difat-loop.xls       the DIFAT chain links back to itself
  stream-too-long.xls  the workbook stream claims 2 GB
  everything.xls       all of the above at once, filled up to the megabytes
                       given (default 2), as a file built to exhaust memory

Files with one fault each, built to get past a single guard of the reader;
each but the first three is to be refused:

  records.xls          a sound workbook written here, record by record: the
                       cell records and number formats the reader knows
  dimensions-8.xls     8 sheets that each declare 65,536 x 256 cells and
  dimensions-30.xls    hold one (30 sheets)
  listed-twice.xls     one sheet of many cells listed 2,000 times
  root-name-ffff.xls   the root's name length is 0xFFFF
  long-name.xls        an unused stream whose name length (128) is longer
                       than its entry has room for, and nothing else wrong
  second-root.xls      a second entry of the root's kind, named as the root
  two-workbooks.xls    two streams named "Workbook"
  chain-leaves.xls     the workbook's chain goes on past the FAT
  mini-chain-loop.xls  a small workbook whose mini FAT chain loops
  mini-chain-leaves.xls  ... whose mini FAT chain leaves the mini FAT
  mini-fat-loop.xls    ... whose mini FAT's own chain loops
  mini-stream-short.xls  ... whose mini stream is shorter than the workbook
  too-large.xls        a sound workbook padded beyond 64 MB (only with "large")
  label-overrun.xls    a LABEL whose text runs past its record
  sst-index.xls        a LABELSST cell naming a shared string that is not there
  sst-stop.xls         a shared string split into continuations that hold
                       half a character each
  cut-short.xls        a sheet's last record runs past the stream
  mulrk-count.xls      a MULRK whose last column does not match its cells
  sheet-not-bof.xls    a sheet listed as beginning after its BOF record
  nested.xls           sheets nested in each other beyond any real depth
  encrypted.xls        a workbook protected by a password (FILEPASS)
  biff5.xls            a workbook of an older format (no workbook to read)

CAHK entry workbooks whose sheets hold no club, to be told in one message:

  sheets-without-club.xls  29 empty sheets and a "figure" sheet
  one-club-of-30.xls   one entry sheet of cahk-old.xls, 28 empty sheets and
                       a "figure" sheet
  60000-sheets.xls     one empty sheet listed 60,000 times, and a "figure"
                       sheet

With "mulrk" also mulrk-63mb.xls: one sheet of MULRK records, 63 MB.
"""
import importlib.util
import os
import struct
import sys

SECTOR = 512
FREE, END, FAT_SECTOR, DIFAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC
NO_ENTRY = 0xFFFFFFFF
MAGIC = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"


def workbook_stream():
    """The BIFF8 records of cahk-old.xls."""
    spec = importlib.util.spec_from_file_location(
        "make_workbooks", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-workbooks.py"))
    workbooks = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(workbooks)
    return workbooks.cahk_old_book().get_biff_data()


def directory_entry(name, kind, start, size, child=NO_ENTRY):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
            + struct.pack("<III", NO_ENTRY, NO_ENTRY, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
            + struct.pack("<IIi", start, size, 0))


class Container:
    """A version-3 compound file of 512-byte sectors: the workbook stream,
    one directory sector, filler, the FAT and, when the FAT needs more than
    109 sectors, the DIFAT."""

    def __init__(self, stream, filler=0):
        # A stream below 4096 bytes would belong in the mini stream.
        self.stream = stream + b"\0" * (max(0, 4096 - len(stream)) + -max(len(stream), 4096) % SECTOR)
        self.stream_size = len(self.stream)
        count = len(self.stream) // SECTOR
        self.stream_sectors = list(range(count))
        self.directory_sector = count
        count += 1
        self.filler_sectors = list(range(count, count + filler))
        count += filler
        # Enough FAT sectors for every sector, their own and the DIFAT's.
        fat_count, difat_count = 1, 0
        while True:
            total = count + fat_count + difat_count
            need_fat = (total + 127) // 128
            need_difat = max(0, (need_fat - 109 + 126) // 127)
            if (need_fat, need_difat) == (fat_count, difat_count):
                break
            fat_count, difat_count = need_fat, need_difat
        self.fat_sectors = list(range(count, count + fat_count))
        count += fat_count
        self.difat_sectors = list(range(count, count + difat_count))
        count += difat_count
        self.sector_count = count
        self.fat = [FREE] * (fat_count * 128)
        for i, sector in enumerate(self.stream_sectors):
            self.fat[sector] = self.stream_sectors[i + 1] if i + 1 < len(self.stream_sectors) else END
        self.fat[self.directory_sector] = END
        for sector in self.fat_sectors:
            self.fat[sector] = FAT_SECTOR
        for sector in self.difat_sectors:
            self.fat[sector] = DIFAT_SECTOR
        # The FAT sectors as the header and the DIFAT sectors list them,
        # and the number the header gives.
        self.fat_list = list(self.fat_sectors)
        self.fat_count = fat_count
        self.difat_next = [self.difat_sectors[i + 1] if i + 1 < len(self.difat_sectors) else END
                           for i in range(len(self.difat_sectors))]
        self.difat_start = self.difat_sectors[0] if self.difat_sectors else END

    change_entries = staticmethod(lambda entries: entries)

    def directory_entries(self):
        return self.change_entries([directory_entry("Root Entry", 5, END, 0, child=1),
                 directory_entry("Workbook", 2, self.stream_sectors[0], self.stream_size)]
                + [directory_entry("", 0, 0, 0)] * 2)

    def write(self, path):
        sectors = [b"\0" * SECTOR for _ in range(self.sector_count)]
        for i, sector in enumerate(self.stream_sectors):
            sectors[sector] = self.stream[i * SECTOR:(i + 1) * SECTOR]
        sectors[self.directory_sector] = b"".join(self.directory_entries())
        for i, sector in enumerate(self.fat_sectors):
            sectors[sector] = struct.pack("<128I", *self.fat[i * 128:(i + 1) * 128])
        rest = self.fat_list[109:]
        for i, sector in enumerate(self.difat_sectors):
            ids = rest[i * 127:(i + 1) * 127]
            ids += [FREE] * (127 - len(ids))
            sectors[sector] = struct.pack("<128I", *(ids + [self.difat_next[i]]))
        head = self.fat_list[:109] + [FREE] * (109 - min(109, len(self.fat_list)))
        header = (MAGIC + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
                  + struct.pack("<IIIIIIIII", 0, self.fat_count, self.directory_sector, 0, 4096,
                                END, 0, self.difat_start, len(self.difat_sectors))
                  + struct.pack("<109I", *head))
        with open(path, "wb") as f:
            f.write(header)
            f.write(b"".join(sectors))


def repeat_one_fat_sector(c):
    """Every FAT sector the header and the DIFAT list is the first one, as
    many times as the file has sectors."""
    c.fat_count = c.sector_count
    c.fat_list = [c.fat_sectors[0]] * c.fat_count
    needed = max(0, (c.fat_count - 109 + 126) // 127)
    if len(c.difat_sectors) < needed:
        # The DIFAT sectors this needs take the place of filler sectors.
        c.difat_sectors = c.filler_sectors[:needed]
        c.difat_next = [c.difat_sectors[i + 1] if i + 1 < needed else END for i in range(needed)]
        c.difat_start = c.difat_sectors[0] if needed else END


def loop_difat(c):
    """The DIFAT's first sector names itself as the next one; the header
    claims more FAT sectors than its own list holds."""
    if not c.difat_sectors:
        c.difat_sectors = c.filler_sectors[:1]
        c.difat_next = [END]
        c.difat_start = c.difat_sectors[0]
        c.fat_count = 109 + 127 * 4
        c.fat_list = c.fat_list + [c.fat_sectors[0]] * (c.fat_count - len(c.fat_list))
    c.difat_next[0] = c.difat_sectors[0]


def loop_directory(c):
    c.fat[c.directory_sector] = c.directory_sector


def claim_2gb(c):
    c.stream_size = 0x7FFFFF00


# The records of a BIFF8 workbook stream.
def rec(rid, data=b""):
    return struct.pack("<HH", rid, len(data)) + data


def bof(kind, version=0x0600):
    return rec(0x0809, struct.pack("<HHHHII", version, kind, 0x0DBB, 0x07CC, 0, 6))


def eof():
    return rec(0x000A)


def xlstr(text, length_bytes=2):
    """A text of one byte per character, with its length and flags."""
    raw = text.encode("latin-1")
    return struct.pack("<H" if length_bytes == 2 else "<B", len(text)) + b"\0" + raw


def xf(fmt):
    return rec(0x00E0, struct.pack("<HH", 0, fmt) + b"\0" * 16)


def fmt(index, code):
    return rec(0x041E, struct.pack("<H", index) + xlstr(code))


def sst(strings):
    return rec(0x00FC, struct.pack("<II", len(strings), len(strings)) + b"".join(xlstr(t) for t in strings))


def dimensions(rows, columns):
    return rec(0x0200, struct.pack("<IIHHH", 0, rows, 0, columns, 0))


def number(row, col, value, xf_index=0):
    return rec(0x0203, struct.pack("<HHHd", row, col, xf_index, value))


def rk_int(value):
    return (value << 2) | 0x02


def rk(row, col, value, xf_index=0):
    return rec(0x027E, struct.pack("<HHHI", row, col, xf_index, rk_int(value)))


def mulrk(row, first, values, xf_index=0, last=None):
    pairs = b"".join(struct.pack("<HI", xf_index, rk_int(v)) for v in values)
    last = first + len(values) - 1 if last is None else last
    return rec(0x00BD, struct.pack("<HH", row, first) + pairs + struct.pack("<H", last))


def labelsst(row, col, index):
    return rec(0x00FD, struct.pack("<HHHI", row, col, 0, index))


def label(row, col, text):
    return rec(0x0204, struct.pack("<HHH", row, col, 0) + xlstr(text))


def formula(row, col, result, xf_index=0):
    return rec(0x0006, struct.pack("<HHH", row, col, xf_index) + result + struct.pack("<HI", 0, 0)
               + struct.pack("<H", 0))


def boolerr(row, col, value):
    return rec(0x0205, struct.pack("<HHHBB", row, col, 0, value, 0))


def workbook(sheets, globals_records=(), names=None):
    """A workbook stream: the globals with their BOUNDSHEET records, then
    each sheet's records between its BOF and EOF. names lists, for each
    BOUNDSHEET, the index of the sheet it points to (default: each once)."""
    names = list(range(len(sheets))) if names is None else names
    head = bof(0x0005) + b"".join(globals_records)
    bodies = [bof(0x0010) + b"".join(records) + eof() for _, records in sheets]
    boundsheet_size = lambda i: 4 + 8 + len(sheets[i][0])
    globals_size = len(head) + sum(boundsheet_size(i) for i in names) + len(eof())
    starts, at = [], globals_size
    for body in bodies:
        starts.append(at)
        at += len(body)
    boundsheets = b"".join(rec(0x0085, struct.pack("<IBB", starts[i], 0, 0) + struct.pack("<BB", len(sheets[i][0]), 0)
                               + sheets[i][0].encode("latin-1")) for i in names)
    return head + boundsheets + eof() + b"".join(bodies), starts


FORMATS = [xf(0), xf(14), xf(164), fmt(164, "DD.MM.YYYY hh:mm")]


def records_stream():
    """Every cell record the reader knows, on a sheet "Zellen", and a
    "figure" sheet."""
    cells = [number(0, 0, 42.5), rk(0, 1, 7), labelsst(0, 2, 1), label(0, 3, "Tsuen\0Wan"),
             mulrk(1, 0, [2000, 43831], xf_index=1),
             number(2, 0, 43831.75, xf_index=2), number(2, 1, 43831, xf_index=1),
             formula(3, 0, struct.pack("<d", 3.0)),
             formula(3, 1, struct.pack("<BBHBBH", 0, 0, 0, 0, 0, 0xFFFF)), rec(0x0207, xlstr("ab")),
             formula(3, 2, struct.pack("<BBHBBH", 1, 0, 1, 0, 0, 0xFFFF)),
             boolerr(3, 3, 1), label(4, 0, "erst"), label(4, 0, "zuletzt")]
    stream, _ = workbook([("Zellen", cells), ("figure", [labelsst(0, 0, 0)])],
                         FORMATS + [sst(["figure list", "geteilt"])])
    return stream


def dimensions_stream(count):
    sheets = [("Blatt%d" % i, [dimensions(65536, 256), number(0, 0, float(i))]) for i in range(count)]
    return workbook(sheets, FORMATS)[0]


def listed_twice_stream():
    cells = [mulrk(row, 0, list(range(200))) for row in range(64)]
    return workbook([("Viele", cells)], FORMATS, names=[0] * 2000)[0]


def empty_sheets_stream(count, entry_records=None, listed=1):
    """count empty sheets, each listed that often, after the entry sheet of
    the records given (when given), and a "figure" sheet."""
    sheets = [("Entry", entry_records)] if entry_records is not None else []
    sheets += [("Leer%d" % i, []) for i in range(count)] + [("figure", [labelsst(0, 0, 0)])]
    first = 1 if entry_records is not None else 0
    names = list(range(first)) + [i for i in range(first, first + count) for _ in range(listed)] + [len(sheets) - 1]
    return workbook(sheets, FORMATS + [sst(["figure list"])], names=names)[0]


def mulrk_stream(megabytes):
    """One sheet of MULRK records of 255 cells each, 6 bytes a cell."""
    row = mulrk(0, 0, list(range(255)))
    rows = [row[:4] + struct.pack("<H", r & 0xFFFF) + row[6:] for r in range(megabytes * (1 << 20) // len(row))]
    return workbook([("Zahlen", rows)], FORMATS)[0]


def cahk_entry_records():
    """The entry sheet of cahk-old.xls as records: club, federation, one
    athlete and 30 figure positions."""
    cells = [label(0, 0, "2019"), label(3, 5, "Tsuen Wan Wheels"), label(3, 6, "HKG"),
             label(7, 5, "Junior Boys Single"), label(2, 2, "Cheung Wing Kit"), number(2, 4, 2005.0),
             label(11, 0, "Seq.")]
    return cells + [number(14 + i, 0, float(i + 1)) for i in range(30)]


def single_cell(cells, globals_records=()):
    return workbook([("Blatt", cells)], list(FORMATS) + list(globals_records))[0]


def sst_stop_stream():
    """A shared string of 60,000 two-byte characters whose characters are to
    go on in continuation records that each hold, after their flags byte,
    a single byte: half a character."""
    first = rec(0x00FC, struct.pack("<II", 1, 1) + struct.pack("<HB", 60000, 1) + b"x\0")
    return workbook([("Blatt", [labelsst(0, 0, 0)])],
                    list(FORMATS) + [first] + [rec(0x003C, b"\x01a")] * 200)[0]


def cut_short_stream():
    stream = single_cell([number(0, 0, 1.0)])
    # The sheet's last record (EOF) claims more than the stream holds.
    return stream[:-4] + struct.pack("<HH", 0x000A, 0x4000)


def sheet_not_bof_stream():
    """The sheet is listed as beginning after its BOF record."""
    stream, starts = workbook([("Blatt", [number(0, 0, 1.0)])], FORMATS)
    at = stream.index(struct.pack("<I", starts[0]), 0)
    return stream[:at] + struct.pack("<I", starts[0] + len(bof(0x0010))) + stream[at + 4:]


def nested_stream():
    return single_cell([bof(0x0010)] * 100 + [eof()] * 100)


class MiniContainer:
    """A version-3 compound file whose workbook, below 4096 bytes, lies in
    the mini stream: sectors hold the mini stream, the mini FAT, the
    directory and the FAT, in that order."""

    def __init__(self, stream):
        self.stream = stream
        self.mini_sectors = (len(stream) + 63) // 64
        self.mini_fat = [i + 1 for i in range(self.mini_sectors - 1)] + [END]
        self.ministream_size = self.mini_sectors * 64
        self.root_size = self.ministream_size
        self.mini_fat_loops = False

    def write(self, path):
        data = self.stream.ljust(self.ministream_size, b"\0")
        ms_sectors = (len(data) + SECTOR - 1) // SECTOR
        minifat_sector = ms_sectors
        dir_sector = ms_sectors + 1
        fat_sector = ms_sectors + 2
        fat = [FREE] * 128
        for i in range(ms_sectors):
            fat[i] = i + 1 if i + 1 < ms_sectors else END
        fat[minifat_sector] = minifat_sector if self.mini_fat_loops else END
        fat[dir_sector] = END
        fat[fat_sector] = FAT_SECTOR
        entries = [directory_entry("Root Entry", 5, 0, self.root_size, child=1),
                   directory_entry("Workbook", 2, 0, len(self.stream))]
        entries += [directory_entry("", 0, 0, 0)] * 2
        sectors = [data[i * SECTOR:(i + 1) * SECTOR].ljust(SECTOR, b"\0") for i in range(ms_sectors)]
        sectors.append(struct.pack("<128I", *(self.mini_fat + [FREE] * (128 - len(self.mini_fat)))))
        sectors.append(b"".join(entries))
        sectors.append(struct.pack("<128I", *fat))
        header = (MAGIC + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
                  + struct.pack("<IIIIIIIII", 0, 1, dir_sector, 0, 4096, minifat_sector, 1, END, 0)
                  + struct.pack("<109I", fat_sector, *([FREE] * 108)))
        with open(path, "wb") as f:
            f.write(header)
            f.write(b"".join(sectors))


def mini_variants(folder):
    small = single_cell([number(0, 0, 1.0)])
    variants = {
        "mini-chain-loop": lambda c: c.mini_fat.__setitem__(1, 0),
        "mini-chain-leaves": lambda c: c.mini_fat.__setitem__(1, 0x7FFFFFF0),
        "mini-fat-loop": lambda c: setattr(c, "mini_fat_loops", True),
        "mini-stream-short": lambda c: setattr(c, "root_size", 64),
    }
    for name, damage in variants.items():
        c = MiniContainer(small)
        damage(c)
        c.write(os.path.join(folder, name + ".xls"))
    MiniContainer(small).write(os.path.join(folder, "mini.xls"))


def directory_variants(folder, stream):
    def write(name, change_entries=None, change_fat=None):
        c = Container(stream)
        if change_entries:
            c.change_entries = change_entries
        if change_fat:
            change_fat(c)
        c.write(os.path.join(folder, name + ".xls"))

    write("root-name-ffff", lambda e: [e[0][:0x40] + struct.pack("<H", 0xFFFF) + e[0][0x42:]] + e[1:])
    extra = directory_entry("Extra", 2, END, 0)
    write("long-name", lambda e: e[:2] + [extra[:0x40] + struct.pack("<H", 128) + extra[0x42:]] + e[3:])
    write("second-root", lambda e: e[:2] + [directory_entry("Root Entry", 5, END, 0)] + e[3:])
    write("two-workbooks", lambda e: e[:2] + [e[1]] + e[3:])
    write("chain-leaves", change_fat=lambda c: c.fat.__setitem__(c.stream_sectors[2], 0x7FFFFFF0))


def main():
    folder = sys.argv[1]
    megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 2
    os.makedirs(folder, exist_ok=True)
    stream = workbook_stream()
    variants = {
        "sound": (0, []),
        "directory-loop": (0, [loop_directory]),
        "fat-repeated": (8, [repeat_one_fat_sector]),
        "difat-loop": (640, [loop_difat]),
        "stream-too-long": (0, [claim_2gb]),
        "everything": (int(megabytes * 2048), [repeat_one_fat_sector, loop_difat, loop_directory,
                                                    claim_2gb]),
    }
    for name, (filler, damages) in variants.items():
        c = Container(stream, filler)
        for damage in damages:
            damage(c)
        c.write(os.path.join(folder, name + ".xls"))
    crafted = {
        "records": records_stream(),
        "dimensions-8": dimensions_stream(8),
        "dimensions-30": dimensions_stream(30),
        "listed-twice": listed_twice_stream(),
        "label-overrun": single_cell([rec(0x0204, struct.pack("<HHH", 0, 0, 0) + struct.pack("<HB", 4000, 0) + b"abc")]),
        "sst-index": single_cell([labelsst(0, 0, 1)], [sst(["nur eine"])]),
        "sst-stop": sst_stop_stream(),
        "cut-short": cut_short_stream(),
        "mulrk-count": single_cell([mulrk(0, 0, [1, 2, 3], last=7)]),
        "sheet-not-bof": sheet_not_bof_stream(),
        "nested": nested_stream(),
        "encrypted": single_cell([number(0, 0, 1.0)], [rec(0x002F, b"\0" * 6)]),
        "biff5": bof(0x0005, 0x0500) + eof(),
        "sheets-without-club": empty_sheets_stream(29),
        "one-club-of-30": empty_sheets_stream(28, cahk_entry_records()),
        "60000-sheets": empty_sheets_stream(1, listed=60000),
    }
    for name, crafted_stream in crafted.items():
        Container(crafted_stream).write(os.path.join(folder, name + ".xls"))
    directory_variants(folder, stream)
    mini_variants(folder)
    if "large" in sys.argv[3:]:
        Container(stream, (64 << 20) // SECTOR + 16).write(os.path.join(folder, "too-large.xls"))
    if "mulrk" in sys.argv[3:]:
        Container(mulrk_stream(63)).write(os.path.join(folder, "mulrk-63mb.xls"))


if __name__ == "__main__":
    main()
