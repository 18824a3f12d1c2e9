#pragma once
// Writes the spreadsheet fixtures of tools/make-workbooks.py, or the damaged
// legacy workbooks of tools/make-damaged-xls.py, into a folder.

#include "TestSupport.h"

#include <QHash>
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

// The folder with the files the script writes for the arguments, written
// once per test program and shared by every caller, who reads them and
// changes none; empty when the script failed. A key given stands for the
// arguments where they name an input file: its contents, not its name.
inline QString madeOnce(const QString &script, const QStringList &arguments, const QByteArray &key = QByteArray())
{
    static const TestSupport::TempDir folders;
    static QHash<QByteArray, QString> made;
    const QByteArray call =
        script.toUtf8() + '\n' + (key.isEmpty() ? arguments.join(QLatin1Char('\n')).toUtf8() : key);
    const auto known = made.constFind(call);
    if (known != made.constEnd())
        return known.value();
    const QString folder = folders.path(QString::number(made.size()));
    if (!run(script, folder, arguments))
        return QString();
    made.insert(call, folder);
    return folder;
}

// The legacy workbooks of makeDamaged, 2 MB and too-large.xls with them,
// written once per test program; empty when they could not be.
inline QString damagedOnce()
{
    return madeOnce(QStringLiteral("make-damaged-xls.py"), {QStringLiteral("2"), QStringLiteral("large")});
}

} // namespace WorkbookFixture
