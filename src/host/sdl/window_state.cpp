// The remembered window state: a small text file of "key value" lines.
#include "host/sdl/window_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

namespace host::sdl {
namespace {

constexpr int kMinSide = kMinWindowSide;
constexpr int kMaxSide = kMaxWindowSide;
// What this program writes is some 40 bytes.
constexpr off_t kMaxFileBytes = 4096;
constexpr int kTextW = 720, kTextH = 400;

bool Sane(int side) { return side >= kMinSide && side <= kMaxSide; }

// The whole file, if it is a regular one of at most kMaxFileBytes.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileBytes) {
    std::string buffer(kMaxFileBytes + 1, '\0');
    size_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
      if (got == buffer.size()) break;
    }
    // A file that grew past the limit since fstat is refused as well.
    if (got <= static_cast<size_t>(kMaxFileBytes)) text = buffer.substr(0, got);
  }
  ::close(fd);
  return text;
}

}  // namespace

std::string WindowStatePath(const char* xdg_config_home, const char* home) {
  std::filesystem::path base;
  // The XDG rules ignore a relative value.
  if (xdg_config_home && xdg_config_home[0] == '/') base = xdg_config_home;
  else if (home && home[0] == '/') base = std::filesystem::path(home) / ".config";
  else return {};
  return (base / "zulander" / "window").string();
}

std::optional<WindowState> LoadWindowState(const std::string& path) {
  const std::optional<std::string> text = ReadSmallFile(path);
  if (!text) return std::nullopt;
  WindowState state;
  bool any = false;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string key, rest;
    int value = 0;
    if (!(fields >> key >> value) || (fields >> rest)) continue;
    if (key == "width" && Sane(value)) {
      state.width = value;
      any = true;
    } else if (key == "height" && Sane(value)) {
      state.height = value;
      any = true;
    } else if (key == "fullscreen" && (value == 0 || value == 1)) {
      state.fullscreen = value == 1;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  if (state.width && !state.height) state.height = std::max(kMinSide, state.width * 3 / 4);
  if (state.height && !state.width) state.width = std::min(kMaxSide, state.height * 4 / 3);
  return state;
}

bool SaveWindowState(const std::string& path, const WindowState& state) {
  if (path.empty() || !Sane(state.width) || !Sane(state.height)) return false;
  const std::filesystem::path target(path);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".new." + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "width " << state.width << "\nheight " << state.height << "\nfullscreen "
        << (state.fullscreen ? 1 : 0) << "\n";
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

WindowSize FitWindowSize(WindowSize size, int area_w, int area_h) {
  const int w = size.width, h = size.height;
  if (w <= 0 || h <= 0 || area_w <= 0 || area_h <= 0 || (w <= area_w && h <= area_h)) return size;
  // Every dot a square block: a smaller whole multiple keeps that.
  if (w % kTextW == 0 && h % kTextH == 0 && w / kTextW == h / kTextH) {
    const int k = std::min(area_w / kTextW, area_h / kTextH);
    if (k >= 1) return {kTextW * k, kTextH * k};
  }
  // The same shape exactly, as a multiple of the size's lowest terms...
  const int g = std::gcd(w, h);
  const int p = w / g, q = h / g;
  const int k = std::min(area_w / p, area_h / q);
  if (k >= 1) return {p * k, q * k};
  // ...or as near as whole pixels allow.
  if (static_cast<int64_t>(w) * area_h > static_cast<int64_t>(h) * area_w)
    return {area_w, std::max(1, static_cast<int>(static_cast<int64_t>(h) * area_w / w))};
  return {std::max(1, static_cast<int>(static_cast<int64_t>(w) * area_h / h)), area_h};
}

}  // namespace host::sdl
