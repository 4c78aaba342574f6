// The title animation: the picture zooms out, stands, spins away and fades,
// or fades at once on a key or a mouse button.
#include "machine/title_intro.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "machine/system.h"
#include "machine/title_picture.h"
#include "pc/dos.h"
#include "pc/runtime.h"
#include "pc/video.h"
#include "screen/mouse.h"
#include "screen/screen.h"

namespace machine {
namespace {

// 0x1000 paragraphs of 16 bytes are 65,536 bytes, one 256 x 256 texture.
constexpr uint16_t kTextureParagraphs = 0x1000;  // 65,536 bytes
constexpr int kTextureSide = 256;
// (256 - 200) / 2 = 28 centres the 200 picture rows in the texture, and (320 - 256) / 2 = 32 takes
// the middle 256 columns.
constexpr int kFirstTextureRow = 28;
constexpr int kFirstPictureColumn = 32;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
// 0x8000 is 128.0 in 8.8 fixed point, the texture's middle in both directions.
constexpr uint16_t kTextureCentre = 0x8000;
// At 50 ticks a second, 500 ticks start the fade after ten seconds.
constexpr uint16_t kFadeStartTick = 500;

int16_t Rounded(double v) { return static_cast<int16_t>(std::lround(v)); }

// Texture rows 28..227 hold the picture's rows, its middle 256 columns.
void LoadTitleTexture() {
  uint8_t* texture = title.TitleTexture;
  // Rows 0-27 and 228-255 stay palette index 0 around the picture.
  std::fill_n(texture, kTextureSide * kTextureSide, uint8_t{0});
  for (int r = 0; r < kScreenHeight; ++r) {
    std::copy_n(&TitlePicture[r * kScreenWidth + kFirstPictureColumn], kTextureSide,
                &texture[(r + kFirstTextureRow) * kTextureSide]);
  }
}

// scale x table value / 256, truncated toward zero, kept as 16 bits.
uint16_t Step(uint16_t scale, int16_t table_value) {
  // Negative products wrap to large values: scale 250 with -256 gives -250, stored as 65,286,
  // which adds like a subtraction.
  return static_cast<uint16_t>(int32_t{scale} * table_value / 256);
}

}  // namespace

void BuildRotationTables() {
  constexpr double kQuarterTurn = std::numbers::pi / 2;
  for (int i = 0; i < 256; ++i) {
    const double x = i * std::numbers::pi / 128;
    title.SinTable[i] = Rounded(256 * std::sin(x));
    title.CosTable[i] = Rounded(256 * std::cos(x));
    // Row tables are a quarter turn ahead, so a row step is perpendicular to a column step; at
    // angle 0 they give RowCos 0 and RowSin round(307.2) = 307.
    title.RowSinTable[i] = Rounded(256 * std::sin(x + kQuarterTurn) * 1.2);
    title.RowCosTable[i] = Rounded(256 * std::cos(x + kQuarterTurn) * 1.2);
  }
}

void DrawRotozoom(uint16_t centre_u, uint16_t centre_v, uint16_t scale, uint8_t angle) {
  const uint16_t du = Step(scale, title.CosTable[angle]);
  const uint16_t dv = Step(scale, title.SinTable[angle]);
  const uint16_t ru = Step(scale, title.RowCosTable[angle]);
  const uint16_t rv = Step(scale, title.RowSinTable[angle]);
  // U and V are 8.8 texture coordinates that wrap at 65,536.
  auto row_u = static_cast<uint16_t>(centre_u - 160 * du - 100 * ru);
  auto row_v = static_cast<uint16_t>(centre_v - 160 * dv - 100 * rv);
  const uint8_t* texture = title.TitleTexture;
  uint8_t* pixel = pc::GraphicsMemory();
  for (int y = 0; y < kScreenHeight; ++y) {
    uint16_t u = row_u, v = row_v;
    for (int x = 0; x < kScreenWidth; ++x) {
      // The step is added before the first sample, so each row starts one step past row_u.
      u = static_cast<uint16_t>(u + du);
      v = static_cast<uint16_t>(v + dv);
      *pixel++ = texture[(v & 0xFF00) | (u >> 8)];
    }
    row_u = static_cast<uint16_t>(row_u + ru);
    row_v = static_cast<uint16_t>(row_v + rv);
  }
  pc::VideoMemoryWritten(kScreenWidth * kScreenHeight);
}

void StepTimeline(uint16_t t) {
  if (t < 125) {
    // From scale 0, where every pixel samples one texel, up to 248; the angle stays as TitleIntro
    // set it.
    title.Scale = static_cast<uint16_t>(2 * t);
  } else if (t < 250) {
    title.Scale = 250;
  } else {
    const uint32_t spin = t - 250u;
    // The spin speeds up with the square of elapsed ticks: t = 350 gives angle 10,000 / 100 = 100.
    title.Angle = static_cast<uint8_t>(spin * spin / 100 % 256);
    // After tick 350 the scale grows 4 per tick, so t = 400 gives 450; between 250 and 350 it
    // stays at the 250 set earlier.
    if (t > 350) title.Scale = static_cast<uint16_t>(4 * (t - 350) + 250);
  }
}

void TitleIntro() {
  title.TitleTexture = pc::dos::Allocate(kTextureParagraphs);
  if (title.TitleTexture == nullptr) {
    pc::WriteLine("Not enough memory");
    pc::Halt(0);
  }
  screen::SetGraphicsMode();
  screen::BlackPalette();
  LoadTitleTexture();
  std::copy_n(TitlePalette, kPaletteBytes, screen::state.CurrentPalette.begin());
  screen::WritePalette();
  BuildRotationTables();

  title.Scale = 256;
  title.Angle = 0;
  title.Skip = false;
  // Zeroing TickCount starts the timeline at its beginning; a pause freezes the animation with it.
  state.TickCount = 0;
  screen::state.FadeLevel = 64;
  // No wait for the retrace: drawing a frame takes about one frame's time.
  do {
    StepTimeline(state.TickCount);
    DrawRotozoom(kTextureCentre, kTextureCentre, title.Scale, title.Angle);
    if (screen::mouse.LeftButtonDown || screen::mouse.RightButtonDown) title.Skip = true;
    // Skip stays set and a waiting key is not consumed until after the loop, so once the fade
    // starts it keeps going every frame until FadeLevel reaches 2.
    if (state.TickCount >= kFadeStartTick || pc::KeyWaiting() || title.Skip) {
      screen::state.FadeStep = -1;
      screen::ShowPaletteAt(screen::state.FadeLevel);
    }
  } while (screen::state.FadeLevel != 2);

  // Drops the key that skipped the animation so it does not reach the next screen.
  pc::DiscardKeys();
  screen::SetTextMode();
  pc::dos::Free(title.TitleTexture);
  title.TitleTexture = nullptr;
}

}  // namespace machine
