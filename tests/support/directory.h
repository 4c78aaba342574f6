// What a directory holds: each file's name and bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace test {

// The whole file, read in binary so no bytes are translated.
inline std::string Contents(const std::filesystem::path& path) {
  std::ostringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// Lists only the top level, keyed by bare file name, so entries come sorted by name;
// directory_iterator throws when dir cannot be opened.
inline std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files[entry.path().filename().string()] = Contents(entry.path());
  }
  return files;
}

}  // namespace test
