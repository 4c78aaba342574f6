// The remembered window state: a small text file of "key value" lines.
#include "host/sdl/window_state.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace host::sdl {
namespace {

constexpr int kMinSide = 160;
constexpr int kMaxSide = 16384;

bool Sane(int side) { return side >= kMinSide && side <= kMaxSide; }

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
  std::ifstream in(path);
  if (!in) return std::nullopt;
  WindowState state;
  int fullscreen = -1;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    int value = 0;
    if (!(fields >> key >> value)) return std::nullopt;
    if (key == "width") state.width = value;
    else if (key == "height") state.height = value;
    else if (key == "fullscreen") fullscreen = value;
  }
  if (!Sane(state.width) || !Sane(state.height) || (fullscreen != 0 && fullscreen != 1)) return std::nullopt;
  state.fullscreen = fullscreen == 1;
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

}  // namespace host::sdl
