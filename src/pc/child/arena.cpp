// The child's memory arena: the headers live in the child's memory, so every
// walk is bounded and checks each header it meets.
#include "pc/child/arena.h"

#include <algorithm>

#include "pc/child/cpu.h"
#include "pc/dos.h"

namespace pc::child::arena {
namespace {

constexpr uint8_t kMore = 'M';
constexpr uint8_t kLast = 'Z';
constexpr uint16_t kArenaTrashed = 7;

struct Header {
  uint16_t at;  // the header's segment; the block follows
  uint8_t type;
  uint16_t owner;
  uint16_t size;
  uint32_t End() const { return uint32_t{at} + 1 + size; }
};

Header Read(uint16_t at) {
  const uint32_t linear = cpu::Linear(at, 0);
  return {at, cpu::ReadByte(linear), cpu::ReadWord(linear + 1), cpu::ReadWord(linear + 3)};
}

void Write(const Header& h) {
  const uint32_t linear = cpu::Linear(h.at, 0);
  cpu::WriteByte(linear, h.type);
  cpu::WriteWord(linear + 1, h.owner);
  cpu::WriteWord(linear + 3, h.size);
}

bool Valid(const Header& h) {
  return (h.type == kMore || h.type == kLast) && h.End() <= kEnd && (h.type == kLast) == (h.End() == kEnd);
}

// The header after `h`, which must be a valid 'M'.
std::optional<Header> Next(const Header& h) {
  const Header next = Read(static_cast<uint16_t>(h.End()));
  return Valid(next) ? std::optional<Header>(next) : std::nullopt;
}

// Free blocks that follow a free one become part of it, as DOS joins them.
bool JoinFree(Header& h) {
  while (h.owner == 0 && h.type == kMore) {
    const auto next = Next(h);
    if (!next) return false;
    if (next->owner != 0) break;
    h.type = next->type;
    h.size = static_cast<uint16_t>(next->End() - h.at - 1);
    Write(h);
  }
  return true;
}

// Cuts `h` to `paragraphs`; the rest becomes a free block after it.
void Split(Header& h, uint16_t paragraphs) {
  if (h.size == paragraphs) return;
  const Header rest{static_cast<uint16_t>(h.at + 1 + paragraphs), h.type, 0,
                    static_cast<uint16_t>(h.size - paragraphs - 1)};
  Write(rest);
  h.type = kMore;
  h.size = paragraphs;
  Write(h);
}

// Visits every header from the first; false when the chain is spoilt.
template <typename F>
bool Walk(F&& visit) {
  Header h = Read(kStart);
  while (true) {
    if (!Valid(h) || !JoinFree(h)) return false;
    if (visit(h)) return true;
    if (h.type == kLast) return true;
    const auto next = Next(h);
    if (!next) return false;
    h = *next;
  }
}

}  // namespace

void Reset() { Write({kStart, kLast, 0, static_cast<uint16_t>(kEnd - kStart - 1)}); }

Grant Allocate(uint16_t paragraphs, uint16_t owner) {
  Grant grant;
  const bool whole = Walk([&](Header& h) {
    if (h.owner != 0) return false;
    if (h.size < paragraphs) {
      grant.largest = std::max(grant.largest, h.size);
      return false;
    }
    // A split needs a paragraph for the rest's header.
    if (h.size > paragraphs) {
      if (h.size == paragraphs + 1u) {
        grant.largest = std::max(grant.largest, h.size);
        return false;
      }
      Split(h, paragraphs);
    }
    h.owner = owner;
    Write(h);
    grant.segment = static_cast<uint16_t>(h.at + 1);
    return true;
  });
  if (!whole) return {std::nullopt, 0, kArenaTrashed};
  if (!grant.segment) grant.error = dos::kInsufficientMemory;
  return grant;
}

uint16_t Free(uint16_t segment) {
  Header h = Read(static_cast<uint16_t>(segment - 1));
  if (!Valid(h)) return dos::kInvalidBlock;
  h.owner = 0;
  Write(h);
  JoinFree(h);
  return 0;
}

Grant Resize(uint16_t segment, uint16_t paragraphs) {
  Header h = Read(static_cast<uint16_t>(segment - 1));
  if (!Valid(h)) return {std::nullopt, 0, kArenaTrashed};
  // What the block could reach: itself and the free blocks after it.
  uint32_t room = h.size;
  if (h.type == kMore) {
    auto next = Next(h);
    if (!next) return {std::nullopt, 0, kArenaTrashed};
    if (next->owner == 0) {
      if (!JoinFree(*next)) return {std::nullopt, 0, kArenaTrashed};
      room = next->End() - h.at - 1;
      h.type = next->type;
      h.size = static_cast<uint16_t>(room);
      Write(h);
    }
  }
  if (paragraphs > room) return {std::nullopt, static_cast<uint16_t>(room), dos::kInsufficientMemory};
  if (room > paragraphs + 1u) Split(h, paragraphs);
  return {segment, 0, 0};
}

uint16_t LargestFree() {
  uint16_t largest = 0;
  Walk([&](const Header& h) {
    if (h.owner == 0) largest = std::max(largest, h.size);
    return false;
  });
  return largest;
}

void FreeOwnedBy(uint16_t owner) {
  Walk([&](Header& h) {
    if (h.owner == owner) {
      h.owner = 0;
      Write(h);
    }
    return false;
  });
}

void SetOwner(uint16_t segment, uint16_t owner) {
  Header h = Read(static_cast<uint16_t>(segment - 1));
  if (!Valid(h)) return;
  h.owner = owner;
  Write(h);
}

}  // namespace pc::child::arena
