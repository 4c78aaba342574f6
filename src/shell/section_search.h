// The search across the four weekly sections, from a menu item.
#pragma once

namespace shell {

// Asks for a text over the menu still on the screen, then searches the weekly
// sections in calendar order, showing every hit, until the last or Esc.
// FreshScreen records whether any hit was shown.
void SearchAllSections();

}  // namespace shell
