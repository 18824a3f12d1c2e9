#pragma once
// Pictures that tests leave for a person to look at, in the build tree's
// "artifacts" folder.

#include "TestSupport.h"

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace TestSupport {

inline bool saveArtifact(QWidget *widget, const QString &name)
{
    const QString folder = binaryPath(QStringLiteral("artifacts"));
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name);
}

} // namespace TestSupport
