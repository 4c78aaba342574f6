// The main menu: menu screens, the highlight bar, keys and clicks.
#pragma once

#include <cstdint>

#include "content/content_tables.h"
#include "content/menu_state.h"

namespace shell {

constexpr uint8_t kBarAttribute = 0x3F;

// The item that a key (character, and scan code when the character is 0)
// chooses on menu `record` when item n is chosen now.
uint16_t ItemForKey(const content::MenuRecord& record, uint16_t n, uint8_t key, uint8_t scan);

// The item under a left press at driver position (x, y), or 0 for none.
uint16_t ItemAtPress(const content::MenuRecord& record, uint16_t x, uint16_t y);

// Highlight painting straight into VideoMemory; x and row are 1-based.
void PaintBarUpper(int x, int row, int count, uint8_t attribute);
void PaintBar(int x, int row, int count, uint8_t attribute);

// Hit test of the last left press on the current menu: sets MenuKey,
// MenuScan and, on an item, NextItem.
void MenuHitTest();

// The main loop, until the reader leaves the top menu.
void RunMenus();

}  // namespace shell
