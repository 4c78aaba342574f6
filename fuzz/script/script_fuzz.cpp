// Arbitrary text as a sim script: the parser must stay inside its input
// (ASan), never compute out of range (UBSan), and accept only commands whose
// values the runner can use as they stand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/sim/keys.h"
#include "host/sim/script.h"

namespace {

constexpr int64_t kMaxDurationNs = 1'000'000'000'000'000;

bool InRange(const host::sim::Command& c) {
  const auto& a = c.args;
  if (c.line < 1 || c.duration_ns < 0 || c.duration_ns > kMaxDurationNs) return false;
  if (c.verb == "key" || c.verb == "hold") return !a.empty() && host::sim::KeyByName(a[0]).has_value();
  if (c.verb == "mouse" && a.at(0) == "move")
    return c.x >= -32767 && c.x <= 32767 && c.y >= -32767 && c.y <= 32767;
  if (c.verb == "mouse")
    return (c.x == 0 && c.y == 0 && a.size() == 2) || (c.x >= 1 && c.x <= 80 && c.y >= 1 && c.y <= 25);
  return c.verb == "wait" || c.verb == "type" || c.verb == "until" || c.verb == "expect" ||
         c.verb == "expect-not" || c.verb == "shot";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto commands = host::sim::ParseScript(text, error);
  if (!commands) {
    if (!error.starts_with("line ")) std::abort();
    return 0;
  }
  for (const host::sim::Command& c : *commands) {
    if (!InRange(c)) std::abort();
  }
  return 0;
}
