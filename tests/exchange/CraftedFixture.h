#pragma once
// Entry files built to break the XML readers, written at test time by
// tools/make-crafted-entries.py.

#include "WorkbookFixture.h"

namespace CraftedFixture {

// The entry files of tools/make-crafted-entries.py, built to break the XML
// readers, into folder: nested.xml (entryFile, or a federation file without
// starters, nested 40,000 deep), short.xqz, many-elements.xqz (of the
// megabytes given), long-version.xqz and past-limit.xqz.
inline bool make(const QString &folder, int megabytes, const QString &entryFile = QString())
{
    QStringList extra{QString::number(megabytes)};
    if (!entryFile.isEmpty())
        extra << entryFile;
    return WorkbookFixture::run(QStringLiteral("make-crafted-entries.py"), folder, extra);
}

} // namespace CraftedFixture
