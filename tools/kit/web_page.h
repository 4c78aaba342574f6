// An issue as a static web page: the files of a web build of the magazine,
// with a program file (zulander.dat) that carries the issue's tables ahead
// of its region. The page lays the tables over the program's own before the
// program starts (src/host/web/page/zulander-page.js).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "issue.h"

namespace kit {

// The web build to copy: `given` when not empty, else the one installed with
// the kit, else the one scripts/web makes in this tree. Empty when `given`
// is empty and there is none.
std::string FindWebPage(const std::string& given);

// The page's program file: "ZULTABLE", the count of tables, each as its
// name's length (a byte), its name, its size (32 bits, little-endian) and
// its bytes; then the region.
std::vector<uint8_t> PageProgramFile(const Issue& issue);

// Copies the web build in `page` to `out` (made when missing) and writes the
// issue's program file there. Returns the reason when it cannot, else an
// empty string.
std::string WriteWebPage(const Issue& issue, const std::string& page, const std::string& out);

}  // namespace kit
