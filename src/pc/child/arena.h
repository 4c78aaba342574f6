// The child's conventional memory as DOS keeps it: a chain of arena headers
// (memory control blocks) in the child's own memory, one paragraph before
// each block: type 'M' (another follows) or 'Z' (the last), the owner's PSP
// (0: free) and the block's size in paragraphs. A program may walk the
// chain, and may spoil it: then every call answers error 7.
#pragma once

#include <cstdint>
#include <optional>

namespace pc::child::arena {

// The first header's segment, and where the last block ends.
constexpr uint16_t kStart = 0x0080;
constexpr uint16_t kEnd = 0xA000;

struct Grant {
  std::optional<uint16_t> segment;  // the block's first paragraph
  uint16_t largest = 0;             // when the request failed: what could be had
  uint16_t error = 0;               // then: 7 (chain spoilt or not a block), 8 (too little)
};

// One free block over the whole arena.
void Reset();
// 48h: first fit; 0 paragraphs give a block of none.
Grant Allocate(uint16_t paragraphs, uint16_t owner);
// 49h.
uint16_t Free(uint16_t segment);  // 0 or the error
// 4Ah: in place; a block that cannot grow enough takes what there is.
Grant Resize(uint16_t segment, uint16_t paragraphs);
uint16_t LargestFree();
// Every block of `owner` back to the free memory.
void FreeOwnedBy(uint16_t owner);
void SetOwner(uint16_t segment, uint16_t owner);

}  // namespace pc::child::arena
