#pragma once
// The program's main window as a test of a user's road opens it: its
// start-up checks held back, since their timer would fire a second after
// the window is made, while the test counts the boxes of its own command (a
// test that means them runs startupChecks() itself, or keeps the timer).

#include "app/TessroAppWindow.h"
#include "WindowCheck.h"

class HeldWindow : public TessroAppWindow
{
public:
    enum StartupChecks { ChecksHeld, ChecksOnTimer };

    explicit HeldWindow(StartupChecks checks = ChecksHeld)
    {
        if (checks == ChecksHeld)
            startupTimer.stop();
    }

    using TessroAppWindow::fileMenu;
    using TessroAppWindow::startupTimer;

    // Shows the window; false when it never came up.
    bool showSettled()
    {
        show();
        return TestSupport::settled(this);
    }
};
