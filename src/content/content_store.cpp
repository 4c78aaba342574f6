// The content region at the end of the program's own file: opened once,
// read block by block, unscrambled in place. Any failure ends the program.
#include "content/content_store.h"

#include "pc/runtime.h"
#include "content/content_key.h"
#include "content/content_tables.h"
#include "content/menu_state.h"

namespace shell {

void OpenContent() {
  // Read-only: a running executable cannot be opened for writing.
  const auto file = pc::dos::Open(pc::dos::ProgramPath(), pc::dos::Access::Read);
  if (!file) pc::Halt(0);
  content.ContentFile = *file;
  const auto size = pc::dos::Seek(content.ContentFile, 0, pc::dos::Origin::End);
  if (!size) pc::Halt(0);
  content.ContentBase = static_cast<int32_t>(*size) - ContentLength;
}

void SeekContent(int32_t position, pc::dos::Origin origin) {
  if (!pc::dos::Seek(content.ContentFile, position, origin)) pc::Halt(0);
}

void ReadContent(uint8_t* destination, uint16_t count) {
  const auto read = pc::dos::Read(content.ContentFile, destination, count);
  if (!read || *read != count) pc::Halt(0);
}

void ReadBlock(int32_t offset, uint16_t count, uint8_t* destination) {
  SeekContent(content.ContentBase + offset, pc::dos::Origin::Start);
  ReadContent(destination, count);
  Unscramble(destination, count);
}

void ReadItemPiece(int32_t position, uint16_t count, uint8_t* destination) {
  ReadBlock(MenuTable[menu.CurrentMenu].BlockOffset[menu.CurrentItem] + position, count, destination);
}

void Unscramble(uint8_t* buffer, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) buffer[i] ^= kContentKey;
}

}  // namespace shell
