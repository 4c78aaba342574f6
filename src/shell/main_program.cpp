// The program's entry: set-up in a fixed order, then the main body.
#include "shell/main_program.h"

#include "machine/system.h"
#include "music/music.h"
#include "pc/runtime.h"
#include "screen/screen.h"
#include "shell/content_store.h"

namespace shell {

void CheckProcessor() {
  if (pc::ProcessorClass() < 386) {
    pc::WriteLine("This program requires at least a 386");
    pc::Halt(0);
  }
}

void Main() {
  machine::SystemStartup();
  CheckProcessor();
  OpenContent();
  music::PlayTune(255);
  screen::SetTextMode();
  screen::LoadFont();
}

}  // namespace shell
