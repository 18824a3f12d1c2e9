/*
 * Puts the calling thread under the fixed locale while the object lives; destroy it on that same
 * thread.
 */
#include "platform/ToolLocale.h"

#include <QDebug>

ToolLocale::ToolLocale() : m_fixed(::newlocale(LC_ALL_MASK, name(), locale_t(nullptr)))
{
    if (m_fixed)
        m_previous = ::uselocale(m_fixed);
    else
        qWarning() << "the locale" << name() << "is missing";
}

ToolLocale::~ToolLocale()
{
    if (!m_fixed)
        return;
    ::uselocale(m_previous);
    ::freelocale(m_fixed);
}
