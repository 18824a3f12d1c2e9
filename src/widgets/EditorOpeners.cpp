/*
 * Keeps the program-wide pointer to the current openers, null until install() sets it and not
 * deleted here.
 */
#include "widgets/EditorOpeners.h"

namespace {
EditorOpeners *installed = nullptr;
}

EditorOpeners *EditorOpeners::install(EditorOpeners *openers)
{
    EditorOpeners *previous = installed;
    installed = openers;
    return previous;
}

EditorOpeners *EditorOpeners::instance()
{
    return installed;
}
