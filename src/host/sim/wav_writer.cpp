// A mono 16-bit PCM WAV file: a 44-byte header whose sizes are fixed on Close.
#include "host/sim/wav_writer.h"

#include <array>

namespace host {
namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  Put16(p, static_cast<uint16_t>(v));
  Put16(p + 2, static_cast<uint16_t>(v >> 16));
}

// Builds the header for `samples` samples at 2 bytes each. The RIFF size is the 36 header bytes
// after its own 8 plus the data: 1000 samples give 2000 data bytes and a RIFF size of 2036.
std::array<uint8_t, 44> Header(int rate_hz, uint32_t samples) {
  std::array<uint8_t, 44> h{};
  const uint32_t data_bytes = samples * 2;
  auto tag = [&h](int at, const char* s) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(s[i]);
  };
  tag(0, "RIFF");
  Put32(&h[4], 36 + data_bytes);
  tag(8, "WAVE");
  tag(12, "fmt ");
  Put32(&h[16], 16);
  Put16(&h[20], 1);  // PCM
  Put16(&h[22], 1);  // mono
  Put32(&h[24], static_cast<uint32_t>(rate_hz));
  // Byte rate here and block alignment below: 2 bytes per frame, since each frame is one 16-bit
  // mono sample.
  Put32(&h[28], static_cast<uint32_t>(rate_hz) * 2);
  Put16(&h[32], 2);
  Put16(&h[34], 16);
  tag(36, "data");
  Put32(&h[40], data_bytes);
  return h;
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int rate_hz) {
  // Closing first finishes any file already open, so that file gets its real sizes.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  rate_hz_ = rate_hz;
  sample_count_ = 0;
  // The zero sizes only hold the place; Close writes the real header over them.
  const auto h = Header(rate_hz_, 0);
  return std::fwrite(h.data(), 1, h.size(), file_) == h.size();
}

void WavWriter::Write(std::span<const int16_t> samples) {
  if (!file_) return;
  // Little-endian on every host we build for; write bytes to be sure.
  std::array<uint8_t, 4096> buf;
  size_t i = 0;
  while (i < samples.size()) {
    size_t n = 0;
    // Each pass fills at most 2048 samples (4096 bytes) and hands them to one fwrite.
    for (; n < buf.size() / 2 && i < samples.size(); ++n, ++i) {
      Put16(&buf[2 * n], static_cast<uint16_t>(samples[i]));
    }
    std::fwrite(buf.data(), 2, n, file_);
  }
  sample_count_ += static_cast<uint32_t>(samples.size());
}

void WavWriter::Close() {
  if (!file_) return;
  const auto h = Header(rate_hz_, sample_count_);
  // Rewinding to offset 0 puts the final header over the placeholder; the samples after it stay as
  // written.
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), file_);
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace host
