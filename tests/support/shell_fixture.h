// A started machine for the menu and viewer tests, with either the built
// magazine content or an article of our own behind a spare menu record.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/content_store.h"
#include "content/content_tables.h"
#include "content/menu_state.h"
#include "machine/system.h"
#include "pc/dos.h"
#include "pc/runtime.h"
#include "screen/screen.h"
#include "support/sim_pc.h"
#include "viewer/viewer.h"

namespace test {

// The content region alone: its size is the content length, so the region
// starts at offset 0 of the file.
inline std::string RegionFile() { return std::string(ZUL_BUILD_DIR) + "/data/content/region.bin"; }

inline pc::Config WithContent() {
  pc::Config config;
  config.program_path = RegionFile();
  return config;
}

// Line l of a test article: its number in text and a pattern that differs
// from line to line in characters and attributes.
inline std::vector<uint8_t> ArticleLine(int l) {
  std::vector<uint8_t> line(160);
  char text[16];
  const int n = std::snprintf(text, sizeof text, "line %d", l);
  for (int c = 0; c < 80; ++c) {
    line[static_cast<size_t>(2 * c)] =
        c < n ? static_cast<uint8_t>(text[c]) : static_cast<uint8_t>('a' + (l + c) % 26);
    line[static_cast<size_t>(2 * c + 1)] = static_cast<uint8_t>(1 + (l + c) % 15);
  }
  return line;
}

inline std::vector<uint8_t> Article(int lines) {
  std::vector<uint8_t> bytes;
  for (int l = 0; l < lines; ++l) {
    const auto line = ArticleLine(l);
    bytes.insert(bytes.end(), line.begin(), line.end());
  }
  return bytes;
}

// The machine after start-up, the font loaded, the content file open.
class ShellTest : public ::testing::Test {
 protected:
  explicit ShellTest(pc::Config config = WithContent()) : pc_(config, 600 * kSecond) {
    machine::SystemStartup();
    content::OpenContent();
    screen::LoadFont();
    saved_ = content::MenuTable[kSpareMenu];
  }
  ~ShellTest() override {
    // The exit steps undo the set-up (the music timer among them), so that
    // the next test's machine starts from scratch.
    try {
      while (const pc::ExitStep step = pc::CurrentExitStep()) {
        pc::SetExitStep(nullptr);
        step();
      }
    } catch (...) {}
    content::MenuTable[kSpareMenu] = saved_;
    if (!scratch_.empty()) std::filesystem::remove(scratch_);
  }

  // Puts `blocks` into a content file of their own, scrambled, as the items
  // 1.. of the spare menu, with the given kinds, and makes item 1 the open
  // item. The region of the built content is no longer read.
  void UseBlocks(const std::vector<std::vector<uint8_t>>& blocks, const std::vector<uint8_t>& kinds) {
    scratch_ = std::filesystem::temp_directory_path() /
               ("zul-shell-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream out(scratch_, std::ios::binary);
    content::MenuRecord& record = content::MenuTable[kSpareMenu];
    record = {};
    record.LeftCount = static_cast<uint8_t>(blocks.size());
    record.FirstItemRow = 13;
    record.LeftX = 11;
    record.LeftWidth = 28;
    int32_t offset = 0;
    for (size_t k = 0; k < blocks.size(); ++k) {
      std::vector<uint8_t> scrambled = blocks[k];
      for (size_t i = 0; i < scrambled.size(); i += 16000) {
        content::Unscramble(scrambled.data() + i,
                            static_cast<uint16_t>(std::min<size_t>(16000, scrambled.size() - i)));
      }
      out.write(reinterpret_cast<const char*>(scrambled.data()), std::streamsize(scrambled.size()));
      record.BlockOffset[k + 1] = offset;
      record.BlockSize[k + 1] = static_cast<int32_t>(scrambled.size());
      record.ItemKind[k] = kinds[k];
      offset += static_cast<int32_t>(scrambled.size());
    }
    out.close();
    const auto handle = pc::dos::Open(scratch_.string(), pc::dos::Access::Read);
    ASSERT_TRUE(handle);
    content::store.ContentFile = *handle;
    content::store.ContentBase = 0;
    content::menu.CurrentMenu = kSpareMenu;
    content::menu.CurrentItem = content::menu.NextItem = 1;
  }

  // Reads item 1 as the item actions do and opens the viewer on it.
  void StartArticle(int lines, const content::DayEntry* days = nullptr) {
    UseBlocks({Article(lines)}, {1});
    const int32_t size = lines * 160;
    content::ReadBlock(0, static_cast<uint16_t>(std::min(size, 64000)), machine::state.ScreenBuffer);
    viewer::StartView(machine::state.ScreenBuffer, size, days);
  }

  static constexpr int kSpareMenu = 32;
  SimPc pc_;
  content::MenuRecord saved_{};
  std::filesystem::path scratch_;
};

}  // namespace test
