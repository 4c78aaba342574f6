// The embedded program runner: write, run, restore the screen, delete.
#include "shell/program_runner.h"

#include <string>

#include "machine/system.h"
#include "pc/child/dos_exec.h"
#include "pc/dos.h"
#include "pc/drive.h"
#include "pc/video.h"
#include "screen/screen.h"

namespace shell {

namespace {

// Writes the program file; false when it could not be created or written.
bool WriteProgramFile(const std::string& path, const uint8_t* bytes, uint16_t count) {
  const auto file = pc::dos::Create(path, /*replace_link=*/true);
  if (!file) return false;
  const auto written = pc::dos::Write(*file, bytes, count);
  pc::dos::Close(*file);
  return written.has_value();
}

}  // namespace

void RunEmbeddedProgram(int32_t BlockSize) {
  // In the root of the child's own drive; a file of that name in any case is
  // the one replaced.
  const pc::drive::Resolved temp = pc::drive::Resolve(kTempProgramName, {});
  if (temp.error != 0 || temp.device) return;
  const std::string& path = temp.host_path;
  // Read-only cleared so that a file left behind can be replaced; only a
  // regular file of ours has its attributes changed.
  pc::dos::SetAttributes(path, 0);
  const auto count = static_cast<uint16_t>(BlockSize);
  try {
    if (WriteProgramFile(path, machine::state.ScreenBuffer, count)) {
      screen::CursorOn();
      pc::dos::Exec(path, "");  // its exit code and failures are not examined
      if (pc::BiosVideoMode() != 0x03) screen::SetTextMode();
      screen::LoadFont();
    }
  } catch (...) {  // the program ends meanwhile (window closed): the file goes too
    pc::dos::Delete(path);
    throw;
  }
  pc::dos::Delete(path);
}

}  // namespace shell
