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

// Item kinds (MenuRecord::ItemKind): what an item does when it is chosen.
// Kinds from 14 on do nothing.
constexpr uint8_t kKindSubMenu = 0;
constexpr uint8_t kKindArticle = 1;
constexpr uint8_t kKindPlainArticle = 2;
constexpr uint8_t kKindMusic = 3;
constexpr uint8_t kKindFirstSection = 4;  // the weekly sections, in the order of their tables
constexpr uint8_t kKindLastSection = kKindFirstSection + kSectionCount - 1;
constexpr uint8_t kKindBack = 8;
constexpr uint8_t kKindProgram = 9;
constexpr uint8_t kKindSearch = 10;
constexpr uint8_t kKindArticleAndLogo = 11;
constexpr uint8_t kKindBallot = 12;
constexpr uint8_t kKindQuiz = 13;
static_assert(kKindLastSection == 7);

constexpr bool IsSectionKind(int kind) { return kind >= kKindFirstSection && kind <= kKindLastSection; }

extern MenuRecord MenuTable[kMenuCount];
extern int32_t SectionOffset[kSectionCount];  // the weekly sections, in the order of their kinds
extern DayEntry DayTable[kSectionCount][kDayEntries];
extern const int32_t ContentLength;
extern const uint32_t ContentChecksum;  // of the whole region

}  // namespace content
