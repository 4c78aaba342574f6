// Stop signals (SIGINT, SIGTERM, SIGHUP) on the host. The first asks the
// program to end through its exit steps and interrupts a blocking host call;
// a second ends the process at once with 128 + the signal number.
#pragma once

namespace host::posix {

// Keeps stop signals away from this thread and from the threads it starts
// afterwards (a library's audio thread), so that they reach the program's.
void BlockStopSignals();

// Installs the handlers, without SA_RESTART, and lets the signals reach this
// thread. `on_stop` receives 128 + the signal number inside the handler and
// must be async-signal-safe. Writes to a closed pipe fail instead of ending
// the process.
void InstallStopSignals(void (*on_stop)(int exit_code));

// A stop signal has arrived since the handlers were installed.
bool StopSignalArrived();

}  // namespace host::posix
