#pragma once
// Fills in what the lower layers ask of the program: the record editors'
// openers, printer choice and preview, and the main window's rulebook window
// and import. Called once at start, before the main window is built.
void installProgramHooks();
