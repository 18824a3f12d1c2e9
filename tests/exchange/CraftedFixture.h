#pragma once
// Entry files built to break the XML readers, written at test time by
// tools/make-crafted-entries.py.

#include "WorkbookFixture.h"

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

} // namespace CraftedFixture
