#pragma once
// Entry files built to break the XML readers, written at test time by
// tools/make-crafted-entries.py.

#include "WorkbookFixture.h"

#include <QFile>

namespace CraftedFixture {

// The entry files of tools/make-crafted-entries.py, built to break the XML
// readers, into folder: nested.xml and too-deep.xml (entryFile, or a
// federation file without starters, nested 200 and 40,000 deep), short.xqz,
// many-elements.xqz (of the megabytes given), long-version.xqz,
// past-limit.xqz and the files beyond the readers' other limits.
inline bool make(const QString &folder, int megabytes, const QString &entryFile = QString())
{
    QStringList extra{QString::number(megabytes)};
    if (!entryFile.isEmpty())
        extra << entryFile;
    return WorkbookFixture::run(QStringLiteral("make-crafted-entries.py"), folder, extra);
}

// The folder of make's files for 1 MB, written once per test program for
// each entry file's contents and shared by every caller, who reads them and
// changes none; empty when they could not be written.
inline QString madeOnce(const QString &entryFile = QString())
{
    QStringList extra{QStringLiteral("1")};
    QByteArray key("1\n");
    if (!entryFile.isEmpty()) {
        QFile entry(entryFile);
        if (!entry.open(QIODevice::ReadOnly))
            return QString();
        key += entry.readAll();
        extra << entryFile;
    }
    return WorkbookFixture::madeOnce(QStringLiteral("make-crafted-entries.py"), extra, key);
}

} // namespace CraftedFixture
