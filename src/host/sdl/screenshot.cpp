// Screenshots: where they go and under which name.
#include "host/sdl/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// Suffixes tried under one timestamp: n runs 1 to 1000, so at most 999 numbered copies follow the
// plain name before saving gives up with an empty path.
constexpr int kMaxTries = 1000;

// The value a user-dirs.dirs line gives XDG_PICTURES_DIR: "$HOME/..." or an
// absolute path, in double quotes, with the shell's backslash escapes.
std::string FromUserDirs(const fs::path& file, const std::string& home) {
  std::ifstream in(file);
  std::string line, found;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value;
    bool closed = false;
    for (size_t i = start + kKey.size(); i < line.size(); ++i) {
      // A backslash keeps the next character as it is, so \" adds a quote instead of ending the
      // value; a lone backslash at the end of the line is kept as text.
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    // A value with no closing quote is ignored, and any earlier match stands.
    if (!closed) continue;
    // Only a whole "$HOME" part expands: "$HOME/Pics" becomes "/home/u/Pics", while "$HOMEX" stays
    // relative and is dropped below.
    if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    if (value.starts_with("/")) found = value;  // the last line wins, as in a shell
  }
  return found;
}

}  // namespace

std::string PicturesFolder(const char* xdg_config_home, const char* home, const char* xdg_pictures_dir) {
  // A relative or missing HOME counts as no home at all.
  const std::string home_dir = home && home[0] == '/' ? home : "";
  fs::path config;
  if (xdg_config_home && xdg_config_home[0] == '/') config = xdg_config_home;
  else if (!home_dir.empty()) config = fs::path(home_dir) / ".config";
  if (!config.empty()) {
    const std::string set = FromUserDirs(config / "user-dirs.dirs", home_dir);
    if (!set.empty()) return set;
  }
  // The environment variable is used only when the file gave no absolute path.
  if (xdg_pictures_dir && xdg_pictures_dir[0] == '/') return xdg_pictures_dir;
  if (home_dir.empty()) return {};
  std::error_code ec;
  const fs::path pictures = fs::path(home_dir) / "Pictures";
  // The error code keeps a failed check from throwing; the home folder is used then.
  if (fs::is_directory(pictures, ec)) return pictures.string();
  return home_dir;
}

std::string ScreenshotName(const std::tm& local, int n) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  std::string name = std::string("zulander-") + stamp;
  // With n = 3, the name ends "...-09-3.png"; n = 1 has no suffix.
  if (n > 1) name += "-" + std::to_string(n);
  return name + ".png";
}

std::string SaveScreenshot(const Frame& frame, const std::string& folder, std::time_t when) {
  if (folder.empty()) return {};
  std::error_code ec;
  // A failure here is left to the open below, which then returns empty.
  fs::create_directories(folder, ec);
  std::tm local{};
  localtime_r(&when, &local);
  for (int n = 1; n <= kMaxTries; ++n) {
    const std::string path = (fs::path(folder) / ScreenshotName(local, n)).string();
    // The name is taken by creating the file: no other file is written over.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      // Only a taken name moves on to the next n; any other error ends the save.
      if (errno == EEXIST) continue;
      return {};
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
      ::close(fd);
      ::unlink(path.c_str());
      return {};
    }
    const bool written = WritePng(file, frame);
    // fclose also closes fd; a file that was not fully written is removed.
    if (std::fclose(file) != 0 || !written) {
      ::unlink(path.c_str());
      return {};
    }
    return path;
  }
  return {};
}

}  // namespace host::sdl
