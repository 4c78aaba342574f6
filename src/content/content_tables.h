// The index of the content region, generated from the content sources into
// the program's initialised data.
#pragma once

#include <cstdint>

namespace content {

#pragma pack(push, 1)
struct MenuRecord {
  uint8_t LeftCount;
  uint8_t RightCount;
  uint8_t FirstItemRow;
  uint8_t LeftX;
  uint8_t LeftWidth;
  uint8_t RightX;
  uint8_t RightWidth;
  int32_t BlockOffset[33];  // 0: the menu's screen, k: item k
  int32_t BlockSize[33];
  uint8_t Reserved[132];
  uint8_t ItemKind[32];  // ItemKind[k - 1] for item k
  uint8_t Reserved2;
};

struct DayEntry {
  uint8_t Label[13];  // length byte, then up to 12 characters
  uint16_t Start;     // byte offset within the section's block
};
#pragma pack(pop)

static_assert(sizeof(MenuRecord) == 436);
static_assert(sizeof(DayEntry) == 15);

constexpr int kMenuCount = 33;
constexpr int kSectionCount = 4;
constexpr int kDayEntries = 8;

extern MenuRecord MenuTable[kMenuCount];
extern int32_t SectionOffset[kSectionCount];  // sections of kinds 4..7
extern DayEntry DayTable[kSectionCount][kDayEntries];
extern const int32_t ContentLength;
extern const uint32_t ContentChecksum;  // of the whole region

}  // namespace content
