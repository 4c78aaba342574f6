// The window's last size and full-screen state, remembered between runs in
// $XDG_CONFIG_HOME/zulander/window (~/.config when the variable is unset).
#pragma once

#include <optional>
#include <string>

namespace host::sdl {

constexpr int kMinWindowSide = 160;
constexpr int kMaxWindowSide = 16384;

struct WindowState {
  int width = 0;  // the windowed size, also while in full screen; 0: not known
  int height = 0;
  bool fullscreen = false;
};

// The file's path from the two variables' values (null: unset); empty when
// neither gives a place.
std::string WindowStatePath(const char* xdg_config_home, const char* home);

// What the file holds, key by key: a key that is missing or wrong is left at
// its default and the others are kept (a lone width or height takes the 4:3
// shape). Nothing when there is no such file, when it is no regular file
// (never waiting on a FIFO or a device), is far larger than this program
// writes, or holds no key at all.
std::optional<WindowState> LoadWindowState(const std::string& path);

// Writes a new file and renames it over the old one, creating the folder.
bool SaveWindowState(const std::string& path, const WindowState& state);

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// A window size brought within an area of `area_w` x `area_h` pixels, keeping
// what the picture looks like: a whole multiple of the 720x400 text frame
// becomes the largest whole multiple that fits, any other size keeps its
// shape. A size that fits is kept as it is.
WindowSize FitWindowSize(WindowSize size, int area_w, int area_h);

}  // namespace host::sdl
