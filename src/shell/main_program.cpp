// The program's entry: set-up in a fixed order, then the main body.
#include "shell/main_program.h"

#include "content/content_store.h"
#include "content/menu_state.h"
#include "machine/closing_picture.h"
#include "machine/system.h"
#include "machine/title_intro.h"
#include "music/engine.h"
#include "music/music.h"
#include "music/music_menu.h"
#include "pc/runtime.h"
#include "quiz/mark_page.h"
#include "quiz/quiz.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "shell/main_menu.h"
#include "viewer/print.h"
#include "viewer/viewer.h"

namespace shell {

// Prints the notice and halts with exit code 0 when pc::ProcessorClass reports less than 386. Main
// runs it after SystemStartup and before the content is opened.
void CheckProcessor() {
  if (pc::ProcessorClass() < 386) {
    pc::WriteLine("This program requires at least a 386");
    pc::Halt(0);
  }
}

void ResetModules() {
  screen::state = {};
  screen::mouse = {};
  content::store = {};
  content::menu = {};
  music::state = {};
  music::music_menu = {};
  machine::state = {};
  machine::title = {};
  quiz::page = {};  // the ballot's page too
  quiz::scores = {};
  viewer::state = {};
  viewer::print = {};
}

// Every module is reset first, so no state from an earlier run reaches MouseInit, PrinterInit and
// the steps after them. The menus then start on the top menu's item 1, because items count from 1
// and 0 means no item in ItemAtPress.
void Main() {
  ResetModules();
  screen::MouseInit();
  viewer::PrinterInit();
  machine::SystemStartup();
  CheckProcessor();
  content::OpenContent();
  music::PlayTune(255);
  machine::TitleIntro();
  screen::LoadFont();
  content::menu.CurrentMenu = 0;
  content::menu.CurrentItem = 1;
  content::menu.NextItem = 1;
  content::menu.FreshScreen = 1;
  RunMenus();
  machine::ShowClosingPicture();
}

}  // namespace shell
