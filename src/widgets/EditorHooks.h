#pragma once
// What an editor window needs from the printer choice and the print preview.
// The application fills these in at start-up; an empty hook is reported as
// a fault of the program when its command runs.

#include <functional>

class DalvoDialog;
class QPrinter;

struct EditorHooks
{
    // Runs the printer choice for the printer; 1 means "print".
    std::function<int(QPrinter *printer)> choosePrinter;
    // Opens the modal preview of the editor's pages.
    std::function<void(DalvoDialog *editor)> preview;

    static EditorHooks &instance();
};
