// The ELF header and section headers, read with every offset checked
// against the file: the image ends at the last byte any of them covers.
#include "elf_image.h"

#include <algorithm>
#include <cstring>

#include "issue_sections.h"

namespace kit {
namespace {

uint64_t Read(const std::vector<uint8_t>& f, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | f[at + static_cast<size_t>(i)];
  return v;
}

}  // namespace

// Headers are read at fixed ELF64 offsets. Every offset taken from the file passes `within` before
// it is read. `end` grows to the last byte covered by the header tables, the segments or the
// sections, so `out.bytes` keeps exactly that much of the file.
std::string ReadElf(const std::vector<uint8_t>& f, ElfImage& out) {
  static const uint8_t kMagic[] = {0x7F, 'E', 'L', 'F', 2, 1};  // 64-bit, little-endian
  // The 64-byte minimum covers every header field read below; the highest is shstrndx at
  // 0x3E..0x3F.
  if (f.size() < 64 || !std::equal(kMagic, kMagic + 6, f.begin())) return "is not a 64-bit ELF program";
  const uint64_t phoff = Read(f, 0x20, 8), shoff = Read(f, 0x28, 8);
  const uint64_t phentsize = Read(f, 0x36, 2), phnum = Read(f, 0x38, 2);
  const uint64_t shentsize = Read(f, 0x3A, 2), shnum = Read(f, 0x3C, 2), shstrndx = Read(f, 0x3E, 2);
  // Compares `at` with the size first and then `count` with what remains, so a huge offset plus
  // size cannot wrap around. `shnum * 64` cannot overflow because both counts are 16-bit.
  auto within = [&](uint64_t at, uint64_t count) { return at <= f.size() && count <= f.size() - at; };
  // The entry sizes must be the fixed ELF64 ones. `shstrndx >= shnum` also refuses a file with no
  // section headers, because then shnum is 0.
  if (shentsize != 64 || phentsize != 56 || !within(shoff, shnum * 64) || !within(phoff, phnum * 56) ||
      shstrndx >= shnum) {
    return "has damaged ELF headers";
  }
  uint64_t end = std::max(shoff + shnum * 64, phoff + phnum * 56);
  for (uint64_t i = 0; i < phnum; ++i) {
    const size_t h = phoff + i * 56;
    const uint64_t offset = Read(f, h + 8, 8), filesz = Read(f, h + 32, 8);
    if (!within(offset, filesz)) return "has a segment outside the file";
    end = std::max(end, offset + filesz);
  }
  const size_t names = shoff + shstrndx * 64;
  const uint64_t names_at = Read(f, names + 24, 8), names_size = Read(f, names + 32, 8);
  if (!within(names_at, names_size)) return "has damaged section names";
  out.sections.clear();
  for (uint64_t i = 0; i < shnum; ++i) {
    const size_t h = shoff + i * 64;
    const uint64_t name = Read(f, h, 4), type = Read(f, h + 4, 4);
    const uint64_t offset = Read(f, h + 24, 8), size = Read(f, h + 32, 8);
    constexpr uint64_t kNoBits = 8;
    // SHT_NOBITS sections take no bytes in the file, so their offset and size are not checked, and
    // they are never recorded.
    if (type == kNoBits) continue;
    // `name < names_size` keeps the name's start inside the string table. strnlen stops at the
    // table's end, so an unterminated name cannot run past it.
    if (!within(offset, size) || name >= names_size) return "has a section outside the file";
    end = std::max(end, offset + size);
    const char* text = reinterpret_cast<const char*>(&f[names_at + name]);
    // If two sections share a name, the later one replaces the earlier.
    out.sections[std::string(text, strnlen(text, names_size - name))] = {offset, size};
  }
  // Anything past `end`, such as a region appended earlier, is dropped. `end` cannot exceed the
  // file size because every part of it passed `within`.
  out.bytes.assign(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(end));
  return "";
}

// A recorded section lies within `end`, so a table of exactly its size always fits in
// `image.bytes`. Tables are patched in name order. On the first refusal the earlier tables are
// already written.
std::string PatchTables(ElfImage& image, const std::map<std::string, std::vector<uint8_t>>& tables) {
  for (const auto& [table, bytes] : tables) {
    const auto it = image.sections.find(content::SectionName(table));
    if (it == image.sections.end() || it->second.size != bytes.size()) {
      return "has no section " + content::SectionName(table) + " of " + std::to_string(bytes.size()) +
             " bytes (is it a zulander of this version?)";
    }
    std::copy(bytes.begin(), bytes.end(), image.bytes.begin() + static_cast<std::ptrdiff_t>(it->second.offset));
  }
  return "";
}

}  // namespace kit
