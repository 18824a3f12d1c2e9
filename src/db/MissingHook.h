#pragma once
// The hooks that lower layers declare are filled in by the application at
// start-up. One found empty when it is needed is a fault of the program: the
// user is told and the log names the hook, and the command does nothing
// instead of going on some other way.

void reportMissingHook(const char *hook);
