// Captures of what the adapter shows: the frame as pixels, the text as UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/text_screen.h"

namespace host {

// One frame as the monitor shows it: 720x400 in text mode, 320x200 in mode
// 13h; RGB, 8 bits per component. `frame_number` drives blink and cursor.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};
Frame RenderFrame(int64_t frame_number);

// The same frame as 32-bit words 0xFFRRGGBB, the form a window is drawn from.
struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
void RenderPixelsInto(FramePixels& frame, int64_t frame_number);
void ToRgb(const FramePixels& pixels, Frame& frame);

bool WritePng(const std::string& path, const Frame& frame);
// The same into an open file, which stays open.
bool WritePng(std::FILE* file, const Frame& frame);

// The 25 visible rows from the CRTC start cell: 4,000 bytes of cells, and the
// same as UTF-8 text (code page 437 mapped to Unicode), rows ended by '\n'.
std::array<uint8_t, screen::TextScreen::kBytes> VisibleCells();
std::string VisibleText();
std::string Cp437ToUtf8(uint8_t c);

// The state a frame is drawn from, to compare screens exactly: in text mode
// the 4,000 bytes of VisibleCells, the row scan and the 768-byte DAC; in
// mode 13h the 64,000 pixels and the DAC.
std::vector<uint8_t> ScreenState();

}  // namespace host
