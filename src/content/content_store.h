// The content region appended to the program's own file: opening it and
// reading scrambled blocks back into plain bytes.
#pragma once

#include <cstdint>

#include "pc/dos.h"

namespace shell {

constexpr uint16_t kReadLimit = 64000;
constexpr int32_t kClosingPictureBytes = 64000 + 768;

struct ContentState {
  pc::dos::Handle ContentFile = 0;
  int32_t ContentBase = 0;
};
inline ContentState content;

void OpenContent();
void ReadBlock(int32_t offset, uint16_t count, uint8_t* destination);
void ReadItemPiece(int32_t position, uint16_t count, uint8_t* destination);
void Unscramble(uint8_t* buffer, uint16_t count);

// Positions the content file or reads from it, ending the program with exit
// code 0 when that fails (no partial block is ever used).
void SeekContent(int32_t position, pc::dos::Origin origin);
void ReadContent(uint8_t* destination, uint16_t count);

}  // namespace shell
