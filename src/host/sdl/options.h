// The command line of `zulander`: host options only, the magazine takes none.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace host::sdl {

constexpr int kUsageExitCode = 2;
constexpr int kMaxScale = 8;

struct Options {
  bool help = false;
  bool version = false;
  bool fullscreen = false;
  bool mute = false;  // the chip runs, nothing reaches the audio device
  bool gpu = false;   // the graphics card scales the picture
  int scale = 0;      // 1..kMaxScale; 0: not given
  int window_w = 0;   // --window WxH; 0: not given
  int window_h = 0;
  std::string printer;  // --printer DEST; empty: ZULANDER_PRINTER, else the default
};

struct ParsedOptions {
  Options options;
  std::string error;  // not empty: a usage error, said in these words
};

// `args` excludes the program name.
ParsedOptions ParseOptions(std::span<const std::string_view> args);

// The text of --help; a usage error prints it too.
std::string UsageText();

}  // namespace host::sdl
