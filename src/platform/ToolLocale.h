#pragma once
// The locale the program's tools work under, and a scope in which the
// calling thread works under it too: Firebird's engine runs inside this
// process, reads its setup files and converts file names under the
// thread's locale, and must do so for every user alike (see ChildProgram).

#include <locale.h>

class ToolLocale
{
public:
    // C.UTF-8: part of the C library, so present on every system.
    static const char *name() { return "C.UTF-8"; }

    ToolLocale();
    ~ToolLocale();
    ToolLocale(const ToolLocale &) = delete;
    ToolLocale &operator=(const ToolLocale &) = delete;

private:
    locale_t m_fixed;
    locale_t m_previous = nullptr;
};
