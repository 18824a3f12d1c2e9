#pragma once
// Writes the spreadsheet fixtures of tools/make-workbooks.py into a folder.

#include "TestSupport.h"

#include <QProcess>
#include <QStringList>

namespace WorkbookFixture {

inline bool make(const QString &folder, const QStringList &extra = {})
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral(TESSRO_FIXTURE_PYTHON),
                 QStringList{TestSupport::sourcePath(QStringLiteral("tools/make-workbooks.py")), folder} + extra);
    python.closeWriteChannel();
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

} // namespace WorkbookFixture
