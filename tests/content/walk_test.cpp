// The real magazine through zulander-sim: a script made from the menu table
// opens every menu and every article-like item, checks that each screen shows
// the text its block holds, and leaves again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_tables.h"
#include "support/content_markers.h"
#include "support/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using test::Block;
using test::kRegion;
using test::Marker;

std::string Key(int item) { return std::string(1, "0123456789ABCDEFGHIJKLMNOPQRSTUVW"[item]); }

TEST(MagazineWalk, EveryMenuAndArticleOpensInTheProgram) {
  const std::vector<uint8_t> region = test::ReadRegion();
  ASSERT_FALSE(region.empty());
  const auto menu_marker = [&](int m) { return test::MenuMarker(region, m); };

  std::ostringstream script;
  script << "wait 3s\nkey Space\n";
  const std::string top = menu_marker(0);
  ASSERT_FALSE(top.empty());
  script << "until \"" << top << "\" 20s\n";
  int opened = 0;
  auto walk = [&](int m, const std::string& back_marker) {
    const auto& r = content::MenuTable[m];
    const std::string here = menu_marker(m);
    for (int k = 1; k <= r.LeftCount + r.RightCount; ++k) {
      int kind = r.ItemKind[k - 1];
      bool cells = kind == content::kKindArticle || kind == content::kKindArticleAndLogo ||
                   content::IsSectionKind(kind);
      if (kind != content::kKindPlainArticle && !cells)
        continue;  // sub-menus and the back items are walked below
      auto block = Block(region, r.BlockOffset[k], std::min<int32_t>(+r.BlockSize[k], 64000));
      // Body text, below the title lines, which the menus do not show.
      std::string text = Marker(block, cells ? 2 : 1, 4, 24, 24);
      EXPECT_FALSE(text.empty()) << "menu " << m << " item " << k;
      script << "# menu " << m << ", item " << k << ", kind " << kind << "\n"
             << "key " << Key(k) << "\nkey Enter\nuntil \"" << text << "\" 10s\nkey Esc\n";
      if (kind == content::kKindArticleAndLogo) script << "until \"Press Esc to return\" 10s\nkey Esc\n";
      script << "until \"" << here << "\" 10s\n";
      ++opened;
    }
    // Leave a sub-menu through its back item.
    if (m != 0) {
      int n = r.LeftCount + r.RightCount;
      EXPECT_EQ(r.ItemKind[n - 1], content::kKindBack);
      script << "key " << Key(n) << "\nkey Enter\nuntil \"" << back_marker << "\" 10s\n";
    }
  };
  const auto& root = content::MenuTable[0];
  for (int k = 1; k <= root.LeftCount + root.RightCount; ++k) {
    if (root.ItemKind[k - 1] != content::kKindSubMenu) continue;
    script << "# sub-menu " << k << "\nkey " << Key(k) << "\nkey Enter\nuntil \"" << menu_marker(k)
           << "\" 10s\n";
    walk(k, top);
  }
  walk(0, top);
  // Out of the top menu: the closing picture stands until a key.
  script << "key Esc\nwait 3s\nkey Enter\n";
  EXPECT_GE(opened, 20);

  const fs::path dir = fs::temp_directory_path() / ("zul-walk-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "walk.zsim") << script.str();
  const test::SimToolRun run = test::RunSimTool(
      "--max-time 900 --exe " + kRegion + " --script " + (dir / "walk.zsim").string(), dir / "out");
  fs::remove_all(dir);
  EXPECT_EQ(run.exit_code, 0) << run.output << "\nscript:\n" << script.str();
}

}  // namespace
