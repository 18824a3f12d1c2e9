/*
 * Keeps the running works as a stack linked through m_outer, with the innermost in one global
 * pointer. Cancelling and the questions about it concern that work alone, so works must be
 * destroyed in the reverse order of their construction.
 */
#include "files/CancellableWork.h"

#include "files/ProgramEnd.h"

namespace {

CancellableWork *running = nullptr;

} // namespace

CancellableWork::CancellableWork(const QString &cancelWords) : m_outer(running), m_words(cancelWords)
{
    running = this;
}

CancellableWork::~CancellableWork()
{
    running = m_outer;
}

void CancellableWork::finish()
{
    m_finished = true;
}

void CancellableWork::cancel()
{
    if (running)
        running->m_cancelled = true;
}

bool CancellableWork::cancelled()
{
    return running && running->m_cancelled;
}

bool CancellableWork::stopRequested()
{
    return ProgramEnd::requested() || cancelled();
}

QString CancellableWork::cancelWords()
{
    return running && running->asks() ? running->m_words : QString();
}

bool CancellableWork::answersUnasked()
{
    return running && running->m_cancelled && running->asks();
}

// Remembers its work, so that the count lowered at the end is the one raised here, whichever work
// is innermost by then.
CancellableWork::Aside::Aside() : m_work(running)
{
    if (m_work)
        ++m_work->m_aside;
}

CancellableWork::Aside::~Aside()
{
    if (m_work)
        --m_work->m_aside;
}
