// Load and execute: reads an MZ or COM program from the host, gives it an
// environment, a PSP and its memory, and runs it on the emulated PC.
#include "pc/child/dos_exec.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "pc/child/arena.h"
#include "pc/child/cpu.h"
#include "pc/child/dos_services.h"
#include "pc/dos.h"

namespace pc::dos {
namespace {

using cpu::Reg;

constexpr uint16_t kPspParagraphs = 0x10;
constexpr uint16_t kDosOwner = 0x0008;  // a block of DOS's own, until the PSP owns it
constexpr size_t kLargestImage = 0xA0000;

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadProgram(const std::string& path, uint16_t& error) {
  const auto h = Open(path, Access::Read);
  if (!h) {
    error = LastError();
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[32768];
  while (bytes.size() <= kLargestImage) {
    const auto n = Read(*h, chunk, sizeof chunk);
    if (!n) {
      error = LastError();
      Close(*h);
      return std::nullopt;
    }
    if (*n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + *n);
  }
  Close(*h);
  return bytes;
}

uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
  return at + 1 < b.size() ? static_cast<uint16_t>(b[at] | b[at + 1] << 8) : 0;
}

void CopyIn(uint32_t linear, const uint8_t* data, size_t n) {
  for (size_t i = 0; i < n; ++i) cpu::WriteByte(linear + static_cast<uint32_t>(i), data[i]);
}

// The environment: the variables, then a count of 1 and the program's name.
uint16_t MakeEnvironment(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  std::string block = std::string("COMSPEC=C:\\COMMAND.COM") + '\0' + "PATH=C:\\" + '\0' + '\0';
  block += std::string("\x01\x00", 2) + "C:\\" + name + '\0';
  const auto env = child::arena::Allocate(static_cast<uint16_t>((block.size() + 15) / 16), kDosOwner);
  if (!env.segment) return 0;
  CopyIn(cpu::Linear(*env.segment, 0), reinterpret_cast<const uint8_t*>(block.data()), block.size());
  return *env.segment;
}

// One of the two FCBs DOS fills from the command tail: the drive (0 the
// current one), then the name's 8 and the extension's 3 characters,
// upper-cased and padded with blanks, `*` as `?`s. Returns where the word ended.
size_t ParseFcb(std::string_view tail, size_t at, uint32_t fcb) {
  constexpr std::string_view kSeparators = " \t,;=";
  constexpr std::string_view kEnds = " \t,;=/\r+[]<>|\"\\.:";
  while (at < tail.size() && kSeparators.find(tail[at]) != std::string_view::npos) ++at;
  uint8_t drive = 0;
  if (at + 1 < tail.size() && tail[at + 1] == ':' && std::isalpha(static_cast<unsigned char>(tail[at]))) {
    drive = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(tail[at])) - 'A' + 1);
    at += 2;
  }
  cpu::WriteByte(fcb, drive);
  const auto field = [&](uint32_t to, uint32_t width) {
    uint32_t n = 0;
    for (; at < tail.size() && kEnds.find(tail[at]) == std::string_view::npos; ++at) {
      if (tail[at] == '*') {
        for (; n < width; ++n) cpu::WriteByte(to + n, '?');
      } else if (n < width) {
        cpu::WriteByte(to + n++, static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(tail[at]))));
      }
    }
    for (; n < width; ++n) cpu::WriteByte(to + n, ' ');
  };
  field(fcb + 1, 8);
  if (at < tail.size() && tail[at] == '.') ++at;
  field(fcb + 9, 3);
  return at;
}

void MakePsp(uint16_t psp, uint16_t top, uint16_t environment, std::string_view tail) {
  const uint32_t at = cpu::Linear(psp, 0);
  cpu::WriteWord(at, 0x20CD);  // int 20h
  cpu::WriteWord(at + 0x02, top);
  cpu::WriteWord(at + 0x16, psp);  // parent: itself, as for a program run by the shell
  const uint8_t handles[20] = {1,    1,    1,    0,    2,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  CopyIn(at + 0x18, handles, sizeof handles);
  cpu::WriteWord(at + 0x2C, environment);
  cpu::WriteWord(at + 0x32, 20);
  cpu::WriteWord(at + 0x34, 0x18);
  cpu::WriteWord(at + 0x36, psp);
  cpu::WriteWord(at + 0x50, 0x21CD);  // int 21h; retf
  cpu::WriteByte(at + 0x52, 0xCB);
  ParseFcb(tail, ParseFcb(tail, 0, at + 0x5C), at + 0x6C);
  const size_t n = std::min<size_t>(tail.size(), 126);
  cpu::WriteByte(at + 0x80, static_cast<uint8_t>(n));
  CopyIn(at + 0x81, reinterpret_cast<const uint8_t*>(tail.data()), n);
  cpu::WriteByte(at + 0x81 + static_cast<uint32_t>(n), '\r');
}

// The registers MS-DOS starts a program with: AX and BX 0, CX 00FFh, DX
// the PSP, SI and DI the start's IP and SP (set with them), BP 091Ch.
void SetStartRegisters(uint16_t psp) {
  cpu::Set(Reg::AX, 0);
  cpu::Set(Reg::BX, 0);
  cpu::Set(Reg::CX, 0x00FF);
  cpu::Set(Reg::DX, psp);
  cpu::Set(Reg::SI, 0x0100);
  cpu::Set(Reg::BP, 0x091C);
}

// Loads the image behind a PSP in a block of the arena; false when memory is short.
bool LoadImage(const std::vector<uint8_t>& file, uint16_t environment, std::string_view tail,
               uint16_t& error) {
  const bool mz =
      file.size() >= 28 && ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M'));
  size_t image_offset = 0, image_bytes = file.size();
  uint32_t min_paragraphs = 0x1000, max_paragraphs = 0xFFFF;
  if (mz) {
    const uint16_t last = Word(file, 2), pages = Word(file, 4);
    image_offset = size_t{Word(file, 8)} * 16;
    const size_t file_bytes = size_t{pages} * 512 - (last ? 512 - last : 0);
    if (image_offset > file.size() || file_bytes < image_offset) {
      error = kBadFormat;
      return false;
    }
    image_bytes = std::min(file.size(), file_bytes) - image_offset;
    // The block is reckoned in whole pages of the file, as DOS reckons it.
    const uint32_t image_paragraphs = static_cast<uint32_t>((size_t{pages} * 512 - image_offset + 15) / 16);
    min_paragraphs = kPspParagraphs + image_paragraphs + Word(file, 10);
    max_paragraphs = std::min<uint32_t>(0xFFFF, kPspParagraphs + image_paragraphs + Word(file, 12));
    max_paragraphs = std::max(max_paragraphs, min_paragraphs);
  } else if (image_bytes > 0xFF00) {
    error = kBadFormat;
    return false;
  }
  const uint16_t largest = child::arena::LargestFree();
  if (largest < min_paragraphs) {
    error = kInsufficientMemory;
    return false;
  }
  const auto block =
      child::arena::Allocate(static_cast<uint16_t>(std::min<uint32_t>(largest, max_paragraphs)), kDosOwner);
  const uint16_t psp = *block.segment;
  const uint16_t size = static_cast<uint16_t>(std::min<uint32_t>(largest, max_paragraphs));
  MakePsp(psp, static_cast<uint16_t>(psp + size), environment, tail);
  const uint16_t load = static_cast<uint16_t>(psp + kPspParagraphs);
  CopyIn(cpu::Linear(load, 0), file.data() + image_offset, image_bytes);
  child::StartProcess(psp);
  child::arena::SetOwner(psp, psp);
  if (environment) child::arena::SetOwner(environment, psp);
  cpu::Set(Reg::DS, psp);
  cpu::Set(Reg::ES, psp);
  SetStartRegisters(psp);
  if (!mz) {
    cpu::Set(Reg::CS, psp);
    cpu::Set(Reg::IP, 0x100);
    cpu::Set(Reg::SS, psp);
    const uint32_t top = std::min<uint32_t>(uint32_t{size} * 16, 0x10000) - 2;
    cpu::Set(Reg::SP, static_cast<uint16_t>(top));
    cpu::WriteWord(cpu::Linear(psp, static_cast<uint16_t>(top)), 0);  // ret goes to int 20h
    cpu::Set(Reg::DI, cpu::Get(Reg::SP));
    return true;
  }
  const uint16_t relocations = Word(file, 6), table = Word(file, 24);
  for (uint16_t i = 0; i < relocations; ++i) {
    const size_t entry = size_t{table} + size_t{i} * 4;
    const uint32_t at = cpu::Linear(static_cast<uint16_t>(load + Word(file, entry + 2)), Word(file, entry));
    cpu::WriteWord(at, static_cast<uint16_t>(cpu::ReadWord(at) + load));
  }
  cpu::Set(Reg::SS, static_cast<uint16_t>(load + Word(file, 14)));
  cpu::Set(Reg::SP, Word(file, 16));
  cpu::Set(Reg::CS, static_cast<uint16_t>(load + Word(file, 22)));
  cpu::Set(Reg::IP, Word(file, 20));
  cpu::Set(Reg::SI, cpu::Get(Reg::IP));
  cpu::Set(Reg::DI, cpu::Get(Reg::SP));
  return true;
}

}  // namespace

ExecResult Exec(const std::string& path, std::string_view tail) {
  ExecResult result;
  const auto file = ReadProgram(path, result.error);
  if (!file) return result;
  cpu::Reset();
  child::InstallDosServices();
  child::EndProcess();
  const uint16_t environment = MakeEnvironment(path);
  if (!LoadImage(*file, environment, tail, result.error)) {
    child::EndProcess();
    return result;
  }
  cpu::Ending ending{};
  try {
    ending = cpu::Run();
  } catch (...) {  // the machine stops meanwhile: the child's files close
    child::EndProcess();
    throw;
  }
  child::EndProcess();
  result.exit_code = ending.exit_code;
  result.how = ending.how;
  return result;
}

}  // namespace pc::dos
