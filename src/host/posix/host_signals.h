// Stop signals (SIGINT, SIGTERM, SIGHUP) on the host. The first asks the
// program to end through its exit steps and interrupts a blocking host call;
// a second ends the process at once with 128 + the signal number.
#pragma once

#include <signal.h>

namespace host::posix {

// Installs the handlers with sigaction, without SA_RESTART, and lets the
// signals reach this thread. Writes to a closed pipe fail from then on
// instead of ending the process.
void InstallStopSignals();

// Who is told of the first stop signal: `on_stop` receives 128 + the signal
// number, inside the handler, so it must be async-signal-safe. A signal that
// came before is passed on at once.
void SetStopHandler(void (*on_stop)(int exit_code));

// A stop signal has arrived since the handlers were installed.
bool StopSignalArrived();

// While one lives, stop signals wait in this thread, and the threads started
// meanwhile (a library's audio or drawing threads) never take them: they
// reach the program's thread, where they interrupt its blocking calls.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace host::posix
