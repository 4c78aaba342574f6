// Screenshots taken with the window's key: the adapter's frame as a PNG in
// the user's pictures folder, under a name of the date and time.
#pragma once

#include <ctime>
#include <string>

#include "host/capture.h"

namespace host::sdl {

// The folder for pictures by the XDG rules: XDG_PICTURES_DIR as
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs) sets it, else
// as the environment does; else ~/Pictures if there is one; else the home
// folder. Arguments are the variables' values (null: unset). Empty when
// none of them gives an absolute path.
std::string PicturesFolder(const char* xdg_config_home, const char* home, const char* xdg_pictures_dir);

// "zulander-2026-12-13-14-05-09.png" for `local`; with `n` > 1, "...-09-N.png".
std::string ScreenshotName(const std::tm& local, int n);

// Writes `frame` into `folder` (made if missing) under a name of `when`
// (local time) that no file has yet: never over another file. The path
// written, or empty when the picture could not be saved.
std::string SaveScreenshot(const Frame& frame, const std::string& folder, std::time_t when);

}  // namespace host::sdl
