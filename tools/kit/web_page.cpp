// Writing an issue as a web page over a web build's files.
#include "web_page.h"

#include <filesystem>

namespace kit {
namespace {

namespace fs = std::filesystem;

// What a web build puts in its folder besides the program file.
const char* const kPageFiles[] = {"index.html", "zulander-page.js", "sound-worklet.js", "zulander.js",
                                  "zulander.wasm"};

// A file that is missing or cannot be checked counts as absent.
bool IsWebBuild(const fs::path& dir) {
  std::error_code ec;
  for (const char* name : kPageFiles) {
    if (!fs::is_regular_file(dir / name, ec)) return false;
  }
  return true;
}

// Little-endian low 32 bits: 300 becomes 2C 01 00 00.
void Put32(std::vector<uint8_t>& out, size_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// A given path is returned unchecked; WriteWebPage checks it.
std::string FindWebPage(const std::string& given) {
  if (!given.empty()) return given;
  const fs::path installed = fs::path(Beside("")) / "../share/zulander/web";
  if (IsWebBuild(installed)) return installed.string();
  return IsWebBuild(ZUL_WEB_PAGE) ? ZUL_WEB_PAGE : "";
}

// Tables follow the map's name order. One table "ab" of 3 bytes gives "ZULTABLE", 01 00 00 00, 02,
// 'a' 'b', 03 00 00 00, its 3 bytes, then the region. Only the 8 letters of kMagic are copied,
// without its terminator.
std::vector<uint8_t> PageProgramFile(const Issue& issue) {
  static const char kMagic[] = "ZULTABLE";
  std::vector<uint8_t> out(kMagic, kMagic + 8);
  Put32(out, issue.tables.size());
  for (const auto& [name, bytes] : issue.tables) {
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    Put32(out, bytes.size());
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  out.insert(out.end(), issue.region.begin(), issue.region.end());
  return out;
}

std::string WriteWebPage(const Issue& issue, const std::string& page, const std::string& out) {
  if (!IsWebBuild(page)) {
    return page + ": not a web build of the magazine (it needs index.html, zulander-page.js, "
                  "sound-worklet.js, zulander.js and zulander.wasm; scripts/web makes one)";
  }
  std::error_code ec;
  // The error is not checked here; a folder that could not be made shows up as the first copy
  // failure.
  fs::create_directories(out, ec);
  for (const char* name : kPageFiles) {
    const fs::path from = fs::path(page) / name, to = fs::path(out) / name;
    // Writing the page into the web build's own folder leaves its files be.
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) continue;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return to.string() + ": cannot be written (" + ec.message() + ")";
  }
  const std::vector<uint8_t> file = PageProgramFile(issue);
  // The program file is written last, through a temporary file, readable by all.
  return WriteFile((fs::path(out) / "zulander.dat").string(), {&file}, 0644);
}

}  // namespace kit
