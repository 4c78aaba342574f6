// The content region appended to the program's own file: opening it and
// reading scrambled blocks back into plain bytes.
#pragma once

#include <cstdint>

#include "content/content_tables.h"
#include "pc/dos.h"

namespace content {

constexpr uint16_t kReadLimit = 64000;
constexpr int32_t kClosingPictureBytes = 64000 + 768;

struct ContentState {
  pc::dos::Handle ContentFile = 0;
  int64_t ContentBase = 0;  // a program file may be 2 GiB or more
};
inline ContentState store;

void OpenContent();

// The items of a menu record: left and right columns together, or none when
// they number more than the record's tables hold.
constexpr int kMaxItems = 32;
uint16_t ItemCount(const MenuRecord& record);
void ReadBlock(int32_t offset, uint16_t count, uint8_t* destination);
void ReadItemPiece(int32_t position, uint16_t count, uint8_t* destination);
void Unscramble(uint8_t* buffer, uint16_t count);

// Positions the content file or reads from it, ending the program with exit
// code 0 when that fails (no partial block is ever used).
void SeekContent(int64_t position, pc::dos::Origin origin);
void ReadContent(uint8_t* destination, uint16_t count);

}  // namespace content
