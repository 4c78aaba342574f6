// The item actions: sub-menus, back, the articles shown in the viewer, the
// music menu, the embedded program, the ballot and the quiz.
#include "shell/item_actions.h"

#include <algorithm>

#include "ballot/ballot.h"
#include "content/content_store.h"
#include "content/content_tables.h"
#include "machine/system.h"
#include "music/music_menu.h"
#include "quiz/quiz.h"
#include "screen/screen.h"
#include "shell/logo_page.h"
#include "shell/main_menu.h"
#include "shell/program_runner.h"
#include "shell/section_search.h"
#include "viewer/viewer.h"

namespace shell {

namespace {

// Reads item k's block into ScreenBuffer, never more than the read limit.
void ReadItemBlock(const content::MenuRecord& record, uint16_t k) {
  const int32_t size = record.BlockSize[k];
  const uint16_t count = static_cast<uint16_t>(std::clamp<int32_t>(size, 0, content::kReadLimit));
  content::ReadBlock(record.BlockOffset[k], count, machine::state.ScreenBuffer);
}

// Runs the quiz or the ballot with the cursor on; afterwards the screen fades
// out from full brightness and the font, cursor and scroll origin come back.
void RunDialog(void (*dialog)()) {
  screen::CursorOn();
  dialog();
  screen::state.FadeLevel = 64;
  screen::FadeOutAndWait();
  screen::LoadFont();
}

}  // namespace

void WidenPlainText(uint8_t* buffer, int32_t n) {
  for (int32_t i = n - 1; i >= 0; --i) {
    buffer[2 * i] = buffer[i];
    buffer[2 * i + 1] = 3;
  }
}

void DoItemAction() {
  const content::MenuRecord& record = content::MenuTable[content::menu.CurrentMenu];
  const uint16_t k = content::menu.CurrentItem;
  const uint8_t kind = record.ItemKind[k - 1];
  const int32_t size = record.BlockSize[k];
  uint8_t* const buffer = machine::state.ScreenBuffer;

  switch (kind) {
    case content::kKindSubMenu:
      content::menu.CurrentMenu = k;
      content::menu.CurrentItem = content::menu.NextItem = 1;
      break;
    case content::kKindArticle:
      ReadItemBlock(record, k);
      viewer::ViewArticle(buffer, size, nullptr);
      break;
    case content::kKindMusic: music::MusicMenu(); break;
    case content::kKindPlainArticle: {
      // A longer plain text would outgrow the buffer once widened.
      const int32_t n = std::clamp<int32_t>(size, 0, kMaxPlainArticleBytes);
      ReadItemBlock(record, k);
      WidenPlainText(buffer, n);
      viewer::ViewArticle(buffer, 2 * n, nullptr);
      break;
    }
    case content::kKindFirstSection:
    case content::kKindFirstSection + 1:
    case content::kKindFirstSection + 2:
    case content::kKindLastSection:
      ReadItemBlock(record, k);
      viewer::ViewArticle(buffer, size, content::DayTable[kind - content::kKindFirstSection]);
      break;
    case content::kKindBack: content::menu.MenuKey = 27; break;
    case content::kKindSearch: SearchAllSections(); break;
    case content::kKindArticleAndLogo:
      ReadItemBlock(record, k);
      viewer::ViewArticle(buffer, size, nullptr);
      viewer::ViewArticle(LogoPage, kLogoPageBytes, nullptr);
      break;
    case content::kKindProgram:
      ReadItemBlock(record, k);
      RunEmbeddedProgram(size);
      break;
    case content::kKindBallot: RunDialog(ballot::RunBallot); break;
    case content::kKindQuiz: RunDialog(quiz::RunQuiz); break;
    default:
      // Kinds from 14 on do nothing.
      break;
  }
}

}  // namespace shell
