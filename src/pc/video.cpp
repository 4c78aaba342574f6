// The VGA adapter and its BIOS services: modes, font, cursor, display
// combination, and the retrace and blanking timing of the 70 Hz text mode.
#include "pc/video.h"

#include <algorithm>
#include <string_view>

#include "pc/backend.h"
#include "pc/clock.h"
#include "pc/devices.h"

namespace pc {
namespace {

// The one adapter state that Video(), the int 10h services and the port handlers all share;
// SetVideoMode and ResetVideo replace it whole.
VideoState video;

// The adapter's 16-colour set in DAC entries 0-63 (the 64 EGA colours).
void LoadEgaColours() {
  // Each entry n takes its colour from six bits: bits 2/5 red, 1/4 green, 0/3 blue, the low bit
  // worth 42 and the high bit 21. Entry 20 gives 42, 21, 0, and entry 63 gives 63, 63, 63.
  for (int n = 0; n < 64; ++n) {
    const auto level = [n](int low_bit, int high_bit) {
      return static_cast<uint8_t>(((n >> low_bit) & 1) * 42 + ((n >> high_bit) & 1) * 21);
    };
    video.dac[n * 3 + 0] = level(2, 5);
    video.dac[n * 3 + 1] = level(1, 4);
    video.dac[n * 3 + 2] = level(0, 3);
  }
}

// Mode 13h's default colours: the 16 text colours, a grey ramp, then hues.
void LoadGraphicsColours() {
  // Text colour i takes EGA entry kText[i]: 6 takes 20, and 8..15 take 56..63.
  static constexpr int kText[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  std::array<uint8_t, 768> ega{};
  LoadEgaColours();
  // The 64 EGA colours (192 bytes) are kept aside, so each of the 16 lookups reads an EGA colour
  // and never an entry this function has already rewritten.
  std::copy_n(video.dac.begin(), 192, ega.begin());
  for (int i = 0; i < 16; ++i) std::copy_n(&ega[kText[i] * 3], 3, &video.dac[i * 3]);
  for (int i = 0; i < 16; ++i) {
    // A 16-step grey ramp in entries 16..31: i = 0 gives 0, i = 7 gives 29, i = 15 gives 63.
    const auto grey = static_cast<uint8_t>(i * 63 / 15);
    std::fill_n(&video.dac[(16 + i) * 3], 3, grey);
  }
  for (int i = 32; i < 256; ++i) {
    // Entries 32..255 run through 24 hues per band, each band darker by a ninth. Entry 32 gives
    // 63, 0, 0 and entry 40 gives 0, 63, 32.
    const int hue = (i - 32) % 24, band = (i - 32) / 24;
    const int ramp = hue < 8 ? hue * 8 : hue < 16 ? 63 : (24 - hue) * 8;
    const auto fade = [band](int v) { return static_cast<uint8_t>(std::min(63, v) * (9 - band) / 9); };
    video.dac[i * 3 + 0] = fade(63 - ramp);
    video.dac[i * 3 + 1] = fade(ramp);
    video.dac[i * 3 + 2] = fade(hue >= 8 ? 63 - ramp / 2 : ramp / 2);
  }
}

}  // namespace

VideoState& Video() { return video; }

// Register 0Ch is the high byte and 0Dh the low byte: 01h and 90h give cell 400.
uint16_t CrtcStartCell() { return static_cast<uint16_t>(video.crtc[0x0C] << 8 | video.crtc[0x0D]); }
uint8_t CrtcRowScan() { return video.crtc[0x08] & 0x1F; }
bool CursorVisible() { return video.mode == 0x03 && !(video.cursor_start & 0x20); }

void SetVideoMode(uint8_t mode) {
  Spend(devices::kServiceCostNs);
  // The font survives the state reset. Mode 13h keeps it, and every other mode is forced to 03h
  // and gets the adapter font back.
  const std::array<uint8_t, 256 * 16> font = video.font;
  video = VideoState{};
  video.font = font;
  video.mode = mode;
  if (mode == 0x13) {
    LoadGraphicsColours();
    return;
  }
  video.mode = 0x03;
  video.font = kAdapterFont;
  LoadEgaColours();
  for (size_t i = 0; i < video.text.size(); i += 2) {
    video.text[i] = ' ';
    video.text[i + 1] = 0x07;
  }
}

void SetCursorShape(uint8_t start, uint8_t end) {
  Spend(devices::kServiceCostNs);
  video.cursor_start = start;
  video.cursor_end = end;
}

// No range check and no time cost. Rows beyond 25 are allowed, since the runtime's teletype output
// lets the cursor go past the screen.
void SetCursorPosition(uint8_t row, uint8_t col) {
  video.cursor_row = row;
  video.cursor_col = col;
}

CursorPlace ReadCursorPosition() { return {video.cursor_row, video.cursor_col}; }

void LoadUserFont(std::span<const uint8_t> table, uint16_t count, uint16_t first, uint8_t bytes_per_glyph) {
  Spend(devices::kServiceCostNs);
  for (size_t g = 0; g < count && first + g < 256; ++g) {
    for (size_t line = 0; line < 16; ++line) {
      const size_t at = g * bytes_per_glyph + line;
      video.font[(first + g) * 16 + line] = line < bytes_per_glyph && at < table.size() ? table[at] : 0;
    }
  }
}

DisplayCombination ReadDisplayCombination() {
  Spend(devices::kServiceCostNs);
  if (!CurrentBackend().HasDisplay()) return {0x00, 0x00};  // unsupported
  return {CurrentConfig().display_al, CurrentConfig().display_bl};
}

uint8_t BiosVideoMode() { return video.mode; }
uint8_t* TextMemory() { return video.text.data(); }
uint8_t* GraphicsMemory() { return video.graphics.data(); }

// 64,000 bytes cost one frame, so 32,000 bytes cost half a frame.
void VideoMemoryWritten(uint32_t bytes) { Spend(int64_t{bytes} * kFrameNs / (320 * 200)); }

// A frame begins with the vertical retrace (two lines); every line begins
// with its blanking interval.
void WaitRetraceStart() {
  Spend(devices::kServiceCostNs);
  // The time after the service cost is rounded up to the next frame start, never the current one:
  // a call made exactly at a frame start waits a whole frame.
  AdvanceTo((NowNs() / kFrameNs + 1) * kFrameNs);
}

void WaitBlankingStart() {
  Spend(devices::kServiceCostNs);
  AdvanceTo((NowNs() / kScanLineNs + 1) * kScanLineNs);
}

namespace devices {

void VgaWritePort(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C7:
      video.dac_read_index = value;
      video.dac_read_component = 0;
      break;
    case 0x3C8:
      video.dac_write_index = value;
      video.dac_component = 0;
      break;
    case 0x3C9:
      // The write index wraps from 255 to 0 after every third component, and each component keeps
      // only its six low bits.
      video.dac[video.dac_write_index * 3 + video.dac_component] = value & 0x3F;
      if (++video.dac_component == 3) {
        video.dac_component = 0;
        ++video.dac_write_index;
      }
      break;
    case 0x3D4: video.crtc_index = value; break;
    case 0x3D5:
      // Indexes past 18h are ignored on write and read back as FFh.
      if (video.crtc_index < video.crtc.size()) video.crtc[video.crtc_index] = value;
      break;
    default: break;
  }
}

uint8_t VgaReadPort(uint16_t port, int64_t now_ns) {
  if (port == 0x3C8) return video.dac_write_index;
  if (port == 0x3C9) {
    const uint8_t value = video.dac[video.dac_read_index * 3 + video.dac_read_component];
    if (++video.dac_read_component == 3) {
      video.dac_read_component = 0;
      ++video.dac_read_index;
    }
    return value;
  }
  if (port == 0x3D5) return video.crtc_index < video.crtc.size() ? video.crtc[video.crtc_index] : 0xFF;
  // 3DAh: bit 3 in the vertical retrace, bit 0 in any blanking.
  const bool retrace = now_ns % kFrameNs < 2 * kScanLineNs;
  const bool blank = now_ns % kScanLineNs < kScanLineNs / 5;
  // Bit 3 is set in the first two scan lines of a frame. Bit 0 is set then too, and also in the
  // first fifth of every line.
  return static_cast<uint8_t>((retrace ? 0x08 : 0) | (retrace || blank ? 0x01 : 0));
}

// Power-on: the DOS prompt from which the program was started.
void ResetVideo() {
  // Unlike a mode set, this spends no time and restores the adapter font. The prompt's characters
  // go into row 0 with attribute 07h, and the cursor waits at the start of row 1.
  video = VideoState{};
  video.font = kAdapterFont;
  LoadEgaColours();
  for (size_t i = 0; i < video.text.size(); i += 2) {
    video.text[i] = ' ';
    video.text[i + 1] = 0x07;
  }
  constexpr std::string_view kPrompt = "C:\\>ZULANDER";
  for (size_t i = 0; i < kPrompt.size(); ++i) video.text[i * 2] = static_cast<uint8_t>(kPrompt[i]);
  video.cursor_row = 1;
}

}  // namespace devices
}  // namespace pc
