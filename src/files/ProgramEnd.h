#pragma once
// Whether the program has been asked to end at once: the session ends (a
// logout, a closed terminal, Ctrl+C). Set from the signal handler itself,
// so that work which turns no event loop sees it at its next step.
//
// Every question asked after it is answered as a closed box, without being
// shown (Dialogs), and every long work stops at its next step as on the
// user's cancel: it takes back what it began and asks nothing more.

namespace ProgramEnd {

// Safe to call from a signal handler.
void request() noexcept;
bool requested() noexcept;
// For a test program that goes on after it has played a logout.
void forget() noexcept;

} // namespace ProgramEnd
