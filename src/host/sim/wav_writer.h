// A mono 16-bit PCM WAV file written as samples arrive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace host {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  bool Open(const std::string& path, int rate_hz);
  void Write(std::span<const int16_t> samples);
  void Close();  // fixes the header's sizes

 private:
  std::FILE* file_ = nullptr;
  uint32_t sample_count_ = 0;
  int rate_hz_ = 0;
};

}  // namespace host
