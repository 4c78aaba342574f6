// Stop signals through sigaction: no SA_RESTART, so that an open, read or
// write that waits for ever returns with EINTR and the program can end.
#include "host/posix/host_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace host::posix {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> stop_signals{0};
std::atomic<int> stop_exit_code{0};
std::atomic<void (*)(int)> stop_handler{nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<void (*)(int)>::is_always_lock_free);

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kStopSignals) sigaddset(&set, s);
  return set;
}

void OnStopSignal(int signal) {
  if (stop_signals.fetch_add(1) > 0) _exit(128 + signal);
  stop_exit_code.store(128 + signal);
  if (auto* on_stop = stop_handler.load()) on_stop(128 + signal);
}

}  // namespace

void InstallStopSignals() {
  stop_signals.store(0);
  stop_exit_code.store(0);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_mask = StopSet();  // one handler at a time
  action.sa_flags = 0;         // no SA_RESTART
  for (int s : kStopSignals) sigaction(s, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void SetStopHandler(void (*on_stop)(int exit_code)) {
  const StopSignalsHeld held;
  stop_handler.store(on_stop);
  if (const int code = stop_exit_code.load(); code != 0 && on_stop) on_stop(code);
}

bool StopSignalArrived() { return stop_signals.load() > 0; }

StopSignalsHeld::StopSignalsHeld() {
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace host::posix
