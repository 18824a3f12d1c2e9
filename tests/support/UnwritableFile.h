#pragma once
// A file the program must fail to write, in a folder of the test, in one of
// four places: "full", where an old file of its name lies on a disk that
// is full; "missing", in a folder that is not there; "folder", where a
// folder stands in the file's place; "closed", in a folder that takes no
// file (write-protected, so that root is kept out too) while the object
// lives or until open() ends. After the failed write, changes()
// tells whether an old file stayed as it was and nothing was left beside
// it (neither a cut file nor a draft).

#include "SmallDisk.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace TestSupport {

class UnwritableFile
{
public:
    // kilobytes: the size of the full disk.
    UnwritableFile(const QString &folder, const QString &name, const QString &place, int kilobytes)
        : m_folder(folder), m_full(place == QLatin1String("full"))
    {
        target = folder + QLatin1Char('/') + name;
        if (m_full) {
            m_disk.reset(new SmallDisk(folder, kilobytes));
            if (!m_disk->mounted()) {
                m_skip = m_disk->reason();
                return;
            }
            QFile old(target);
            if (!old.open(QIODevice::WriteOnly) || old.write(m_oldText) != m_oldText.size()) {
                m_fault = QStringLiteral("cannot write the old file ") + target;
                return;
            }
            old.close();
            if (!m_disk->fill()) {
                m_fault = QStringLiteral("cannot fill the disk at ") + folder;
                return;
            }
        } else if (place == QLatin1String("missing")) {
            target = folder + QStringLiteral("/missing/") + name;
        } else if (place == QLatin1String("closed")) {
            if (!QDir().mkpath(folder)) {
                m_fault = QStringLiteral("cannot make the folder ") + folder;
                return;
            }
            m_closed.emplace(folder);
            if (!m_closed->holds()) {
                m_skip = QStringLiteral("this file system lets the folder take files");
                return;
            }
        } else if (!QDir().mkpath(target)) {
            m_fault = QStringLiteral("cannot make a folder at ") + target;
            return;
        }
        m_before = entries();
    }

    // Why the place cannot be made on this system: the test skips.
    QString skipReason() const { return m_skip; }
    // Empty when the place is ready; otherwise what went wrong making it.
    QString fault() const { return m_fault; }

    // Empty when an old file holds what it held, no file stands where none
    // did, and the folder holds what it held; otherwise what changed.
    QString changes() const
    {
        QStringList changed;
        if (m_full) {
            QFile old(target);
            if (!old.open(QIODevice::ReadOnly))
                changed << QStringLiteral("the old file cannot be read");
            else if (old.readAll() != m_oldText)
                changed << QStringLiteral("the old file was changed");
        } else if (QFileInfo(target).isFile()) {
            changed << QStringLiteral("a file was left at ") + target;
        }
        const QStringList now = entries();
        if (now != m_before) {
            changed << QStringLiteral("the folder held \"%1\", now \"%2\"")
                           .arg(m_before.join(QLatin1Char(' ')), now.join(QLatin1Char(' ')));
        }
        return changed.join(QStringLiteral("; "));
    }

    // The folder of "closed" takes files again.
    void open() { m_closed.reset(); }

    QString target;

private:
    QStringList entries() const
    {
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    const QByteArray m_oldText = QByteArrayLiteral("old file");
    QString m_folder;
    bool m_full;
    std::unique_ptr<SmallDisk> m_disk;
    std::optional<ReadOnlyFolder> m_closed;
    QString m_skip;
    QString m_fault;
    QStringList m_before;
};

} // namespace TestSupport
