// The window's own keys, and where their screenshots go.
#include "host/sdl/host_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/sdl/screenshot.h"

namespace {

namespace fs = std::filesystem;
using host::sdl::HostKey;
using host::sdl::HostKeyFor;

// Ctrl+Alt with S, M or Q, by the layout's letter; no key the magazine reads.
TEST(HostKeys, OnlyCtrlAltLettersAndTheFullScreenKeysBelongToTheWindow) {
  constexpr uint16_t kCtrlAlt = KMOD_LCTRL | KMOD_LALT;
  const struct {
    SDL_Scancode key;
    SDL_Keycode sym;
    uint16_t mod;
    HostKey want;
  } cases[] = {
      {SDL_SCANCODE_S, SDLK_s, kCtrlAlt, HostKey::Screenshot},
      {SDL_SCANCODE_M, SDLK_m, KMOD_RCTRL | KMOD_RALT | KMOD_SHIFT, HostKey::Mute},
      {SDL_SCANCODE_Q, SDLK_q, kCtrlAlt, HostKey::Quit},
      {SDL_SCANCODE_A, SDLK_q, kCtrlAlt, HostKey::Quit},  // AZERTY: Q where US has A
      {SDL_SCANCODE_Q, SDLK_a, kCtrlAlt, HostKey::None},  // ... and A where US has Q
      {SDL_SCANCODE_Q, 0x439, kCtrlAlt, HostKey::Quit},   // Cyrillic: the key's place
      {SDL_SCANCODE_F11, SDLK_F11, 0, HostKey::FullScreen},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, HostKey::FullScreen},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, HostKey::FullScreen},
      // The magazine's own: S searches, letters and digits pick items, F1,
      // F8 and F10, Enter and Esc; with Ctrl or Alt alone they stay its own.
      {SDL_SCANCODE_S, SDLK_s, 0, HostKey::None},
      {SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL, HostKey::None},
      {SDL_SCANCODE_S, SDLK_s, KMOD_LALT, HostKey::None},
      {SDL_SCANCODE_E, SDLK_e, kCtrlAlt, HostKey::None},
      {SDL_SCANCODE_5, SDLK_5, kCtrlAlt, HostKey::None},
      {SDL_SCANCODE_F1, SDLK_F1, kCtrlAlt, HostKey::None},
      {SDL_SCANCODE_F10, SDLK_F10, 0, HostKey::None},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, HostKey::None},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kCtrlAlt, HostKey::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HostKeyFor(c.key, c.sym, c.mod), c.want)
        << SDL_GetScancodeName(c.key) << " sym " << c.sym << " mod " << c.mod;
}

class PicturesFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(home_);
    fs::create_directories(home_ / ".config");
  }
  void TearDown() override { fs::remove_all(home_); }
  std::string Folder(const char* env = nullptr) {
    return host::sdl::PicturesFolder(nullptr, home_.c_str(), env);
  }
  void UserDirs(const std::string& text) { std::ofstream(home_ / ".config" / "user-dirs.dirs") << text; }

  const fs::path home_ = fs::path(testing::TempDir()) / ("zul_pictures_" + std::to_string(getpid()));
};

// user-dirs.dirs first, then the variable, then ~/Pictures, then home.
TEST_F(PicturesFolderTest, FollowsTheXdgRules) {
  const std::string home = home_.string();
  EXPECT_EQ(Folder(), home);
  fs::create_directory(home_ / "Pictures");
  EXPECT_EQ(Folder(), home + "/Pictures");
  EXPECT_EQ(Folder("/srv/shots"), "/srv/shots");
  EXPECT_EQ(Folder("relative"), home + "/Pictures");
  UserDirs(
      "# written by "
      "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(Folder("/srv/shots"), home + "/Bilder");
  UserDirs("XDG_PICTURES_DIR=\"/data/My \\\"Shots\\\"\"\n");
  EXPECT_EQ(Folder(), "/data/My \"Shots\"");
  UserDirs("XDG_PICTURES_DIR=\"Pics\"\nXDG_PICTURES_DIR=\"$HOMEx/y\"\n");  // neither form the rules allow
  EXPECT_EQ(Folder(), home + "/Pictures");
  const std::string config = (home_ / ".config").string();
  UserDirs("XDG_PICTURES_DIR=\"$HOME\"\n");
  EXPECT_EQ(host::sdl::PicturesFolder(config.c_str(), home_.c_str(), nullptr), home);
  EXPECT_EQ(host::sdl::PicturesFolder(nullptr, nullptr, nullptr), "");
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Named by the local time; a name already taken gets a number, and no file
// is ever written over. The folder is made when missing.
TEST_F(PicturesFolderTest, AScreenshotNeverReplacesAFile) {
  const host::Frame frame{2, 1, {255, 0, 0, 0, 0, 255}};
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 13;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  EXPECT_EQ(host::sdl::ScreenshotName(when, 1), "zulander-2026-12-13-14-05-09.png");
  const fs::path folder = home_ / "Pictures" / "new";
  fs::create_directories(folder);
  std::ofstream(folder / "zulander-2026-12-13-14-05-09.png") << "someone else's";
  fs::create_symlink(home_ / "target", folder / "zulander-2026-12-13-14-05-09-2.png");
  EXPECT_EQ(host::sdl::SaveScreenshot(frame, folder.string(), t),
            (folder / "zulander-2026-12-13-14-05-09-3.png").string());
  EXPECT_EQ(Contents(folder / "zulander-2026-12-13-14-05-09.png"), "someone else's");
  EXPECT_FALSE(fs::exists(home_ / "target"));
  EXPECT_EQ(Contents(folder / "zulander-2026-12-13-14-05-09-3.png").substr(1, 3), "PNG");

  EXPECT_EQ(host::sdl::SaveScreenshot(frame, (home_ / "a" / "b").string(), t),
            (home_ / "a" / "b" / "zulander-2026-12-13-14-05-09.png").string());
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (geteuid() != 0) { EXPECT_EQ(host::sdl::SaveScreenshot(frame, folder.string(), t), ""); }
  fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
