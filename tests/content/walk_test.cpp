// The real magazine through zulander-sim: a script made from the menu table
// opens every menu and every article-like item, checks that each screen shows
// the text its block holds, and leaves again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_key.h"
#include "content/content_tables.h"
#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;

const std::string kRegion = std::string(ZUL_BUILD_DIR) + "/data/content/region.bin";

std::vector<uint8_t> Block(const std::vector<uint8_t>& region, int32_t offset, int32_t size) {
  std::vector<uint8_t> b(region.begin() + offset, region.begin() + offset + size);
  for (auto& v : b) v ^= shell::kContentKey;
  return b;
}

bool Plain(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '.'; }

// The first run of plain text, at least min_length long and with a small
// letter (a highlight bar shows menu items in capitals), on the given rows of
// a block of cells (stride 2) or characters (stride 1).
std::string Marker(const std::vector<uint8_t>& b, int stride, int first_row, int last_row, size_t min_length,
                   int skip_first = 0, int skip_last = -1) {
  int width = 80 * stride;
  for (int row = first_row; row <= last_row && (row + 1) * width <= static_cast<int>(b.size()); ++row) {
    if (row >= skip_first && row <= skip_last) continue;
    std::string run;
    for (int col = 0; col <= 80; ++col) {
      uint8_t c = col < 80 ? b[row * width + col * stride] : 0;
      if (col < 80 && Plain(c)) {
        run += static_cast<char>(c);
        continue;
      }
      while (!run.empty() && run.back() == ' ') run.pop_back();
      while (!run.empty() && run.front() == ' ') run.erase(run.begin());
      bool small = std::any_of(run.begin(), run.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
      if (run.size() >= min_length && small) return run.substr(0, 40);
      run.clear();
    }
  }
  return "";
}

std::string Key(int item) { return std::string(1, "0123456789ABCDEFGHIJKLMNOPQRSTUVW"[item]); }

TEST(MagazineWalk, EveryMenuAndArticleOpensInTheProgram) {
  std::ifstream in(kRegion, std::ios::binary);
  std::vector<uint8_t> region{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(region.empty());

  auto menu_marker = [&](int m) {
    const auto& r = shell::MenuTable[m];
    auto screen = Block(region, r.BlockOffset[0], r.BlockSize[0]);
    int items = std::max(+r.LeftCount, +r.RightCount);
    return Marker(screen, 2, 1, r.BlockSize[0] / 160 - 1, 12, r.FirstItemRow - 1, r.FirstItemRow + items - 2);
  };

  std::ostringstream script;
  script << "wait 3s\nkey Space\n";
  const std::string top = menu_marker(0);
  ASSERT_FALSE(top.empty());
  script << "until \"" << top << "\" 20s\n";
  int opened = 0;
  auto walk = [&](int m, const std::string& back_marker) {
    const auto& r = shell::MenuTable[m];
    const std::string here = menu_marker(m);
    for (int k = 1; k <= r.LeftCount + r.RightCount; ++k) {
      int kind = r.ItemKind[k - 1];
      bool cells = kind == 1 || kind == 11 || (kind >= 4 && kind <= 7);
      if (kind != 2 && !cells) continue;  // sub-menus and the back items are walked below
      auto block = Block(region, r.BlockOffset[k], std::min<int32_t>(+r.BlockSize[k], 64000));
      // Body text, below the title lines, which the menus do not show.
      std::string text = Marker(block, cells ? 2 : 1, 4, 24, 24);
      EXPECT_FALSE(text.empty()) << "menu " << m << " item " << k;
      script << "# menu " << m << ", item " << k << ", kind " << kind << "\n"
             << "key " << Key(k) << "\nkey Enter\nuntil \"" << text << "\" 10s\nkey Esc\n";
      if (kind == 11) script << "until \"Press Esc to return\" 10s\nkey Esc\n";
      script << "until \"" << here << "\" 10s\n";
      ++opened;
    }
    // Leave a sub-menu through its back item.
    if (m != 0) {
      int n = r.LeftCount + r.RightCount;
      EXPECT_EQ(r.ItemKind[n - 1], 8);
      script << "key " << Key(n) << "\nkey Enter\nuntil \"" << back_marker << "\" 10s\n";
    }
  };
  const auto& root = shell::MenuTable[0];
  for (int k = 1; k <= root.LeftCount + root.RightCount; ++k) {
    if (root.ItemKind[k - 1] != 0) continue;
    script << "# sub-menu " << k << "\nkey " << Key(k) << "\nkey Enter\nuntil \"" << menu_marker(k) << "\" 10s\n";
    walk(k, top);
  }
  walk(0, top);
  script << "key Esc\n";
  EXPECT_GE(opened, 20);

  const fs::path dir = fs::temp_directory_path() / ("zul-walk-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "walk.zsim") << script.str();
  const test::SimToolRun run =
      test::RunSimTool("--max-time 900 --exe " + kRegion + " --script " + (dir / "walk.zsim").string(), dir / "out");
  fs::remove_all(dir);
  EXPECT_EQ(run.exit_code, 0) << run.output << "\nscript:\n" << script.str();
}

}  // namespace
