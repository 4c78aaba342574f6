// The program's entry: set-up in a fixed order, then the main body.
#include "shell/main_program.h"

#include "content/content_store.h"
#include "machine/closing_picture.h"
#include "machine/system.h"
#include "machine/title_intro.h"
#include "music/music.h"
#include "pc/runtime.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "shell/main_menu.h"
#include "viewer/print.h"

namespace shell {

void CheckProcessor() {
  if (pc::ProcessorClass() < 386) {
    pc::WriteLine("This program requires at least a 386");
    pc::Halt(0);
  }
}

void Main() {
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
