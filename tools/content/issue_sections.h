// Every table an issue puts into the program is defined in an ELF section of
// its own, named after the table, so that the kit can give a built program the
// tables of another issue by rewriting those sections in place.
#pragma once

#include <string>

namespace content {

inline std::string SectionName(const std::string& table) { return ".zul." + table; }

// The attribute that generated definitions start with.
inline std::string SectionAttribute(const std::string& table) {
  return "[[gnu::section(\"" + SectionName(table) + "\")]] ";
}

}  // namespace content
