// The magazine in a web page: the page's host (page/zulander-page.js) has put the
// program's file at kProgramPath, and mounted the stores, before this runs.
#include <sys/stat.h>

#include <string_view>

#include "host/web/page.h"
#include "host/web/web_backend.h"
#include "host/web/web_files.h"
#include "host/web/web_printer.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

constexpr char kProgramPath[] = "/zulander/zulander.dat";
// The child's drive C:, kept in the browser's store as the ballot's folder is.
constexpr char kChildDrive[] = "/c";

// The program's text output, shown in the page when the program has ended.
class PageConsole final : public pc::ConsoleSink {
 public:
  void Output(std::string_view text) override { host::web::page::Text(text, false); }
  void Error(std::string_view text) override { host::web::page::Text(text, true); }
};

}  // namespace

int main() {
  pc::Config config;
  config.program_path = kProgramPath;
  host::web::WebFiles files;
  config.files = &files;
  struct stat drive {};
  if (::stat(kChildDrive, &drive) == 0 && S_ISDIR(drive.st_mode)) config.child_drive = kChildDrive;
  host::web::WebPrinter printer;
  config.printer = &printer;
  PageConsole console;
  config.console = &console;
  host::web::WebBackend backend;
  pc::Boot(config, backend);
  const int code = pc::RunProgram(shell::Main);
  backend.Finish();
  host::web::page::Ended(code);
  return code;
}
