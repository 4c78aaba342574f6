// The one-byte key with which every byte of the content blocks is stored
// (plain byte XOR key). Shared by the program and the content tool.
#pragma once

#include <cstdint>

namespace content {

constexpr uint8_t kContentKey = 0xA7;

}  // namespace content
