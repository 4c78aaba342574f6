// A built program as the kit rewrites it: its ELF image (the file without
// whatever was appended behind it) and the sections that hold an issue's
// tables.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kit {

struct ElfImage {
  std::vector<uint8_t> bytes;  // the image alone, without an appended region
  struct Section {
    size_t offset = 0;
    size_t size = 0;
  };
  std::map<std::string, Section> sections;
};

// Reads a 64-bit little-endian ELF file. Returns the reason when it is not
// one, else an empty string.
std::string ReadElf(const std::vector<uint8_t>& file, ElfImage& out);

// Writes each table's bytes over its section (issue_sections.h); every table
// must have a section of exactly its size. Returns the reason when one has
// not, else an empty string.
std::string PatchTables(ElfImage& image, const std::map<std::string, std::vector<uint8_t>>& tables);

}  // namespace kit
