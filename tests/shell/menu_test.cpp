// The main menu over the built content, and what items do when chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/capture.h"
#include "pc/mouse.h"
#include "screen/mouse.h"
#include "shell/item_actions.h"
#include "shell/logo_page.h"
#include "shell/main_menu.h"
#include "support/key_snapshots.h"
#include "support/shell_fixture.h"

namespace {

using content::menu;

// MenuScreen reads block 0 of menu m's record, the menu's 80 × 25 screen of 2-byte cells (4,000
// bytes). Row gives the start of a 1-based row in video memory, 160 bytes a row.
class Menus : public test::ShellTest {
 protected:
  // The 4,000 bytes of menu m's screen as the file holds them.
  std::vector<uint8_t> MenuScreen(int m) {
    std::vector<uint8_t> bytes(4000, 0);
    const content::MenuRecord& record = content::MenuTable[m];
    content::ReadBlock(record.BlockOffset[0], static_cast<uint16_t>(record.BlockSize[0]), bytes.data());
    return bytes;
  }
  const uint8_t* Row(int row) { return screen::VideoMemory() + (row - 1) * 160; }
};

TEST_F(Menus, MovingTheBarRestoresTheRowsFromTheMenuScreen) {
  const content::MenuRecord& top = content::MenuTable[0];
  const std::vector<uint8_t> screen_bytes = MenuScreen(0);
  const uint8_t* item1 = screen_bytes.data() + (top.FirstItemRow - 1) * 160;
  // The fixture only shows the fault if the bar covers lower-case letters.
  bool lower = false;
  // The bar upper-cases the letters it covers, so a row that wasn't restored from the file would
  // only differ if the bar area holds lower-case letters.
  for (int c = top.LeftX - 1; c < top.LeftX - 1 + top.LeftWidth; ++c)
    lower |= item1[2 * c] >= 'a' && item1[2 * c] <= 'z';
  ASSERT_TRUE(lower);

  // Down to item 2, Right to item 9 (right column, item 2's row), Esc.
  pc_.Script("wait 1s\nkey Down\nwait 300ms\nkey Right\nwait 300ms\nkey Esc\n");
  shell::RunMenus();
  EXPECT_EQ(menu.CurrentItem, 9);

  const int row1 = top.FirstItemRow, row2 = top.FirstItemRow + 1;
  EXPECT_EQ(std::memcmp(Row(row1), item1, 160), 0) << "item 1's row";
  // Row 2 as the file holds it, except the right column's bar area: letters there are raised by 32
  // and attributes set to kBarAttribute. The left half must come back bare, because item 2's bar
  // is gone.
  std::vector<uint8_t> expect(screen_bytes.begin() + (row2 - 1) * 160, screen_bytes.begin() + row2 * 160);
  for (int c = top.RightX - 1; c < top.RightX - 1 + top.RightWidth; ++c) {
    if (expect[2 * c] >= 'a' && expect[2 * c] <= 'z')
      expect[2 * c] = static_cast<uint8_t>(expect[2 * c] - 32);
    expect[2 * c + 1] = shell::kBarAttribute;
  }
  EXPECT_EQ(std::memcmp(Row(row2), expect.data(), 160), 0) << "item 2's row with the bar on item 9";
}

// The key that chooses item k: 1..9, then A for 10 on.
std::string KeyFor(int k) {
  // For example, k = 10 gives 'A' and k = 14 gives 'E'.
  return k <= 9 ? std::string(1, static_cast<char>('0' + k))
                : std::string(1, static_cast<char>('A' + k - 10));
}

// ItemKind is indexed from 0 and items from 1. Top item k's sub-menu is also read as MenuTable[k],
// which ItemCount(k) relies on further down.
uint8_t Kind(int m, int k) { return content::MenuTable[m].ItemKind[k - 1]; }
int ItemCount(int m) { return content::MenuTable[m].LeftCount + content::MenuTable[m].RightCount; }

TEST_F(Menus, LeavingASubMenuReturnsToTheTopMenuOnTheItemThatOpenedIt) {
  // The cases are found in the content's own table: sub-menus of the top
  // menu in either column, one with an article first and one with a back
  // item last, and the top menu's own back item.
  struct Case {
    std::string keys;  // each pressed once the screen before it has settled
    int item;          // the bar's item on the top menu at the end
  };
  std::vector<Case> cases;
  const content::MenuRecord& top = content::MenuTable[0];
  bool left_done = false, right_done = false, article_done = false, back_done = false;
  // For every top item: a back item gets "key Enter". The first sub-menu in each column gets two
  // Downs and Esc. The first sub-menu whose first item is an article gets it opened and left. The
  // first sub-menu whose last item is a back item gets End and Enter. Sub-menus with no items are
  // skipped.
  for (int k = 1; k <= ItemCount(0); ++k) {
    const std::string key = KeyFor(k);
    if (Kind(0, k) == shell::kKindBack) cases.push_back({key + " Enter", k});
    if (Kind(0, k) != shell::kKindSubMenu || ItemCount(k) == 0) continue;
    bool& column_done = k <= top.LeftCount ? left_done : right_done;
    if (!column_done) cases.push_back({key + " Enter Down Down Esc", k});
    column_done = true;
    if (!article_done && Kind(k, 1) == shell::kKindArticle)
      cases.push_back({key + " Enter Enter Esc Esc", k});
    article_done |= Kind(k, 1) == shell::kKindArticle;
    if (!back_done && Kind(k, ItemCount(k)) == shell::kKindBack)
      cases.push_back({key + " Enter End Enter", k});
    back_done |= Kind(k, ItemCount(k)) == shell::kKindBack;
  }
  // The right column isn't required, so right_done goes unchecked.
  ASSERT_TRUE(left_done && article_done && back_done);

  for (const Case& c : cases) {
    std::string script = "wait 1s\n";
    for (size_t at = 0; at < c.keys.size();) {
      // When no space is left, find returns npos and min clamps it to the size. Then at = end + 1
      // passes the size and the loop ends.
      const size_t end = std::min(c.keys.find(' ', at), c.keys.size());
      script += "key " + c.keys.substr(at, end - at) + "\nwait 2s\n";
      at = end + 1;
    }
    // The last Esc leaves the top menu so that RunMenus returns.
    script += "key Esc\n";
    pc_.Script(script);
    menu = {};
    shell::RunMenus();
    EXPECT_EQ(menu.CurrentMenu, 0) << c.keys;
    EXPECT_EQ(menu.CurrentItem, c.item) << c.keys;
    const bool left = c.item <= top.LeftCount;
    // Left items count rows from FirstItemRow; right items do so after subtracting LeftCount. With
    // LeftCount 7, item 9 is on FirstItemRow + 1.
    const int row = top.FirstItemRow + c.item - 1 - (left ? 0 : top.LeftCount);
    const int x = left ? top.LeftX : top.RightX;
    EXPECT_EQ(Row(row)[(x - 1) * 2 + 1], shell::kBarAttribute) << c.keys;
  }
}

TEST_F(Menus, ARightClickIsEsc) {
  // The driver's right presses raise the flag, as the mouse services do.
  ASSERT_EQ(pc::mouse::Reset(), 0xFFFF);
  // Event mask 0x08 is the right-button press. Reset's 0xFFFF means a driver is present.
  pc::mouse::SetEventHandler(0x08, [](const pc::mouse::Event&) { screen::mouse.RightButtonDown = 1; });
  // Into sub-menu 3, out of it with a right click, then out of the top menu.
  pc_.Script(
      "wait 1s\nkey 3\nwait 300ms\nkey Enter\nwait 2s\nmouse click right\nwait 2s\nmouse click right\n");
  menu = {};
  shell::RunMenus();
  EXPECT_EQ(menu.CurrentMenu, 0);
  // The first right click leaves sub-menu 3 with the bar back on item 3. The second leaves the top
  // menu, so MenuKey holds 27, Esc's code.
  EXPECT_EQ(menu.CurrentItem, 3);
  EXPECT_EQ(menu.MenuKey, 27);
}

TEST_F(Menus, ABlockPastTheEndOfTheFileEndsTheProgramAtTheFirstRead) {
  const std::vector<uint8_t> article(160 * 30, 'x');
  const struct {
    uint8_t kind;
    int32_t offset_change, size_change;
  } cases[] = {
      {shell::kKindArticle, 0, 1},     // one byte too long
      {shell::kKindArticle, 4800, 0},  // starts at the end
      {shell::kKindPlainArticle, 0, 100},
      {shell::kKindFirstSection, 4000, 0},
  };
  for (const auto& c : cases) {
    UseBlocks({article}, {c.kind});
    // Block 1 is item 1's block, since block 0 is the menu screen. For example, an offset change
    // of 4800, the article's size, makes the block start where the file ends.
    content::MenuTable[kSpareMenu].BlockOffset[1] += c.offset_change;
    content::MenuTable[kSpareMenu].BlockSize[1] += c.size_change;
    menu.MenuKey = 13;
    viewer::state = {};
    // The read failure ends the program with code 0 and the closing text, before the viewer gets a
    // buffer.
    const int code = pc::RunProgram(shell::DoItemAction);
    EXPECT_EQ(code, 0) << int{c.kind} << " " << c.offset_change << " " << c.size_change;
    EXPECT_EQ(viewer::state.Buffer, nullptr) << "the viewer started";
    EXPECT_TRUE(host::VisibleText().starts_with("Thank you for your interest in Zulander."))
        << host::VisibleText();
    // The exit steps ran: start the machine again for the next case.
    machine::SystemStartup();
    screen::LoadFont();
  }
}

TEST_F(Menus, EveryKindDoesItsAction) {
  const std::vector<uint8_t> article(160 * 30, 'x');
  const std::vector<uint8_t> long_article(65120, 'y');
  const std::vector<uint8_t> plain(1000, 'p');
  const std::vector<uint8_t> long_plain(40000, 'q');
  const std::vector<uint8_t> section(160 * 40, 's');
  // Items 1 to 10 get kinds 0, 1, 1, 2, 2, 6, 8, 14, 11 and 255, matched to the blocks in order.
  UseBlocks({{}, article, long_article, plain, long_plain, section, {}, {}, article, {}},
            {0, 1, 1, 2, 2, 6, 8, 14, 11, 255});
  const struct {
    uint16_t item;
    const char* script;
    int32_t viewer_size;  // what the viewer got last, 0 for no viewer
    const uint8_t* viewer_buffer;
    const content::DayEntry* days;
    uint16_t menu_after, item_after;
    uint8_t key_after;
  } cases[] = {
      {1, "", 0, nullptr, nullptr, 1, 1, 13},  // sub-menu: menu 1, item 1
      {2, "wait 2s\nkey Esc\n", 4800, machine::state.ScreenBuffer, nullptr, 32, 2, 13},
      {3, "wait 2s\nkey Esc\n", 65120, machine::state.ScreenBuffer, nullptr, 32, 3, 13},
      {4, "wait 2s\nkey Esc\n", 2000, machine::state.ScreenBuffer, nullptr, 32, 4, 13},
      {5, "wait 2s\nkey Esc\n", 64000, machine::state.ScreenBuffer, nullptr, 32, 5, 13},
      {6, "wait 2s\nkey Esc\n", 6400, machine::state.ScreenBuffer, content::DayTable[2], 32, 6, 13},
      {7, "", 0, nullptr, nullptr, 32, 7, 27},  // back
      {8, "", 0, nullptr, nullptr, 32, 8, 13},  // nothing
      {9, "wait 2s\nkey Esc\nwait 2s\nkey Esc\n", shell::kLogoPageBytes, shell::LogoPage, nullptr, 32, 9, 13},
      {10, "", 0, nullptr, nullptr, 32, 10, 13},  // nothing
  };
  for (const auto& c : cases) {
    menu.CurrentMenu = test::ShellTest::kSpareMenu;
    menu.CurrentItem = menu.NextItem = c.item;
    menu.MenuKey = 13;
    viewer::state = {};
    // Items that open no viewer need no keys, so they leave the script as it was.
    if (*c.script) pc_.Script(c.script);
    shell::DoItemAction();
    EXPECT_EQ(viewer::state.Size, c.viewer_size) << "item " << c.item;
    EXPECT_EQ(viewer::state.Buffer, c.viewer_buffer) << "item " << c.item;
    EXPECT_EQ(viewer::state.Days, c.days) << "item " << c.item;
    EXPECT_EQ(menu.CurrentMenu, c.menu_after) << "item " << c.item;
    EXPECT_EQ(menu.CurrentItem, c.item_after) << "item " << c.item;
    EXPECT_EQ(menu.NextItem, c.item_after) << "item " << c.item;
    EXPECT_EQ(menu.MenuKey, c.key_after) << "item " << c.item;
  }
}

TEST_F(Menus, BallotAndQuizRunWithTheCursorOnThenFadeOutAndLoadTheFont) {
  UseBlocks({{}, {}}, {shell::kKindBallot, shell::kKindQuiz});
  // Each scrolls its page down, then leaves.
  const struct {
    uint16_t item;
    const char* leave;
  } cases[] = {{1, "key F10"}, {2, "key Y"}};
  for (const auto& c : cases) {
    menu.CurrentItem = menu.NextItem = c.item;
    menu.MenuKey = 13;
    // Zeroing the font first means the final comparison only passes if the font was loaded again.
    pc::Video().font.fill(0);
    test::KeySnapshots snapshots;
    pc_.Script(std::string("wait 1500ms\nkey Down\nwait 2s\nkey Esc\nwait 300ms\n") + c.leave + "\n");
    shell::DoItemAction();
    // There is one snapshot per key. The first shows the cursor on, the second shows the page
    // scrolled by Down, and the third key leaves.
    ASSERT_EQ(snapshots.taken().size(), 3u);
    EXPECT_TRUE(snapshots.taken()[0].cursor_visible) << "item " << c.item;
    EXPECT_NE(snapshots.taken()[1].start_cell, 0) << "item " << c.item;
    EXPECT_EQ(screen::state.FadeLevel, 2) << "item " << c.item;
    EXPECT_EQ(screen::state.FadeStep, 0) << "item " << c.item;
    EXPECT_FALSE(pc::CursorVisible()) << "item " << c.item;
    EXPECT_EQ(pc::CrtcStartCell(), 0) << "item " << c.item;
    EXPECT_EQ(pc::CrtcRowScan(), 0) << "item " << c.item;
    EXPECT_EQ(std::memcmp(pc::Video().font.data(), screen::ProgramFont.data(), 255 * 16), 0)
        << "item " << c.item;
    EXPECT_EQ(menu.CurrentItem, c.item);
    EXPECT_EQ(menu.MenuKey, 13);
  }
}

// The 8 characters become 8 cells, a character and then attribute 3, written over the same buffer.
// The 0xAA fill shows that all 16 bytes were overwritten.
TEST(WidenPlainText, GivesCellsOfAttributeThreeInPlace) {
  std::vector<uint8_t> buffer(16, 0xAA);
  std::memcpy(buffer.data(), "Hi, you!", 8);
  shell::WidenPlainText(buffer.data(), 8);
  const std::vector<uint8_t> expect = {'H', 3, 'i', 3, ',', 3, ' ', 3, 'y', 3, 'o', 3, 'u', 3, '!', 3};
  EXPECT_EQ(buffer, expect);
}

}  // namespace
