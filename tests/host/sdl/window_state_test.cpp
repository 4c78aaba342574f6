// The remembered window state: where it lives, what is read back, and how a
// size is brought within the display.
#include "host/sdl/window_state.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

namespace fs = std::filesystem;
using host::sdl::FitWindowSize;
using host::sdl::LoadWindowState;
using host::sdl::SaveWindowState;
using host::sdl::WindowSize;
using host::sdl::WindowState;
using host::sdl::WindowStatePath;

class WindowStateFile : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& text) {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_, std::ios::trunc | std::ios::binary) << text;
  }

  const fs::path dir_ = fs::path(testing::TempDir()) / ("zul_window_state_" + std::to_string(getpid()));
  const std::string path_ = (dir_ / "zulander" / "window").string();
};

TEST(WindowState, LivesUnderXdgConfigHomeElseUnderHomeConfig) {
  EXPECT_EQ(WindowStatePath("/x/cfg", "/home/a"), "/x/cfg/zulander/window");
  EXPECT_EQ(WindowStatePath(nullptr, "/home/a"), "/home/a/.config/zulander/window");
  EXPECT_EQ(WindowStatePath("", "/home/a"), "/home/a/.config/zulander/window");
  EXPECT_EQ(WindowStatePath("relative", "/home/a"), "/home/a/.config/zulander/window");
  EXPECT_EQ(WindowStatePath(nullptr, nullptr), "");
}

TEST_F(WindowStateFile, SavedStateReadsBack) {
  EXPECT_FALSE(LoadWindowState(path_));
  ASSERT_TRUE(SaveWindowState(path_, {1024, 700, true}));  // makes the folder
  const auto back = LoadWindowState(path_);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 1024);
  EXPECT_EQ(back->height, 700);
  EXPECT_TRUE(back->fullscreen);
  EXPECT_FALSE(SaveWindowState(path_, {0, 0, false}));  // no size: the old file stays
  EXPECT_TRUE(LoadWindowState(path_));
}

// A key that is missing or wrong loses only itself.
TEST_F(WindowStateFile, EachKeyIsKeptOrDroppedOnItsOwn) {
  const struct {
    const char* text;
    int width, height;  // 0: no size
    bool fullscreen;
  } cases[] = {
      {"width 800\nheight 600\n", 800, 600, false},
      {"fullscreen 1\n", 0, 0, true},
      {"width 800\nheight 20\nfullscreen 1\n", 800, 600, true},  // a lone side takes the 4:3 shape
      {"width wide\nheight 600\nfullscreen 0\n", 800, 600, false},
      {"width 800\nheight 600\nfullscreen 2\n", 800, 600, false},
      {"height 600 tall\nwidth 1000\r\nfullscreen 1\n", 1000, 750, true},
      {"colour blue\nwidth 720\nheight 400", 720, 400, false},  // no newline at the end
  };
  for (const auto& c : cases) {
    Write(c.text);
    const auto state = LoadWindowState(path_);
    ASSERT_TRUE(state) << c.text;
    EXPECT_EQ(state->width, c.width) << c.text;
    EXPECT_EQ(state->height, c.height) << c.text;
    EXPECT_EQ(state->fullscreen, c.fullscreen) << c.text;
  }
  for (const char* nothing : {"", "width 20\nheight 99999\n", "garbage\n"}) {
    Write(nothing);
    EXPECT_FALSE(LoadWindowState(path_)) << nothing;
  }
}

// Anything but a small regular file is refused without being read: a FIFO
// (which would wait for a writer), a folder, a huge file.
TEST_F(WindowStateFile, OnlyASmallRegularFileIsRead) {
  fs::create_directories(fs::path(path_).parent_path());
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  auto load = std::async(std::launch::async, [&] { return LoadWindowState(path_); });
  if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Lets the reader go, so that the test ends.
    const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    FAIL() << "opening a FIFO waited for a writer";
  }
  EXPECT_FALSE(load.get());
  fs::remove(path_);

  fs::create_directories(path_);
  EXPECT_FALSE(LoadWindowState(path_));
  fs::remove(path_);

  // Good keys, then 100 MB: refused whole, by its size.
  Write("width 800\nheight 600\nfullscreen 0\n");
  fs::resize_file(path_, 100u << 20);
  EXPECT_FALSE(LoadWindowState(path_));
}

TEST(WindowSizeFit, ASizeTooLargeShrinksKeepingThePicturesLook) {
  const struct {
    WindowSize size;
    int area_w, area_h;
    WindowSize want;
  } cases[] = {
      {{800, 600}, 1584, 960, {800, 600}},     // fits: kept
      {{2560, 1920}, 1584, 960, {1280, 960}},  // 4:3 stays 4:3
      {{5760, 4320}, 1584, 960, {1280, 960}},  // --scale 8
      {{2880, 1600}, 1584, 960, {1440, 800}},  // 4 x the text frame: 2 x
      {{2880, 1600}, 700, 960, {693, 385}},    // no whole multiple fits: its shape
      {{3000, 2000}, 1584, 960, {1440, 960}},  // 3:2
      {{1601, 1201}, 1584, 960, {1279, 960}},  // no small terms: as near as pixels go
      {{4000, 500}, 1584, 960, {1584, 198}},
  };
  for (const auto& c : cases) {
    const WindowSize got = FitWindowSize(c.size, c.area_w, c.area_h);
    EXPECT_EQ(got, c.want) << c.size.width << "x" << c.size.height << " in " << c.area_w << "x" << c.area_h
                           << ": " << got.width << "x" << got.height;
  }
}

}  // namespace
