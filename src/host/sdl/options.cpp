// The command line of `zulander`: a pure function from arguments to options.
#include "host/sdl/options.h"

#include <charconv>
#include <optional>

#include "host/printer/printer.h"
#include "host/sdl/host_keys.h"

namespace host::sdl {
namespace {

// The inclusive bounds for each side of --window. The error text in ParseOptions repeats them, so
// a change must go in both places.
constexpr int kMinWindow = 160;
constexpr int kMaxWindow = 16384;

// The whole text must be a decimal int in [lo, hi]. from_chars rejects a leading '+' or space, and
// the end check rejects trailing characters: for example "8x" fails.
std::optional<int> ParseInt(std::string_view text, int lo, int hi) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

// The printer and host-key help lines come from their own files and are joined in here.
std::string UsageText() {
  return std::string(
             "usage: zulander [OPTION]...\n"
             "Shows the Zulander magazine in a window.\n"
             "\n"
             "  --fullscreen     start in full screen\n"
             "  --scale N        a window N times 720x540 (N = 1..8)\n"
             "  --window WxH     a window of W by H pixels\n"
             "  --mute           start without sound (Ctrl+Alt+M turns it on)\n"
             "  --gpu            let the graphics card scale the picture (OpenGL)\n") +
         kPrinterHelp +
         "                   without either, the default CUPS destination\n"
         "  --help           show this text and exit\n"
         "  --version        show the version and exit\n"
         "\n" +
         kHostKeysHelp +
         "\n"
         "The window's size and full-screen state are remembered in\n"
         "$XDG_CONFIG_HOME/zulander/window; screenshots go to the pictures folder\n"
         "(XDG_PICTURES_DIR in ~/.config/user-dirs.dirs, else ~/Pictures).\n"
         "A program in the magazine has its own drive C: in $XDG_DATA_HOME/zulander/c\n"
         "(~/.local/share/zulander/c), kept between runs.\n";
}

// Parsing stops at the first error and returns the options read so far with the error set.
ParsedOptions ParseOptions(std::span<const std::string_view> args) {
  ParsedOptions out;
  Options& o = out.options;
  const auto fail = [&out](std::string message) {
    out.error = std::move(message);
    return out;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> value;
    // Only names starting with "--" are split at '=': "--scale=3" becomes the name "--scale" and
    // the value "3". "-h=x" is left whole and so is an unknown option.
    if (const size_t eq = name.find('='); name.starts_with("--") && eq != name.npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Without '=', the next argument is the value even if it looks like an option: "--scale
    // --mute" fails as a bad number.
    const bool takes_value = name == "--scale" || name == "--window" || name == "--printer";
    if (!takes_value && value) return fail(std::string(name) + " takes no value");
    if (takes_value && !value) {
      if (i + 1 == args.size()) return fail(std::string(name) + " needs a value");
      value = args[++i];
    }
    if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else if (name == "--fullscreen") {
      o.fullscreen = true;
    } else if (name == "--mute") {
      o.mute = true;
    } else if (name == "--gpu") {
      o.gpu = true;
    } else if (name == "--scale") {
      const auto n = ParseInt(*value, 1, kMaxScale);
      if (!n) return fail("--scale takes a whole number from 1 to 8");
      o.scale = *n;
    } else if (name == "--window") {
      // "800x600" gives 800 and 600. Without an 'x' the height is missing and the option fails; an
      // upper-case 'X' is not accepted.
      const size_t x = value->find('x');
      const auto w = ParseInt(value->substr(0, x), kMinWindow, kMaxWindow);
      const auto h = x == value->npos ? std::nullopt : ParseInt(value->substr(x + 1), kMinWindow, kMaxWindow);
      if (!w || !h) return fail("--window takes WIDTHxHEIGHT, each 160..16384 pixels");
      o.window_w = *w;
      o.window_h = *h;
    } else if (name == "--printer") {
      // An empty "--printer=" is rejected here.
      if (value->empty()) return fail("--printer needs a destination");
      o.printer = *value;
    } else {
      // The message shows the argument as given, including any "=value".
      return fail("unknown option " + std::string(args[i]));
    }
  }
  // This is checked after the loop, so the order of the options does not matter. When the same
  // option is repeated, the last one wins.
  if (o.scale && o.window_w) return fail("--scale and --window cannot be used together");
  return out;
}

}  // namespace host::sdl
