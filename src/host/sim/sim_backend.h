// The sim back end: virtual time that moves only when the program spends it,
// a script for input, no display, sound to a WAV file if asked.
#pragma once

#include <memory>

#include "host/sim/script.h"
#include "host/sim/wav_writer.h"
#include "pc/backend.h"

namespace host::sim {

class SimBackend : public pc::Backend {
 public:
  explicit SimBackend(int64_t max_time_ns);

  void SetScript(std::unique_ptr<ScriptRunner> script) { script_ = std::move(script); }
  void SetWav(std::unique_ptr<WavWriter> wav) { wav_ = std::move(wav); }
  bool ScriptFailed() const { return script_ && script_->Failed(); }
  bool TimedOut() const { return timed_out_; }
  // The program ended by itself: script commands still to come fail.
  void ProgramEnded() {
    if (script_) script_->ProgramEnded();
  }

  bool HasDisplay() const override { return true; }
  int64_t Advance(int64_t t_ns) override;
  int64_t NextWakeNs() const override;
  bool WantsAudio() const override { return wav_ != nullptr; }
  void QueueAudio(std::span<const int16_t> samples) override;

 private:
  int64_t max_time_ns_;
  bool timed_out_ = false;
  std::unique_ptr<ScriptRunner> script_;
  std::unique_ptr<WavWriter> wav_;
};

}  // namespace host::sim
