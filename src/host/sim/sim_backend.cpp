// The sim back end: the clock moves exactly as far as the machine asks.
#include "host/sim/sim_backend.h"

#include <limits>

#include "pc/clock.h"

namespace host::sim {

constexpr int kTimedOutExitCode = 124;

SimBackend::SimBackend(int64_t max_time_ns) : max_time_ns_(max_time_ns) {}

int64_t SimBackend::Advance(int64_t t_ns) {
  if (script_) script_->RunUntil(t_ns);
  if (t_ns >= max_time_ns_ && !timed_out_) {
    timed_out_ = true;
    pc::RequestStop(kTimedOutExitCode);
  }
  return t_ns;
}

int64_t SimBackend::NextWakeNs() const {
  const int64_t deadline = timed_out_ ? std::numeric_limits<int64_t>::max() : max_time_ns_;
  return script_ ? std::min(deadline, script_->NextWakeNs()) : deadline;
}

void SimBackend::QueueAudio(std::span<const int16_t> samples) {
  if (wav_) wav_->Write(samples);
}

}  // namespace host::sim
