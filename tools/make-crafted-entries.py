#!/usr/bin/python3
"""Writes entry files built to break the XML entry readers: small on disk,
nested deeper or unpacking larger than any real entry file.

Usage: make-crafted-entries.py [--seeds] <folder> [megabytes] [entry-file]

With --seeds every size below is in kilobytes instead of megabytes, and
past-limit.xqz claims a little less than it unpacks to: the same shapes as
seeds for the fuzz targets, each read in milliseconds (the limits
themselves are the tests' to reach).

  nested.xml        the entry file given (or a federation entry file without
                    starters) with 200 elements nested inside its root
                    element, right after the root's start tag
  too-deep.xml      the same with 40,000 elements nested
  short.xqz         a compressed entry file of four bytes
  many-elements.xqz an own entry file of small elements no reader knows
                    (<x>a</x>) unpacking to the megabytes given (default 100:
                    about 150 KB on disk)
  long-version.xqz  an own entry file whose <Version> holds 200 MB of
                    blanks (about 200 KB on disk)
  past-limit.xqz    an own entry file claiming the longest text the program
                    unpacks (512 MB) and unpacking to more: blanks between
                    the elements (about 612 KB on disk)
  comment.xqz       an own entry file holding a comment of 200 MB of markup
                    (<x>a</x>) after <Version>
  cdata.xqz         an own entry file whose <Version> is a CDATA section of
                    100 MB of markup
  instruction.xqz   an own entry file holding a processing instruction of
                    100 MB of markup
  doctype.xqz       an own entry file whose DOCTYPE has an internal subset
                    of 100 MB of comments and declarations
  comment-utf16.xqz the comment of comment.xqz in an own entry file written
                    in UTF-16 (400 MB unpacked)
  entities.xml      a federation entry file whose element <x> holds 60,000
                    references to an entity of 4,000 characters (240 M
                    characters, 180 KB on disk)
  attributes.xqz    an own entry file whose root element carries 2,000
                    attributes
  defaults.xml      a federation entry file whose DOCTYPE gives its root
                    element 2,000 attribute defaults
  entity-markup.xml a federation entry file declaring an entity that stands
                    for an element
  entity-total.xml  a federation entry file with 5,000 elements, each
                    holding a reference to an entity of the file
  many-uebung.xqz   an own entry file of one sheet holding 2.1 million
                    empty <Uebung/> (19 MB unpacked)
  long-texts.xqz    an own entry file of three <Name> texts of 12 million
                    characters each

A compressed file is the program's container: the length of the text as
four big-endian bytes, then the text as a zlib stream at level 9.
"""
import os
import re
import struct
import sys
import zlib

MB = 1024 * 1024
MAX_TEXT = 512 * MB
DEPTH = 200
TOO_DEEP = 40000
OWN_START = b'<?xml version="1.0" encoding="UTF-8"?>\n<Meldung><Version>20030602</Version>'
FEDERATION = (b'<?xml version="1.0" encoding="UTF-8"?>\n<Kunstradmeldung><Hauptversion>17</Hauptversion>'
              b'<VereinMeldung>RSV Alpha</VereinMeldung></Kunstradmeldung>\n')


def write_container(path, pieces, declared):
    """pieces: (bytes, count) pairs, each piece written count times."""
    packer = zlib.compressobj(9)
    with open(path, "wb") as out:
        out.write(struct.pack(">I", declared))
        for piece, count in pieces:
            chunk = piece * max(1, MB // len(piece))
            whole, rest = divmod(count * len(piece), len(chunk))
            for _ in range(whole):
                out.write(packer.compress(chunk))
            out.write(packer.compress(chunk[:rest]))
        out.write(packer.flush())


def length(pieces):
    return sum(len(piece) * count for piece, count in pieces)


def nested(entry, depth):
    root = re.search(rb"<(Kunstradmeldung|Meldung)\b[^>]*>", entry)
    if not root:
        sys.exit("make-crafted-entries.py: the entry file has no root element")
    return entry[:root.end()] + b"<a>" * depth + b"</a>" * depth + entry[root.end():]


def main():
    args = sys.argv[1:]
    unit = MB
    if args and args[0] == "--seeds":
        unit = 1024
        args = args[1:]
    if not args:
        sys.exit(__doc__)
    folder = args[0]
    megabytes = int(args[1]) if len(args) > 1 else 100
    os.makedirs(folder, exist_ok=True)
    entry = FEDERATION
    if len(args) > 2:
        with open(args[2], "rb") as source:
            entry = source.read()
    with open(os.path.join(folder, "nested.xml"), "wb") as out:
        out.write(nested(entry, DEPTH))
    with open(os.path.join(folder, "too-deep.xml"), "wb") as out:
        out.write(nested(entry, TOO_DEEP))
    with open(os.path.join(folder, "short.xqz"), "wb") as out:
        out.write(b"\0\0\0\x10")

    element = b"<x>a</x>"
    many = [(OWN_START, 1), (element, megabytes * unit // len(element)), (b"</Meldung>\n", 1)]
    write_container(os.path.join(folder, "many-elements.xqz"), many, length(many))

    version = [(b'<?xml version="1.0" encoding="UTF-8"?>\n<Meldung><Version>', 1), (b" ", 200 * unit),
               (b"</Version></Meldung>\n", 1)]
    write_container(os.path.join(folder, "long-version.xqz"), version, length(version))

    if unit == MB:
        past = [(OWN_START, 1), (b" ", MAX_TEXT + 120 * MB), (b"</Meldung>\n", 1)]
        write_container(os.path.join(folder, "past-limit.xqz"), past, MAX_TEXT)
    else:
        past = [(OWN_START, 1), (b" ", 120 * unit), (b"</Meldung>\n", 1)]
        write_container(os.path.join(folder, "past-limit.xqz"), past, length(past) - 100 * unit)

    markup = b"<x>a</x>"
    declaration = b'<?xml version="1.0" encoding="UTF-8"?>\n'
    end = b"</Meldung>\n"
    tokens = {
        "comment.xqz": (OWN_START + b"<!-- ", markup, 200, b" -->" + end),
        "cdata.xqz": (declaration + b"<Meldung><Version><![CDATA[", markup, 100, b"]]></Version>" + end),
        "instruction.xqz": (OWN_START + b"<?tessro ", markup, 100, b"?>" + end),
        "doctype.xqz": (declaration + b"<!DOCTYPE Meldung [", b"<!-- <x> --><!ENTITY x ']> x'>", 100,
                        b"]><Meldung><Version>20030602</Version>" + end),
    }
    for name, (head, piece, megabytes, tail) in tokens.items():
        token = [(head, 1), (piece, megabytes * unit // len(piece)), (tail, 1)]
        write_container(os.path.join(folder, name), token, length(token))

    wide = [(b"\xff\xfe" + OWN_START.replace(b"UTF-8", b"UTF-16").decode().encode("utf-16-le") + "<!-- ".encode("utf-16-le"), 1),
            (markup.decode().encode("utf-16-le"), 200 * unit // len(markup)),
            (" --></Meldung>\n".encode("utf-16-le"), 1)]
    write_container(os.path.join(folder, "comment-utf16.xqz"), wide, length(wide))

    with open(os.path.join(folder, "entities.xml"), "wb") as out:
        out.write(FEDERATION.replace(b"<Kunstradmeldung>", b"<!DOCTYPE Kunstradmeldung [<!ENTITY e '%s'>]>"
                                     b"<Kunstradmeldung><x>%s</x>" % (b"e" * 4000, b"&e;" * max(1, 60000 * unit // MB)), 1))

    attributes = b"".join(b' a%d=""' % i for i in range(2000))
    tagged = [(OWN_START.replace(b"<Meldung>", b"<Meldung" + attributes + b">"), 1), (b"</Meldung>\n", 1)]
    write_container(os.path.join(folder, "attributes.xqz"), tagged, length(tagged))
    federation_files = {
        "defaults.xml": (b"<!DOCTYPE Kunstradmeldung [<!ATTLIST Kunstradmeldung %s>]>"
                         % b"".join(b' a%d CDATA "v"' % i for i in range(2000)), b""),
        "entity-markup.xml": (b"<!DOCTYPE Kunstradmeldung [<!ENTITY e '<Starter/>'>]>", b"<x>&e;</x>"),
        "entity-total.xml": (b"<!DOCTYPE Kunstradmeldung [<!ENTITY e 'e'>]>", b"<x>&e;</x>" * 5000),
    }
    for name, (doctype, content) in federation_files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(FEDERATION.replace(b"<Kunstradmeldung>", doctype + b"<Kunstradmeldung>" + content, 1))

    uebung = [(OWN_START + b"<Startpositionen><Starter><Skarol>", 1), (b"<Uebung/>", 2100 * 1000 * unit // MB),
              (b"</Skarol></Starter></Startpositionen></Meldung>\n", 1)]
    write_container(os.path.join(folder, "many-uebung.xqz"), uebung, length(uebung))
    texts = [(OWN_START, 1)] + [(b"<Name>", 1), (b"n", 12 * 1000 * 1000 * unit // MB), (b"</Name>", 1)] * 3 + [(b"</Meldung>\n", 1)]
    write_container(os.path.join(folder, "long-texts.xqz"), texts, length(texts))


if __name__ == "__main__":
    main()
