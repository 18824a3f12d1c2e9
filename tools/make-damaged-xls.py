#!/usr/bin/python3
"""Writes legacy workbooks (.xls) whose compound-file tables are damaged the
way a crafted file damages them, next to the same workbook undamaged.

Usage: make-damaged-xls.py <folder> [megabytes]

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

    def write(self, path):
        sectors = [b"\0" * SECTOR for _ in range(self.sector_count)]
        for i, sector in enumerate(self.stream_sectors):
            sectors[sector] = self.stream[i * SECTOR:(i + 1) * SECTOR]
        entries = [directory_entry("Root Entry", 5, END, 0, child=1),
                   directory_entry("Workbook", 2, self.stream_sectors[0], self.stream_size)]
        entries += [directory_entry("", 0, 0, 0)] * 2
        sectors[self.directory_sector] = b"".join(entries)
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


if __name__ == "__main__":
    main()
