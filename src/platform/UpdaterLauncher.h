#pragma once
// Starts the program that installs a downloaded update package, detached,
// so that it outlives this process. Tests install a handler or point the
// program path at a stub.

#include <QString>

#include <functional>

class UpdaterLauncher
{
public:
    using Handler = std::function<bool(const QString &program, const QString &package)>;

    // The updater below the program folder, relative to the working directory.
    static QString program();
    static void setProgram(const QString &program);

    // Starts the updater with the package's absolute path as its only
    // argument; false, and nothing started, where others could swap the
    // package or a folder on the way to it before the updater opens it.
    static bool start(const QString &packagePath);

    static Handler setHandler(const Handler &handler);
};
