#pragma once
// Writes the spreadsheet fixtures of tools/make-workbooks.py, or the damaged
// legacy workbooks of tools/make-damaged-xls.py, into a folder.

#include "TestSupport.h"

#include <QProcess>
#include <QStringList>

namespace WorkbookFixture {

inline bool run(const QString &script, const QString &folder, const QStringList &extra)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral(TESSRO_FIXTURE_PYTHON),
                 QStringList{TestSupport::sourcePath(QStringLiteral("tools/") + script), folder} + extra);
    python.closeWriteChannel();
    return python.waitForFinished(TestSupport::LongWaitMs) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

inline bool make(const QString &folder, const QStringList &extra = {})
{
    return run(QStringLiteral("make-workbooks.py"), folder, extra);
}

// The legacy workbooks of tools/make-damaged-xls.py: sound.xls, records.xls,
// everything.xls (of about the megabytes given) and one file per fault the
// reader guards against; with `large` also too-large.xls (over 64 MB).
inline bool makeDamaged(const QString &folder, int megabytes = 2, bool large = false)
{
    QStringList arguments{QString::number(megabytes)};
    if (large)
        arguments << QStringLiteral("large");
    return run(QStringLiteral("make-damaged-xls.py"), folder, arguments);
}

} // namespace WorkbookFixture
