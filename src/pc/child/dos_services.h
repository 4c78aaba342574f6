// DOS for a child program: the int 21h functions small programs use, its
// memory arena and its process data (PSP, disk transfer address, handles).
#pragma once

#include <cstdint>
#include <optional>

namespace pc::child {

// Conventional memory the child's blocks come from, in paragraphs.
constexpr uint16_t kArenaStart = 0x0080;
constexpr uint16_t kArenaEnd = 0xA000;

struct Grant {
  std::optional<uint16_t> segment;
  uint16_t largest;  // the largest free block, when the request failed
};
Grant Allocate(uint16_t paragraphs);
bool Free(uint16_t segment);
Grant Resize(uint16_t segment, uint16_t paragraphs);
uint16_t LargestFree();

// The new child's PSP; its DTA starts at PSP:80h.
void StartProcess(uint16_t psp);
// Frees what the child still holds: its blocks and its open files.
void EndProcess();

void InstallDosServices();

}  // namespace pc::child
