/*
 * Holds the program's one set of hooks, made on first use.
 */
#include "widgets/EditorHooks.h"

EditorHooks &EditorHooks::instance()
{
    static EditorHooks hooks;
    return hooks;
}
