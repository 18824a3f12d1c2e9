// Writes the seed corpora of the fuzz targets that read entry files, from
// the entry files the reader tests write by hand, also nested, with many
// attributes and with many figures, each within and beyond the readers'
// limits yet small enough to be read in a moment:
// fuzzseeds <folder> makes <folder>/fuzz_xmlimport and <folder>/fuzz_kurasxml,
// and <folder>/fuzz_xmltoken of documents holding each kind of token.
// The crafted containers of tools/make-crafted-entries.py join them there. The workbook seeds
// come from tools/make-workbooks.py and tools/make-damaged-xls.py
// (tools/fuzz.sh runs all of them).

#include "FederationFixture.h"
#include "XmlFixture.h"

#include <QDir>

#include <cstdio>

namespace {

bool write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    if (!QDir().mkpath(folder) || !XmlFixture::save(folder + QLatin1Char('/') + name, bytes)) {
        std::fprintf(stderr, "fuzzseeds: cannot write %s/%s\n", qPrintable(folder), qPrintable(name));
        return false;
    }
    return true;
}

// Inserts what right after the first text at in entry.
QByteArray inserted(QByteArray entry, const QByteArray &at, const QByteArray &what)
{
    return entry.insert(entry.indexOf(at) + at.size(), what);
}

// The entry file with elements nested depth deep right after the root's
// start tag.
QByteArray nested(const QByteArray &entry, const QByteArray &rootStart, int depth)
{
    return inserted(entry, rootStart, QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth));
}

// The entry file whose root element carries count attributes.
QByteArray attributed(QByteArray entry, const QByteArray &root, int count)
{
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    return entry.replace("<" + root + ">", "<" + root + attributes + ">");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString own = root + QStringLiteral("/fuzz_xmlimport");
    const QString contact = QStringLiteral("<Verantwortlich><Name>Erika Muster</Name><Strasse>Talweg 1</Strasse>"
                                           "<Ort>74613/Öhringen</Ort><Email>erika@example.org</Email>"
                                           "</Verantwortlich><Reglement>01.01.2022</Reglement>");
    const QByteArray single = XmlFixture::document({XmlFixture::starter(QStringLiteral("Anna Adler"))});
    const QByteArray two = XmlFixture::document(
        {XmlFixture::starter(QStringLiteral("Anna Adler")),
         XmlFixture::starter(QStringLiteral("Bea Berg"), QStringLiteral("1:1101a 2:1105a 3:2020a"), QStringLiteral("J"))},
        QStringLiteral("Tessro"), contact);
    // The target reads a first byte that is odd as "compress the rest".
    bool ok = write(own, QStringLiteral("single.xml"), single) && write(own, QStringLiteral("two.xml"), two)
              && write(own, QStringLiteral("two-compressed"), QByteArray(1, '\x01') + two)
              && write(own, QStringLiteral("nested.xml"), nested(single, "<Meldung>", 200))
              && write(own, QStringLiteral("too-deep.xml"), nested(single, "<Meldung>", 300))
              && write(own, QStringLiteral("attributes.xml"), attributed(single, "Meldung", 60))
              && write(own, QStringLiteral("too-many-attributes.xml"), attributed(single, "Meldung", 70))
              && write(own, QStringLiteral("figures.xml"),
                       inserted(single, "<Skarol>",
                                QByteArray("<Uebung><LaufendeNummer>3</LaufendeNummer></Uebung><Uebung/>")
                                    .repeated(2000)));

    using namespace FederationFixture;
    const QString federation = root + QStringLiteral("/fuzz_kurasxml");
    const QString figures = uebung(1, QStringLiteral("1020a")) + uebung(2, QStringLiteral("1021a"));
    const QByteArray registration = kurasFile(kopf(), {sportler("Anna", "Adler")}, figures);
    ok = ok && write(federation, QStringLiteral("single.xml"), registration)
         && write(federation, QStringLiteral("nested.xml"), nested(registration, "<Kunstradmeldung>", 200))
         && write(federation, QStringLiteral("too-deep.xml"), nested(registration, "<Kunstradmeldung>", 300))
         && write(federation, QStringLiteral("too-many-attributes.xml"),
                  attributed(registration, "Kunstradmeldung", 70))
         && write(federation, QStringLiteral("defaults.xml"),
                  inserted(registration, "<Kunstradmeldung>", QByteArray("<x>&e;</x>").repeated(10))
                      .replace("<Kunstradmeldung>", "<!DOCTYPE Kunstradmeldung [<!ATTLIST Kunstradmeldung"
                                                        + QByteArray(" a CDATA 'v'").repeated(70)
                                                        + "><!ENTITY e 'RSV'>]><Kunstradmeldung>"))
         && write(federation, QStringLiteral("pair.xml"),
                  kurasFile(kopf(QStringLiteral("8,00"), QStringLiteral("1.50")),
                            {sportler("Anna", "Adler"), sportler("Bea", "Berg")}, figures));

    // The target reads the first byte as the size of the pieces, and allows
    // tokens of 256 characters: the tokens of these come near it or pass it
    // by a little, with near-terminators inside.
    const QString tokens = root + QStringLiteral("/fuzz_xmltoken");
    for (const int repeats : {25, 33}) {
        const QByteArray markup = QByteArray("<x>a</x>").repeated(repeats);
        const QByteArray kinds = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"]>\"><!ATTLIST r a CDATA '>'>"
                                 "<!-- ]> --><?p ]>?>]><r a=\"x>&e;/>\"><!-- - -> " + markup + " --><![CDATA[ ]> ]] "
                                 + markup + "]]><?p ?a> " + markup + "?><b c='" + markup + "'/>&e;&lt;&#60;</r>";
        const QString wide = QString::fromLatin1(kinds);
        const QByteArray utf16(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
        const QString size = QString::number(repeats);
        ok = ok && write(tokens, QStringLiteral("kinds-%1.xml").arg(size), QByteArray(1, '\x07') + kinds)
             && write(tokens, QStringLiteral("utf-16-%1.xml").arg(size), QByteArray(1, '\x03') + "\xff\xfe" + utf16);
    }
    // Attributes, levels and attribute defaults about the target's limits.
    QByteArray limits = "<!DOCTYPE r [<!ATTLIST r" + QByteArray(" d CDATA 'v'").repeated(9) + ">]><r";
    for (int i = 0; i < 9; ++i)
        limits += " a" + QByteArray::number(i) + "='x'";
    limits += ">" + QByteArray("<a>").repeated(17) + "<b/>" + QByteArray("</a>").repeated(17) + "</r>";
    ok = ok && write(tokens, QStringLiteral("limits.xml"), QByteArray(1, '\x01') + limits);
    ok = ok && write(tokens, QStringLiteral("latin-1.xml"),
                     QByteArray(1, '\x05')
                         + "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xe4<!-- \xe4 --><![CDATA[\xe4]]></r>");
    return ok ? 0 : 1;
}
