/*
 * Holds the process's single set of import editor hooks, created on first use.
 */
#include "exchange/ImportEditors.h"

ImportEditors &ImportEditors::instance()
{
    static ImportEditors editors;
    return editors;
}
