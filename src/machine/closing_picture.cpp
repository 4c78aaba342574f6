// The closing picture: its 64,000 pixels and 768-byte palette are the last
// bytes of the program's file, stored plain.
#include "machine/closing_picture.h"

#include <algorithm>

#include "content/content_store.h"
#include "machine/system.h"
#include "machine/title_picture.h"
#include "pc/runtime.h"
#include "pc/video.h"
#include "screen/mouse.h"
#include "screen/screen.h"

namespace machine {

void ShowClosingPicture() {
  screen::SetGraphicsMode();
  screen::BlackPalette();
  // Found from the end of the file, whatever the content region says.
  content::SeekContent(-content::kClosingPictureBytes, pc::dos::Origin::End);
  content::ReadContent(state.ScreenBuffer, kPictureBytes);
  std::copy_n(state.ScreenBuffer, kPictureBytes, pc::GraphicsMemory());
  pc::VideoMemoryWritten(kPictureBytes);
  content::ReadContent(screen::state.CurrentPalette.data(), kPaletteBytes);

  screen::state.FadeStep = 2;
  do { screen::ShowPaletteAt(screen::state.FadeLevel); } while (screen::state.FadeStep != 0);
  screen::WritePalette();

  // Each look at the keyboard lets machine time pass.
  while (!pc::KeyWaiting() && !screen::mouse.LeftButtonDown && !screen::mouse.RightButtonDown) {}
  pc::DiscardKeys();
  screen::FadeOutAndWait();
  screen::SetTextMode();
  pc::Halt(0);
}

}  // namespace machine
