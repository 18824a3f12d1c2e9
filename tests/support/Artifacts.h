#pragma once
// Pictures that tests leave for a person to look at, in the build tree's
// "artifacts" folder.

#include "TestSupport.h"

#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QWidget>

namespace TestSupport {

inline bool saveArtifact(QWidget *widget, const QString &name)
{
    const QString folder = binaryPath(QStringLiteral("artifacts"));
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name);
}

// A picture of the whole screen, as a person sees it: with the frames the
// window manager draws. For tests that run on a virtual display with a
// window manager (tools/with-window-manager.sh).
inline bool framedShots()
{
    return qEnvironmentVariableIsSet("TESSRO_FRAMED_SHOTS");
}

inline bool shootScreen(const QString &name)
{
    const QString folder = binaryPath(QStringLiteral("artifacts"));
    QDir().mkpath(folder);
    QTest::qWait(700); // the window manager frames and draws the window
    return QProcess::execute(QStringLiteral("import"),
                             {QStringLiteral("-window"), QStringLiteral("root"), folder + QLatin1Char('/') + name})
        == 0;
}

} // namespace TestSupport
