// The title animation: the title picture mapped as a rotating and zooming
// texture onto the 320x200 256-colour screen for ten seconds of ticks.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

using RotationTable = std::array<int16_t, 256>;

struct TitleState {
  uint8_t* TitleTexture = nullptr;  // 256 x 256 texels from DOS while the intro runs
  RotationTable SinTable{};
  RotationTable CosTable{};
  RotationTable RowSinTable{};  // a row step covers 1.2 column steps
  RotationTable RowCosTable{};
  uint16_t Scale = 256;  // 256 = one texel per pixel
  uint8_t Angle = 0;     // 256 steps to a full turn
  bool Skip = false;     // a mouse button was seen
};
inline TitleState title;

void BuildRotationTables();
void DrawRotozoom(uint16_t centre_u, uint16_t centre_v, uint16_t scale, uint8_t angle);
// Scale and angle for tick t of the timeline; what t does not set stays.
void StepTimeline(uint16_t t);
void TitleIntro();

}  // namespace machine
