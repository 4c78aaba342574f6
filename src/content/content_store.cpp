// The content region at the end of the program's own file: opened once,
// checked against its compiled checksum, read block by block, unscrambled in
// place. Any failure ends the program.
#include "content/content_store.h"

#include <string_view>

#include "content/content_checksum.h"
#include "content/content_key.h"
#include "content/content_tables.h"
#include "content/menu_state.h"
#include "pc/runtime.h"

namespace content {
namespace {

constexpr pc::dos::Handle kStandardError = 2;
constexpr uint16_t kChecksumPiece = 16384;

// The region from ContentBase to the end of the file has the compiled
// length; its checksum is the compiled one.
bool RegionIntact() {
  if (store.ContentBase < 0) return false;
  SeekContent(store.ContentBase, pc::dos::Origin::Start);
  uint8_t piece[kChecksumPiece];
  uint32_t checksum = 0;
  for (int32_t left = ContentLength; left > 0; left -= kChecksumPiece) {
    const auto count = static_cast<uint16_t>(left < kChecksumPiece ? left : kChecksumPiece);
    ReadContent(piece, count);
    checksum = UpdateChecksum(checksum, piece, count);
  }
  return checksum == ContentChecksum;
}

}  // namespace

void OpenContent() {
  // Read-only: a running executable cannot be opened for writing.
  const auto file = pc::dos::Open(pc::dos::ProgramPath(), pc::dos::Access::Read);
  if (!file) pc::Halt(0);
  store.ContentFile = *file;
  const auto size = pc::dos::Seek(store.ContentFile, 0, pc::dos::Origin::End);
  if (!size) pc::Halt(0);
  store.ContentBase = *size - ContentLength;
  // A damaged or cut file would show misaligned blocks: it is unreadable.
  if (!RegionIntact()) {
    constexpr std::string_view kDamaged = "zulander: the content of the program file is damaged\n";
    (void)pc::dos::Write(kStandardError, kDamaged.data(), kDamaged.size());
    pc::Halt(0);
  }
}

uint16_t ItemCount(const MenuRecord& record) {
  const int count = record.LeftCount + record.RightCount;
  return count > kMaxItems ? 0 : static_cast<uint16_t>(count);
}

void SeekContent(int64_t position, pc::dos::Origin origin) {
  if (!pc::dos::Seek(store.ContentFile, position, origin)) pc::Halt(0);
}

void ReadContent(uint8_t* destination, uint16_t count) {
  const auto read = pc::dos::Read(store.ContentFile, destination, count);
  if (!read || *read != count) pc::Halt(0);
}

void ReadBlock(int32_t offset, uint16_t count, uint8_t* destination) {
  SeekContent(store.ContentBase + offset, pc::dos::Origin::Start);
  ReadContent(destination, count);
  Unscramble(destination, count);
}

void ReadItemPiece(int32_t position, uint16_t count, uint8_t* destination) {
  ReadBlock(MenuTable[menu.CurrentMenu].BlockOffset[menu.CurrentItem] + position, count, destination);
}

void Unscramble(uint8_t* buffer, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) buffer[i] ^= kContentKey;
}

}  // namespace content
