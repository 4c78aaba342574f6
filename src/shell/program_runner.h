// The embedded program runner: the program of a kind-9 item is written to
// "zul-temp.exe" on the child's own drive C:, run as a DOS child on the same
// PC, and deleted.
#pragma once

#include <cstdint>

namespace shell {

// The temporary program file, in the root of the child's drive, where the
// host sees it as ZUL-TEMP.EXE unless a file of that name in another case is
// there already.
inline constexpr char kTempProgramName[] = "zul-temp.exe";

// Runs the first `BlockSize` bytes of ScreenBuffer (taken as a 16-bit count)
// as a child program; the item actions have read the block already.
void RunEmbeddedProgram(int32_t BlockSize);

}  // namespace shell
