/*
 * Reads a setting as a number; a stored but empty text also gives the fallback.
 */
#include "db/StoredSetting.h"

#include "db/DalvoHelpers.h"

int StoredSetting::intOr(int fallback) const
{
    return isStored() && !m_text.isEmpty() ? stringToInt(m_text) : fallback;
}
