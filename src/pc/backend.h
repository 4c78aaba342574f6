// What a host back end provides to the emulated PC: time, input, output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pc {

class Backend {
 public:
  virtual ~Backend() = default;

  // False when there is no display to show the adapter on: the display
  // combination then answers "no VGA".
  virtual bool HasDisplay() const = 0;

  // The machine wants to move its clock to `t_ns`. The sim back end simply
  // agrees; a real back end sleeps until its wall clock gets there (or
  // answers with its later wall time when the program is behind). Input that
  // arrives meanwhile is queued into the machine with pc::QueueScanCode and
  // the mouse host calls.
  virtual int64_t Advance(int64_t t_ns) = 0;

  // The latest machine time the clock may reach before Advance must be called
  // again (a scripted event, a frame to present).
  virtual int64_t NextWakeNs() const = 0;

  // Sound: does the back end want samples, and takes them (mono, signed
  // 16-bit, at pc::kOplRateHz) as machine time passes.
  virtual bool WantsAudio() const { return false; }
  virtual void QueueAudio(std::span<const int16_t> /*samples*/) {}
};

}  // namespace pc
