// The remembered window state: where it lives, and what is read back.
#include "host/sdl/window_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using host::sdl::LoadWindowState;
using host::sdl::SaveWindowState;
using host::sdl::WindowState;
using host::sdl::WindowStatePath;

TEST(WindowState, LivesUnderXdgConfigHomeElseUnderHomeConfig) {
  EXPECT_EQ(WindowStatePath("/x/cfg", "/home/a"), "/x/cfg/zulander/window");
  EXPECT_EQ(WindowStatePath(nullptr, "/home/a"), "/home/a/.config/zulander/window");
  EXPECT_EQ(WindowStatePath("", "/home/a"), "/home/a/.config/zulander/window");
  EXPECT_EQ(WindowStatePath("relative", "/home/a"), "/home/a/.config/zulander/window");
  EXPECT_EQ(WindowStatePath(nullptr, nullptr), "");
}

TEST(WindowState, SavedStateReadsBackAndAStrangeFileIsIgnored) {
  const fs::path dir = fs::path(testing::TempDir()) / "zul_window_state";
  fs::remove_all(dir);
  const std::string path = (dir / "zulander" / "window").string();
  EXPECT_FALSE(LoadWindowState(path));
  ASSERT_TRUE(SaveWindowState(path, {1024, 700, true}));  // makes the folders
  const auto back = LoadWindowState(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 1024);
  EXPECT_EQ(back->height, 700);
  EXPECT_TRUE(back->fullscreen);
  EXPECT_FALSE(SaveWindowState(path, {0, 0, false}));  // no size: the old file stays
  EXPECT_TRUE(LoadWindowState(path));

  for (const char* text :
       {"width 800\nheight 600\n", "width 800\nheight 20\nfullscreen 0\n",
        "width wide\nheight 600\nfullscreen 0\n", "width 800\nheight 600\nfullscreen 2\n", ""}) {
    std::ofstream(path, std::ios::trunc) << text;
    EXPECT_FALSE(LoadWindowState(path)) << text;
  }
  fs::remove_all(dir);
}

}  // namespace
