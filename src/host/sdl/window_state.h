// The window's last size and full-screen state, remembered between runs in
// $XDG_CONFIG_HOME/zulander/window (~/.config when the variable is unset).
#pragma once

#include <optional>
#include <string>

namespace host::sdl {

struct WindowState {
  int width = 0;  // the windowed size, also while in full screen
  int height = 0;
  bool fullscreen = false;
};

// The file's path from the two variables' values (null: unset); empty when
// neither gives a place.
std::string WindowStatePath(const char* xdg_config_home, const char* home);

// Nothing when the file is missing or not one this program wrote.
std::optional<WindowState> LoadWindowState(const std::string& path);

// Writes a new file and renames it over the old one, creating the folder.
bool SaveWindowState(const std::string& path, const WindowState& state);

}  // namespace host::sdl
