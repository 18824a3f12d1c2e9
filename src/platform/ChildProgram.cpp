/*
 * Starts other programs with an environment that suits them. Tools get a fixed locale, while the
 * user's programs get back the values the user had before setOwnVariable replaced them. That
 * method records each original value in a shared map, which usersEnvironment and openUrl read.
 * Both ways of starting a user's program also hold back inheritable descriptors during the start.
 */
#include "platform/ChildProgram.h"

#include "platform/ToolLocale.h"

#include <QDesktopServices>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QVector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The variables this program set for itself, each with the user's value
// (a null one where the user had none).
QMap<QByteArray, QByteArray> &usersValues()
{
    static QMap<QByteArray, QByteArray> values;
    return values;
}

void put(const QByteArray &name, const QByteArray &value)
{
    // Null means not set, while an empty value is a variable set to nothing; testing isEmpty here
    // would mix up the two.
    if (value.isNull())
        qunsetenv(name.constData());
    else
        qputenv(name.constData(), value);
}

// The descriptors this process lets its children inherit (the folders
// Firebird works in, which gbak reaches through them), closed to the
// children started while the object stands: a program of the user's may run
// long after this one and would hold their locks meanwhile.
class KeptDescriptors
{
public:
    KeptDescriptors()
    {
        // Each entry is named after an open descriptor. QDir::System also lists those whose link
        // leads to no ordinary file, such as sockets and pipes.
        const QStringList open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System);
        for (const QString &name : open) {
            bool number = false;
            const int fd = name.toInt(&number);
            // Names such as "." are no numbers and give -1, as do descriptors 0 to 2, which the
            // child keeps.
            const int flags = number && fd > STDERR_FILENO ? ::fcntl(fd, F_GETFD) : -1;
            // Remembers just the descriptors changed here, so that the destructor does not open to
            // children one that was closed to them before.
            if (flags >= 0 && !(flags & FD_CLOEXEC) && ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0)
                m_inherited << fd;
        }
    }
    ~KeptDescriptors()
    {
        for (int fd : qAsConst(m_inherited))
            ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
    }
    // The end of a copy would clear the flags while the first object still stands.
    KeptDescriptors(const KeptDescriptors &) = delete;
    KeptDescriptors &operator=(const KeptDescriptors &) = delete;

private:
    QVector<int> m_inherited;
};

bool isLocaleVariable(const QString &name)
{
    return name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_"));
}

} // namespace

QProcessEnvironment ChildProgram::toolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, but gettext looks at LANGUAGE first, so
    // the user's values are removed before the new ones go in.
    for (const QString &name : environment.keys()) {
        if (isLocaleVariable(name))
            environment.remove(name);
    }
    environment.insert(QStringLiteral("LANG"), QLatin1String(ToolLocale::name()));
    environment.insert(QStringLiteral("LC_ALL"), QLatin1String(ToolLocale::name()));
    return environment;
}

QProcessEnvironment ChildProgram::usersEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto own = usersValues().cbegin(); own != usersValues().cend(); ++own) {
        const QString name = QString::fromLocal8Bit(own.key());
        if (own.value().isNull())
            environment.remove(name);
        else
            environment.insert(name, QString::fromLocal8Bit(own.value()));
    }
    return environment;
}

void ChildProgram::startTool(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProcessEnvironment(toolEnvironment());
    process.start(program, arguments);
}

bool ChildProgram::startUsersProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(usersEnvironment());
    // Has to stand before the start, as the child gets its descriptors then; it is undone when the
    // function returns.
    const KeptDescriptors kept;
    return process.startDetached();
}

// QDesktopServices takes no environment of its own, so this process takes on the user's values for
// the call and then returns to its own.
bool ChildProgram::openUrl(const QUrl &url)
{
    QMap<QByteArray, QByteArray> programs;
    for (auto own = usersValues().cbegin(); own != usersValues().cend(); ++own) {
        // The current value is saved before put overwrites it, with null again for a variable that
        // is not set.
        programs.insert(own.key(), qEnvironmentVariableIsSet(own.key().constData()) ? qgetenv(own.key().constData())
                                                                                   : QByteArray());
        put(own.key(), own.value());
    }
    bool started = false;
    {
        const KeptDescriptors kept;
        started = QDesktopServices::openUrl(url);
    }
    for (auto own = programs.cbegin(); own != programs.cend(); ++own)
        put(own.key(), own.value());
    return started;
}

void ChildProgram::setOwnVariable(const char *name, const QByteArray &value)
{
    const QByteArray key(name);
    // The first call alone records: if the user had 1 and this program sets 2 and then 3, the map
    // keeps 1. Otherwise the second call would record the program's own 2 as the user's.
    if (!usersValues().contains(key))
        usersValues().insert(key, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    qputenv(name, value);
}
