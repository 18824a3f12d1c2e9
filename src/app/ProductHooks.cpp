/*
 * Holds the program's single hook set, built empty on first call.
 */
#include "app/ProductHooks.h"

ProductHooks &ProductHooks::instance()
{
    static ProductHooks hooks;
    return hooks;
}
