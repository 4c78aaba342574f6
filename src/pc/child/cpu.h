// The child program's processor: a real-mode x86 (libx86emu) whose 1 MB
// address space is the PC's, with the video memory the adapter shows, port
// I/O to the same devices, and hardware interrupts from the one clock.
//
// Rate: the CPU runs 4 million instructions per second of machine time, a
// 386SX at 25 MHz. Instructions run in batches, and each is charged to the
// clock by the time the child next reads a port or calls a service, so a
// poll sees the machine time of its own instruction. A batch ends where the
// next interrupt falls due, which is taken there, at its own instruction,
// when the child's interrupt flag is set, else at the first boundary where
// it is; Ctrl+Break, noticed as the keys arrive, ends the child at a batch's
// end whatever its flag or vectors.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pc::cpu {

constexpr int64_t kInstructionsPerSecond = 4'000'000;
constexpr int64_t kInstructionNs = 1'000'000'000 / kInstructionsPerSecond;

enum class Reg : uint8_t { AX, BX, CX, DX, SI, DI, BP, SP, DS, ES, SS, CS, IP, FLAGS };
uint16_t Get(Reg r);
void Set(Reg r, uint16_t value);
inline uint8_t High(Reg r) { return static_cast<uint8_t>(Get(r) >> 8); }
inline uint8_t Low(Reg r) { return static_cast<uint8_t>(Get(r)); }
inline void SetHigh(Reg r, uint8_t v) { Set(r, static_cast<uint16_t>((Get(r) & 0x00FF) | v << 8)); }
inline void SetLow(Reg r, uint8_t v) { Set(r, static_cast<uint16_t>((Get(r) & 0xFF00) | v)); }

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;
constexpr uint16_t kInterruptFlag = 0x0200;
// A service's result flags, in the frame the caller's iret takes them from.
void SetReturnFlag(uint16_t flag, bool on);

// The address space: 1 MB plus the 64 KB above it that real mode reaches.
constexpr uint32_t Linear(uint16_t segment, uint16_t offset) { return uint32_t{segment} * 16 + offset; }
uint8_t ReadByte(uint32_t linear);
void WriteByte(uint32_t linear, uint8_t value);
uint16_t ReadWord(uint32_t linear);
void WriteWord(uint32_t linear, uint16_t value);
// Blocks at segment:offset, the offset wrapping within the segment as the
// CPU's does; the host side is the span and never more.
void ReadBlock(uint16_t segment, uint16_t offset, std::span<uint8_t> to);
void WriteBlock(uint16_t segment, uint16_t offset, std::span<const uint8_t> from);

// The interrupt vector table. Every vector starts at a stub of its own, which
// runs the native service for it; a child may point a vector elsewhere and
// chain to the stub, as to any previous handler.
uint32_t GetVector(uint8_t vector);  // segment << 16 | offset
void SetVector(uint8_t vector, uint32_t address);
uint32_t StubAddress(uint8_t vector);
constexpr uint16_t kRomSegment = 0xF000;

using Service = void (*)();
// The native service behind vector `vector`; a vector without one ends the
// child as an unprovided call.
void SetService(uint8_t vector, Service service);

// Within a service.
void RetryService();                            // the call waits: it runs again later
void EndChild(uint8_t exit_code, uint8_t how);  // how: 0 normal, 1 break
// Ends the child with one line naming the call, on its screen and on stderr.
void Unprovided(std::string_view call);

// A clean machine: memory cleared, vectors at their stubs, BIOS data set.
void Reset();
// Runs the child from CS:IP until it ends; returns exit code and how it ended.
struct Ending {
  uint8_t exit_code;
  uint8_t how;
};
Ending Run();

// Instructions executed since Reset.
uint64_t InstructionCount();

}  // namespace pc::cpu
