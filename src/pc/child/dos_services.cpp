// int 21h for a child program: console, vectors, date and time, version,
// memory, files on its own drive C:, termination.
#include "pc/child/dos_services.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pc/child/arena.h"
#include "pc/child/bios_services.h"
#include "pc/child/cpu.h"
#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/drive.h"
#include "pc/keyboard.h"
#include "pc/video.h"

namespace pc::child {
namespace {

using cpu::Reg;

constexpr size_t kSearchesKept = 32;                        // find-first states a child may leave unfinished
constexpr uint16_t kVolumeLabel = 0x08, kDirectory = 0x10;  // attributes
constexpr const char* kVolumeName = "ZULANDER";
constexpr uint16_t kStdin = 0, kStdout = 1, kStderr = 2, kStdaux = 3, kStdprn = 4;
// Function 09h writes this much of its string per turn, then lets time pass.
constexpr uint32_t kPrintChunk = 128;

// A find-first in progress: what is left to find.
struct Search {
  std::vector<drive::Match> matches;
  size_t next = 0;
};

struct Process {
  uint16_t psp = 0;
  uint16_t dta_segment = 0;             // the disk transfer area, as the program gave it
  uint16_t dta_offset = 0;
  std::set<dos::Handle> files;          // handles the child opened
  std::set<dos::Handle> consoles;       // of those, the ones on CON
  std::string line;                     // function 0Ah's line being typed
  std::optional<uint8_t> scan_pending;  // the second half of a key without a character
  uint32_t print_at = 0;                // function 09h's string being written: its DS:DX
  uint16_t printed = 0;                 // and how far it got
  drive::Directory current;             // the current directory of drive C:
  std::map<uint32_t, Search> searches;  // by the number kept in the DTA
  uint32_t last_search = 0;
};
Process process;

uint32_t Dta() { return cpu::Linear(process.dta_segment, process.dta_offset); }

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
// A key without a character (a function or cursor key) comes as 0, then
// its scan code at the next call.
bool TakeKey(uint8_t& c) {
  if (process.scan_pending) {
    c = *std::exchange(process.scan_pending, std::nullopt);
    return true;
  }
  if (!BiosKeyAvailable()) return false;
  const uint16_t key = BiosReadKey();
  c = static_cast<uint8_t>(key);
  if (c == 0) process.scan_pending = static_cast<uint8_t>(key >> 8);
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
  if (cpu::Low(Reg::DX) != 0xFF) {
    cpu::SetLow(Reg::AX, cpu::Low(Reg::DX));
    return Echo(cpu::Low(Reg::DX));
  }
  uint8_t c = 0;
  const bool got = TakeKey(c);
  cpu::SetLow(Reg::AX, c);
  cpu::SetReturnFlag(cpu::kZeroFlag, !got);
}

bool Owned(dos::Handle h) { return process.files.count(h) != 0; }

std::string NameAt(uint32_t at) { return ReadString(at, '\0', 128); }

std::optional<dos::Handle> OpenDevice(drive::Device device) {
  if (device == drive::Device::Printer) return dos::Open("LPT1", dos::Access::Write);
  const auto h = dos::OpenNull();
  if (h && device == drive::Device::Console) process.consoles.insert(*h);
  return h;
}

// The PSP's handle table (PSP:18h, 20 entries) shows the handles open: each
// with a system file number, as DOS numbers them after CON, AUX and PRN.
constexpr uint8_t kNoEntry = 0xFF;
void SetHandleEntry(dos::Handle h, uint8_t entry) {
  if (h < 20) cpu::WriteByte(cpu::Linear(process.psp, static_cast<uint16_t>(0x18 + h)), entry);
}

bool IsFile(const drive::Resolved& r) { return r.entry && r.entry->kind == DirEntry::Kind::File; }

void CreateOrOpen(bool create) {
  const drive::Resolved r = drive::Resolve(NameAt(DsDx()), process.current);
  if (r.error) return FailWith(r.error);
  std::optional<dos::Handle> h;
  if (r.device) {
    h = OpenDevice(*r.device);
  } else if (r.entry && !IsFile(r)) {  // a directory, or a link that is never followed
    return FailWith(dos::kAccessDenied);
  } else if (!create && !r.entry) {
    return FailWith(dos::kFileNotFound);
  } else {
    h = create ? dos::Create(r.host_path)
               : dos::Open(r.host_path, static_cast<dos::Access>(std::min(cpu::Low(Reg::AX) & 3, 2)));
  }
  if (!h) return FailWith(dos::LastError());
  process.files.insert(*h);
  SetHandleEntry(*h, static_cast<uint8_t>(*h - 2));
  cpu::Set(Reg::AX, *h);
  Succeed();
}

// The name of an existing file for delete, attributes and rename: an error
// when it is a device, missing, a directory or a link.
uint16_t ExistingFile(const drive::Resolved& r) {
  if (r.error) return r.error;
  if (r.device) return dos::kAccessDenied;
  if (!r.entry) return dos::kFileNotFound;
  return IsFile(r) ? 0 : dos::kAccessDenied;
}

void Attributes() {
  const drive::Resolved r = drive::Resolve(NameAt(DsDx()), process.current);
  if (cpu::Low(Reg::AX) == 0x00) {
    uint16_t attributes = kDirectory;
    if (!r.entry || r.entry->kind != DirEntry::Kind::Directory) {
      if (const uint16_t error = ExistingFile(r)) return FailWith(error);
      attributes = r.entry->read_only ? 0x21 : 0x20;  // archive, read-only
    }
    cpu::Set(Reg::CX, attributes);
    cpu::Set(Reg::AX, attributes);
    return Succeed();
  }
  if (const uint16_t error = ExistingFile(r)) return FailWith(error);
  if (!dos::SetAttributes(r.host_path, cpu::Get(Reg::CX))) return FailWith(dos::LastError());
  Succeed();
}

// 56h: within the drive, to a name not taken yet.
void Rename() {
  const drive::Resolved from = drive::Resolve(NameAt(DsDx()), process.current);
  const drive::Resolved to =
      drive::Resolve(NameAt(cpu::Linear(cpu::Get(Reg::ES), cpu::Get(Reg::DI))), process.current);
  if (const uint16_t error = ExistingFile(from)) return FailWith(error);
  if (to.error) return FailWith(to.error);
  if (to.device || to.entry) return FailWith(dos::kAccessDenied);
  if (!dos::Replace(from.host_path, to.host_path)) return FailWith(dos::LastError());
  Succeed();
}

// A file's time as DOS stores it, in two-second steps from 1980 to 2107.
struct DosStamp {
  uint16_t time, date;
};

DosStamp ToDos(int64_t seconds) {
  const auto when = static_cast<std::time_t>(seconds);
  std::tm t{};
  gmtime_r(&when, &t);
  if (t.tm_year + 1900 < 1980) return {0, 1 << 5 | 1};   // 1 January 1980
  if (t.tm_year + 1900 > 2107) return {0xBF7D, 0xFF9F};  // 31 December 2107, 23:59:58
  return {static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2),
          static_cast<uint16_t>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday)};
}

int64_t FromDos(DosStamp stamp) {
  std::tm t{};
  t.tm_year = (stamp.date >> 9) + 80;
  t.tm_mon = std::max((stamp.date >> 5 & 15) - 1, 0);
  t.tm_mday = std::max(stamp.date & 31, 1);
  t.tm_hour = stamp.time >> 11;
  t.tm_min = stamp.time >> 5 & 63;
  t.tm_sec = (stamp.time & 31) * 2;
  return static_cast<int64_t>(timegm(&t));
}

// 57h: an open file's date and time.
void FileDateTime() {
  const uint16_t h = cpu::Get(Reg::BX);
  if (!Owned(h)) return FailWith(dos::kInvalidHandle);
  if (cpu::Low(Reg::AX) == 0x00) {
    const auto seconds = dos::FileTime(h);
    if (!seconds) return FailWith(dos::LastError());
    const DosStamp stamp = ToDos(*seconds);
    cpu::Set(Reg::CX, stamp.time);
    cpu::Set(Reg::DX, stamp.date);
    return Succeed();
  }
  if (cpu::Low(Reg::AX) != 0x01) return FailWith(dos::kInvalidFunction);
  if (!dos::SetFileTime(h, FromDos({cpu::Get(Reg::CX), cpu::Get(Reg::DX)})))
    return FailWith(dos::LastError());
  Succeed();
}

// A found entry into the DTA: attribute, time, date, size and name, after
// the search's number.
void PutFound(uint32_t id, const drive::Match& m) {
  const uint32_t dta = Dta();
  cpu::WriteByte(dta, 3);  // drive C:
  for (uint32_t i = 0; i < 4; ++i) cpu::WriteByte(dta + 1 + i, static_cast<uint8_t>(id >> (8 * i)));
  const bool directory = m.entry.kind == DirEntry::Kind::Directory;
  const bool label = m.entry.kind == DirEntry::Kind::Other;
  cpu::WriteByte(dta + 0x15, label       ? kVolumeLabel
                             : directory ? kDirectory
                                         : (m.entry.read_only ? 0x21 : 0x20));
  const DosStamp stamp = ToDos(m.entry.modified);
  cpu::WriteWord(dta + 0x16, stamp.time);
  cpu::WriteWord(dta + 0x18, stamp.date);
  const auto size = static_cast<uint32_t>(std::clamp<int64_t>(m.entry.size, 0, UINT32_MAX));
  cpu::WriteWord(dta + 0x1A, static_cast<uint16_t>(size));
  cpu::WriteWord(dta + 0x1C, static_cast<uint16_t>(size >> 16));
  for (uint32_t i = 0; i < 13; ++i) {
    cpu::WriteByte(dta + 0x1E + i, i < m.dos_name.size() ? static_cast<uint8_t>(m.dos_name[i]) : 0);
  }
}

void FindNext(uint32_t id) {
  const auto it = process.searches.find(id);
  if (it == process.searches.end() || it->second.next >= it->second.matches.size()) {
    if (it != process.searches.end()) process.searches.erase(it);
    return FailWith(dos::kNoMoreFiles);
  }
  PutFound(id, it->second.matches[it->second.next++]);
  cpu::Set(Reg::AX, 0);
  Succeed();
}

// A directory's own entries "." and "..", for a pattern of wildcards only.
void AddDotEntries(const std::string& pattern, std::vector<drive::Match>& matches) {
  if (pattern.find_first_not_of("*?.") != std::string::npos) return;
  for (const char* name : {".", ".."}) {
    DirEntry entry;
    entry.name = name;
    entry.kind = DirEntry::Kind::Directory;
    matches.push_back({name, entry});
  }
}

// 4Eh: files always; directories, with "." and ".." in a subdirectory, when
// CX asks for them; the volume label alone when CX asks for it, in the root.
void FindFirst() {
  const drive::Resolved r = drive::ResolvePattern(NameAt(DsDx()), process.current);
  if (r.error) return FailWith(r.error);
  const uint16_t attributes = cpu::Get(Reg::CX);
  Search search;
  if (attributes & kVolumeLabel) {
    if (r.directory.empty()) {
      DirEntry label;
      label.name = kVolumeName;
      search.matches.push_back({kVolumeName, label});
    }
  } else {
    if ((attributes & kDirectory) && !r.directory.empty()) AddDotEntries(r.name, search.matches);
    for (drive::Match& m : drive::Search(r.directory, r.name)) {
      if (m.entry.kind == DirEntry::Kind::File || (attributes & kDirectory))
        search.matches.push_back(std::move(m));
    }
  }
  if (process.searches.size() >= kSearchesKept) process.searches.erase(process.searches.begin());
  const uint32_t id = ++process.last_search;
  process.searches[id] = std::move(search);
  FindNext(id);
}

void FindNextInDta() {
  uint32_t id = 0;
  for (uint32_t i = 0; i < 4; ++i) id |= uint32_t{cpu::ReadByte(Dta() + 1 + i)} << (8 * i);
  FindNext(id);
}

void ChangeDirectory() {
  const drive::Resolved r = drive::ResolveDirectory(NameAt(DsDx()), process.current);
  if (r.error) return FailWith(r.error);
  process.current = r.directory;
  Succeed();
}

// 47h: the current directory without the drive and the leading "\".
void CurrentDirectory() {
  const uint8_t drive = cpu::Low(Reg::DX);
  if (drive != 0 && drive != 3) return FailWith(dos::kInvalidDrive);
  const std::string path = drive::DosPath(process.current);
  const uint32_t at = cpu::Linear(cpu::Get(Reg::DS), cpu::Get(Reg::SI));
  for (uint32_t i = 0; i <= path.size(); ++i) {  // at most 63 characters: chdir sees to it
    cpu::WriteByte(at + i, i < path.size() ? static_cast<uint8_t>(path[i]) : 0);
  }
  cpu::Set(Reg::AX, 0x0100);  // as DOS leaves it
  Succeed();
}

// 3Fh, 40h: the buffer at DS:DX, its offset wrapping within DS as a
// real-mode copy's does.
void ReadOrWrite(bool write) {
  const uint16_t h = cpu::Get(Reg::BX);
  const uint16_t count = cpu::Get(Reg::CX);
  std::vector<uint8_t> data(count);
  if (write) cpu::ReadBlock(cpu::Get(Reg::DS), cpu::Get(Reg::DX), data);
  const bool console = h == kStdout || h == kStderr || (Owned(h) && process.consoles.count(h));
  if (console || h == kStdaux || h == kStdprn || h == kStdin) {  // CON: reading it finds the end
    if (write && console) {
      for (uint8_t c : data) Echo(c);
    }
    cpu::Set(Reg::AX, write ? count : 0);
    return Succeed();
  }
  if (!Owned(h)) return FailWith(dos::kInvalidHandle);
  const auto done = write ? dos::Write(h, data.data(), count) : dos::Read(h, data.data(), count);
  if (!done) return FailWith(dos::LastError());
  if (!write) cpu::WriteBlock(cpu::Get(Reg::DS), cpu::Get(Reg::DX), std::span(data).first(*done));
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
      SetHandleEntry(h, kNoEntry);
      process.consoles.erase(h);
      dos::Close(h);
      return Succeed();
    case 0x3F: return ReadOrWrite(false);
    case 0x40: return ReadOrWrite(true);
    case 0x41: {
      const drive::Resolved r = drive::Resolve(NameAt(DsDx()), process.current);
      // Delete looks for files only: a directory of that name is not found.
      if (r.entry && r.entry->kind == DirEntry::Kind::Directory) return FailWith(dos::kFileNotFound);
      if (const uint16_t error = ExistingFile(r)) return FailWith(error);
      if (!dos::Delete(r.host_path)) return FailWith(dos::LastError());
      return Succeed();
    }
    case 0x42: {
      if (!Owned(h)) return FailWith(dos::kInvalidHandle);
      const auto offset = static_cast<int32_t>(uint32_t{cpu::Get(Reg::CX)} << 16 | cpu::Get(Reg::DX));
      const auto at = dos::Seek(h, offset, static_cast<dos::Origin>(std::min<uint8_t>(cpu::Low(Reg::AX), 2)));
      if (!at) return FailWith(dos::LastError());
      cpu::Set(Reg::DX, static_cast<uint16_t>(*at >> 16));
      cpu::Set(Reg::AX, static_cast<uint16_t>(*at));
      return Succeed();
    }
    case 0x43: return Attributes();
    case 0x44:
      if (cpu::Low(Reg::AX) == 0x00) {  // device information
        const bool console = h <= kStdprn || process.consoles.count(h);
        cpu::Set(Reg::DX, console ? 0x80D3 : Owned(h) ? dos::GetDeviceInfo(h).value_or(0x0002) : 0x0002);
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
  if (function == 0x49) {
    const uint16_t error = arena::Free(cpu::Get(Reg::ES));
    return error ? FailWith(error) : Succeed();
  }
  const arena::Grant grant = function == 0x48 ? arena::Allocate(cpu::Get(Reg::BX), process.psp)
                                              : arena::Resize(cpu::Get(Reg::ES), cpu::Get(Reg::BX));
  if (!grant.segment) {
    if (grant.error == dos::kInsufficientMemory) cpu::Set(Reg::BX, grant.largest);
    return FailWith(grant.error);
  }
  cpu::Set(Reg::AX, *grant.segment);
  Succeed();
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
    case 0x02: cpu::SetLow(Reg::AX, cpu::Low(Reg::DX)); return Echo(cpu::Low(Reg::DX));
    case 0x06: return DirectConsole();
    case 0x07:
    case 0x08: return WaitKey(false);
    case 0x09: return PrintString();
    case 0x0A: return BufferedInput();
    case 0x0B: cpu::SetLow(Reg::AX, process.scan_pending || BiosKeyAvailable() ? 0xFF : 0x00); return;
    case 0x0C: {
      if (process.line.empty()) {  // not while a retried 0Ah line is being typed
        process.scan_pending.reset();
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
    case 0x1A:
      process.dta_segment = cpu::Get(Reg::DS);
      process.dta_offset = cpu::Get(Reg::DX);
      return;
    case 0x25:
      cpu::SetVector(cpu::Low(Reg::AX), uint32_t{cpu::Get(Reg::DS)} << 16 | cpu::Get(Reg::DX));
      return;
    case 0x2A:
    case 0x2B:
    case 0x2C:
    case 0x2D: return DateTime(function);
    case 0x2F:
      cpu::Set(Reg::ES, process.dta_segment);
      cpu::Set(Reg::BX, process.dta_offset);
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
    case 0x3B: return ChangeDirectory();
    case 0x47: return CurrentDirectory();
    case 0x48:
    case 0x49:
    case 0x4A: return Memory(function);
    case 0x4C: return cpu::EndChild(cpu::Low(Reg::AX), 0);
    case 0x4D: cpu::Set(Reg::AX, 0); return;
    case 0x4E: return FindFirst();
    case 0x4F: return FindNextInDta();
    case 0x50: process.psp = cpu::Get(Reg::BX); return;
    case 0x51:
    case 0x62: cpu::Set(Reg::BX, process.psp); return;
    case 0x56: return Rename();
    case 0x57: return FileDateTime();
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

void StartProcess(uint16_t psp) {
  process.psp = psp;
  process.dta_segment = psp;
  process.dta_offset = 0x80;
}

void EndProcess() {
  for (dos::Handle h : process.files) dos::Close(h);
  process = Process{};
  arena::Reset();
}

void InstallDosServices() {
  cpu::SetService(0x00, DivideOverflow);
  cpu::SetService(0x20, Terminate);
  cpu::SetService(0x21, Dos);
}

}  // namespace pc::child
