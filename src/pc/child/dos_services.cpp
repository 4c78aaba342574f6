// int 21h for a child program: console, vectors, date and time, version,
// memory, files on the current directory, termination.
#include "pc/child/dos_services.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "pc/child/bios_services.h"
#include "pc/child/cpu.h"
#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/video.h"

namespace pc::child {
namespace {

using cpu::Reg;

constexpr uint16_t kInsufficientMemory = 8;
constexpr uint16_t kInvalidBlock = 9;
constexpr uint16_t kStdin = 0, kStdout = 1, kStderr = 2, kStdaux = 3, kStdprn = 4;
// Function 09h writes this much of its string per turn, then lets time pass.
constexpr uint32_t kPrintChunk = 128;

struct Process {
  std::map<uint16_t, uint16_t> blocks;  // segment -> paragraphs
  uint16_t psp = 0;
  uint32_t dta = 0;             // linear
  std::set<dos::Handle> files;  // handles the child opened
  std::string line;             // function 0Ah's line being typed
  uint32_t print_at = 0;        // function 09h's string being written: its DS:DX
  uint16_t printed = 0;         // and how far it got
};
Process process;

// Where a block of `paragraphs` fits first, or the largest gap.
uint16_t FindGap(uint16_t paragraphs, uint16_t& largest) {
  uint32_t at = kArenaStart;
  largest = 0;
  for (const auto& [segment, size] : process.blocks) {
    const uint32_t gap = segment - at;
    if (gap >= paragraphs) return static_cast<uint16_t>(at);
    largest = static_cast<uint16_t>(std::max<uint32_t>(largest, gap));
    at = uint32_t{segment} + size;
  }
  const uint32_t gap = kArenaEnd - at;
  if (gap >= paragraphs) return static_cast<uint16_t>(at);
  largest = static_cast<uint16_t>(std::max<uint32_t>(largest, gap));
  return 0;
}

void Succeed() { cpu::SetReturnFlag(cpu::kCarryFlag, false); }
void FailWith(uint16_t error) {
  cpu::Set(Reg::AX, error);
  cpu::SetReturnFlag(cpu::kCarryFlag, true);
}

uint32_t DsDx() { return cpu::Linear(cpu::Get(Reg::DS), cpu::Get(Reg::DX)); }

std::string ReadString(uint32_t at, char end, size_t limit) {
  std::string s;
  for (char c; s.size() < limit && (c = static_cast<char>(cpu::ReadByte(at))) != end; ++at) s += c;
  return s;
}

// A DOS file name on drive C, whose root is the current directory.
std::string HostName(const std::string& dos_name) {
  std::string name = dos_name;
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  while (!name.empty() && name.front() == '/') name.erase(0, 1);
  return name.empty() ? "." : name;
}

// The console: a tab moves to the next multiple of 8.
void Echo(uint8_t c) {
  if (c != '\t') return Teletype(c);
  do { Teletype(' '); } while (Video().cursor_col % 8 != 0);
}

// Function 09h: up to `$`, the offset wrapping within DS as the CPU's does. A
// long string (or none) is written in turns, so that time passes and a break
// can end it.
void PrintString() {
  const uint32_t key = uint32_t{cpu::Get(Reg::DS)} << 16 | cpu::Get(Reg::DX);
  if (key != process.print_at) process.printed = 0;
  process.print_at = key;
  Spend(devices::kServiceCostNs);
  for (uint32_t n = 0; n < kPrintChunk; ++n, ++process.printed) {
    const uint8_t c = cpu::ReadByte(
        cpu::Linear(cpu::Get(Reg::DS), static_cast<uint16_t>(cpu::Get(Reg::DX) + process.printed)));
    if (c == '$') {
      process.print_at = process.printed = 0;
      cpu::SetLow(Reg::AX, '$');
      return;
    }
    Echo(c);
  }
  cpu::RetryService();
}

// Console input: false when no key is there yet (the call then waits).
bool TakeKey(uint8_t& c) {
  if (!BiosKeyAvailable()) return false;
  c = static_cast<uint8_t>(BiosReadKey());
  return true;
}

void WaitKey(bool echo) {
  uint8_t c;
  if (!TakeKey(c)) return cpu::RetryService();
  cpu::SetLow(Reg::AX, c);
  if (echo) Echo(c);
}

void BufferedInput() {
  const uint32_t buffer = DsDx();
  const uint8_t room = cpu::ReadByte(buffer);
  for (uint8_t c; TakeKey(c);) {
    if (c == '\r') {
      for (size_t i = 0; i < process.line.size(); ++i) {
        cpu::WriteByte(buffer + 2 + static_cast<uint32_t>(i), static_cast<uint8_t>(process.line[i]));
      }
      cpu::WriteByte(buffer + 1, static_cast<uint8_t>(process.line.size()));
      cpu::WriteByte(buffer + 2 + static_cast<uint32_t>(process.line.size()), '\r');
      Echo('\r');
      process.line.clear();
      return;
    }
    if (c == '\b') {
      if (!process.line.empty()) {
        process.line.pop_back();
        for (uint8_t e : {'\b', ' ', '\b'}) Echo(e);
      }
    } else if (c != 0 && room > 0 && process.line.size() + 1 < room) {
      process.line += static_cast<char>(c);
      Echo(c);
    }
  }
  cpu::RetryService();
}

void DirectConsole() {
  if (cpu::Low(Reg::DX) != 0xFF) return Echo(cpu::Low(Reg::DX));
  uint8_t c = 0;
  const bool got = TakeKey(c);
  cpu::SetLow(Reg::AX, c);
  cpu::SetReturnFlag(cpu::kZeroFlag, !got);
}

bool Owned(dos::Handle h) { return process.files.count(h) != 0; }

void CreateOrOpen(bool create) {
  const std::string name = HostName(ReadString(DsDx(), '\0', 128));
  const auto h = create ? dos::Create(name)
                        : dos::Open(name, static_cast<dos::Access>(std::min(cpu::Low(Reg::AX) & 3, 2)));
  if (!h) return FailWith(dos::LastError());
  process.files.insert(*h);
  cpu::Set(Reg::AX, *h);
  Succeed();
}

void ReadOrWrite(bool write) {
  const uint16_t h = cpu::Get(Reg::BX);
  const uint16_t count = cpu::Get(Reg::CX);
  const uint32_t at = DsDx();
  if (write && (h == kStdout || h == kStderr)) {
    for (uint32_t i = 0; i < count; ++i) Echo(cpu::ReadByte(at + i));
    cpu::Set(Reg::AX, count);
    return Succeed();
  }
  if (h == kStdaux || h == kStdprn || (h == kStdin && write)) {
    cpu::Set(Reg::AX, write ? count : 0);
    return Succeed();
  }
  if (!Owned(h)) return FailWith(dos::kInvalidHandle);
  std::string data(count, '\0');
  if (write) {
    for (uint32_t i = 0; i < count; ++i) data[i] = static_cast<char>(cpu::ReadByte(at + i));
  }
  const auto done = write ? dos::Write(h, data.data(), count) : dos::Read(h, data.data(), count);
  if (!done) return FailWith(dos::LastError());
  if (!write) {
    for (uint32_t i = 0; i < *done; ++i) cpu::WriteByte(at + i, static_cast<uint8_t>(data[i]));
  }
  cpu::Set(Reg::AX, *done);
  Succeed();
}

void Files(uint8_t function) {
  const uint16_t h = cpu::Get(Reg::BX);
  switch (function) {
    case 0x3C: return CreateOrOpen(true);
    case 0x3D: return CreateOrOpen(false);
    case 0x3E:
      if (h <= kStdprn) return Succeed();
      if (!Owned(h)) return FailWith(dos::kInvalidHandle);
      process.files.erase(h);
      dos::Close(h);
      return Succeed();
    case 0x3F: return ReadOrWrite(false);
    case 0x40: return ReadOrWrite(true);
    case 0x41:
      if (!dos::Delete(HostName(ReadString(DsDx(), '\0', 128)))) return FailWith(dos::LastError());
      return Succeed();
    case 0x42: {
      if (!Owned(h)) return FailWith(dos::kInvalidHandle);
      const auto offset = static_cast<int32_t>(uint32_t{cpu::Get(Reg::CX)} << 16 | cpu::Get(Reg::DX));
      const auto at = dos::Seek(h, offset, static_cast<dos::Origin>(std::min<uint8_t>(cpu::Low(Reg::AX), 2)));
      if (!at) return FailWith(dos::LastError());
      cpu::Set(Reg::DX, static_cast<uint16_t>(*at >> 16));
      cpu::Set(Reg::AX, static_cast<uint16_t>(*at));
      return Succeed();
    }
    case 0x43: {
      const std::string name = HostName(ReadString(DsDx(), '\0', 128));
      if (cpu::Low(Reg::AX) == 0x00) {
        cpu::Set(Reg::CX, 0x20);  // archive
        return Succeed();
      }
      if (!dos::SetAttributes(name, cpu::Get(Reg::CX))) return FailWith(dos::LastError());
      return Succeed();
    }
    case 0x44:
      if (cpu::Low(Reg::AX) == 0x00) {  // device information
        cpu::Set(Reg::DX, h <= kStdprn ? 0x80D3 : 0x0002);
        return Succeed();
      }
      if (cpu::Low(Reg::AX) == 0x01) return Succeed();
      break;
    default: break;
  }
  char call[32];
  std::snprintf(call, sizeof call, "int 21h AX=%04Xh", cpu::Get(Reg::AX));
  cpu::Unprovided(call);
}

void Memory(uint8_t function) {
  if (function == 0x48) {
    const Grant grant = Allocate(cpu::Get(Reg::BX));
    if (!grant.segment) {
      cpu::Set(Reg::BX, grant.largest);
      return FailWith(kInsufficientMemory);
    }
    cpu::Set(Reg::AX, *grant.segment);
    return Succeed();
  }
  if (function == 0x49) return Free(cpu::Get(Reg::ES)) ? Succeed() : FailWith(kInvalidBlock);
  const Grant grant = Resize(cpu::Get(Reg::ES), cpu::Get(Reg::BX));
  if (grant.segment) return Succeed();
  cpu::Set(Reg::BX, grant.largest);
  FailWith(process.blocks.count(cpu::Get(Reg::ES)) ? kInsufficientMemory : kInvalidBlock);
}

// The date and time: a fixed date, and the time of day that the machine's
// clock has reached since it started at midnight.
void DateTime(uint8_t function) {
  if (function == 0x2A) {
    cpu::Set(Reg::CX, 1994);
    cpu::Set(Reg::DX, 0x011F);  // 31 January
    cpu::SetLow(Reg::AX, 1);    // a Monday
    return;
  }
  if (function == 0x2B || function == 0x2D) {
    cpu::SetLow(Reg::AX, 0);
    return;
  }
  const int64_t centiseconds = NowNs() / 10'000'000;
  const int64_t seconds = centiseconds / 100;
  cpu::Set(Reg::CX, static_cast<uint16_t>((seconds / 3600 % 24) << 8 | (seconds / 60 % 60)));
  cpu::Set(Reg::DX, static_cast<uint16_t>((seconds % 60) << 8 | (centiseconds % 100)));
}

void Dos() {
  const uint8_t function = cpu::High(Reg::AX);
  switch (function) {
    case 0x00: return cpu::EndChild(0, 0);
    case 0x01: return WaitKey(true);
    case 0x02: return Echo(cpu::Low(Reg::DX));
    case 0x06: return DirectConsole();
    case 0x07:
    case 0x08: return WaitKey(false);
    case 0x09: return PrintString();
    case 0x0A: return BufferedInput();
    case 0x0B: cpu::SetLow(Reg::AX, BiosKeyAvailable() ? 0xFF : 0x00); return;
    case 0x0C: {
      if (process.line.empty()) {  // not while a retried 0Ah line is being typed
        while (BiosKeyAvailable()) BiosReadKey();
      }
      const uint8_t then = cpu::Low(Reg::AX);
      if (then == 0x01 || then == 0x07 || then == 0x08) return WaitKey(then == 0x01);
      if (then == 0x06) return DirectConsole();
      if (then == 0x0A) return BufferedInput();
      return;
    }
    case 0x0E: cpu::SetLow(Reg::AX, 3); return;
    case 0x19:
      cpu::SetLow(Reg::AX, 2);  // C:
      return;
    case 0x1A: process.dta = DsDx(); return;
    case 0x25:
      cpu::SetVector(cpu::Low(Reg::AX), uint32_t{cpu::Get(Reg::DS)} << 16 | cpu::Get(Reg::DX));
      return;
    case 0x2A:
    case 0x2B:
    case 0x2C:
    case 0x2D: return DateTime(function);
    case 0x2F:
      cpu::Set(Reg::ES, static_cast<uint16_t>(process.dta >> 4));
      cpu::Set(Reg::BX, static_cast<uint16_t>(process.dta & 0xF));
      return;
    case 0x30:
      cpu::Set(Reg::AX, 0x0005);  // 5.0
      cpu::Set(Reg::BX, 0);
      cpu::Set(Reg::CX, 0);
      return;
    case 0x33:
      if (cpu::Low(Reg::AX) == 0x00) cpu::SetLow(Reg::DX, 0);
      return;
    case 0x35: {
      const uint32_t vector = cpu::GetVector(cpu::Low(Reg::AX));
      cpu::Set(Reg::ES, static_cast<uint16_t>(vector >> 16));
      cpu::Set(Reg::BX, static_cast<uint16_t>(vector));
      return;
    }
    case 0x3B:
      return HostName(ReadString(DsDx(), '\0', 128)) == "." ? Succeed() : FailWith(dos::kPathNotFound);
    case 0x47:
      cpu::WriteByte(cpu::Linear(cpu::Get(Reg::DS), cpu::Get(Reg::SI)), 0);  // the root
      return Succeed();
    case 0x48:
    case 0x49:
    case 0x4A: return Memory(function);
    case 0x4C: return cpu::EndChild(cpu::Low(Reg::AX), 0);
    case 0x4D: cpu::Set(Reg::AX, 0); return;
    case 0x50: process.psp = cpu::Get(Reg::BX); return;
    case 0x51:
    case 0x62: cpu::Set(Reg::BX, process.psp); return;
    case 0x58:
      if (cpu::Low(Reg::AX) == 0x00) cpu::Set(Reg::AX, 0);
      return Succeed();
    default:
      if (function >= 0x3C && function <= 0x44) return Files(function);
      break;
  }
  char call[24];
  std::snprintf(call, sizeof call, "int 21h AH=%02Xh", function);
  cpu::Unprovided(call);
}

void Terminate() { cpu::EndChild(0, 0); }

void DivideOverflow() {
  for (char c : std::string_view("\r\nDivide overflow\r\n")) Echo(static_cast<uint8_t>(c));
  cpu::EndChild(0xFF, 0);
}

}  // namespace

Grant Allocate(uint16_t paragraphs) {
  uint16_t largest = 0;
  const uint16_t at = paragraphs == 0 ? 0 : FindGap(paragraphs, largest);
  if (at == 0) return {std::nullopt, largest};
  process.blocks[at] = paragraphs;
  return {at, 0};
}

bool Free(uint16_t segment) { return process.blocks.erase(segment) != 0; }

Grant Resize(uint16_t segment, uint16_t paragraphs) {
  const auto it = process.blocks.find(segment);
  if (it == process.blocks.end()) return {std::nullopt, 0};
  const auto next = std::next(it);
  const uint32_t limit = next == process.blocks.end() ? kArenaEnd : next->first;
  if (uint32_t{segment} + paragraphs > limit) return {std::nullopt, static_cast<uint16_t>(limit - segment)};
  it->second = paragraphs;
  return {segment, 0};
}

uint16_t LargestFree() {
  uint16_t largest = 0;
  FindGap(0xFFFF, largest);
  return largest;
}

void StartProcess(uint16_t psp) {
  process.psp = psp;
  process.dta = cpu::Linear(psp, 0x80);
}

void EndProcess() {
  for (dos::Handle h : process.files) dos::Close(h);
  process = Process{};
}

void InstallDosServices() {
  cpu::SetService(0x00, DivideOverflow);
  cpu::SetService(0x20, Terminate);
  cpu::SetService(0x21, Dos);
}

}  // namespace pc::child
