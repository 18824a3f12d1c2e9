#pragma once
// Points QSettings, in every format and scope, at a temporary folder of its
// own for the object's lifetime, so that test programs running side by side
// (or a second build's run of the same program) never read, write or clear
// each other's settings nor the user's. Create it before the first QSettings
// object of the test; a QSettings object made earlier keeps its old file.

#include "TestSupport.h"

#include <QSettings>
#include <QString>

namespace TestSupport {

class SettingsFolder
{
public:
    SettingsFolder()
    {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, m_dir.path(QStringLiteral("user")));
            QSettings::setPath(format, QSettings::SystemScope, m_dir.path(QStringLiteral("system")));
        }
    }

    QString path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

} // namespace TestSupport
