// Reads every #include under src and fails, naming file and line, on one that
// goes against the order of the modules.
//   include_order SRC_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Each folder of src and the folders it may include besides its own, from
// the bottom up. The back ends, under host, may include any of them.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"charset", {}},
    {"pc", {}},
    {"content", {"pc"}},
    {"screen", {"pc"}},
    {"music", {"pc", "screen"}},
    {"machine", {"pc", "content", "screen", "music"}},
    {"quiz", {"pc", "screen"}},
    {"ballot", {"pc", "screen", "quiz"}},
    {"viewer", {"pc", "content", "screen", "music", "machine"}},
    {"shell", {"pc", "content", "screen", "music", "machine", "quiz", "ballot", "viewer"}},
};
constexpr std::string_view kBackEnds = "host";

// Libraries of the window, the sound device, the printer and the page: the
// back ends' alone.
constexpr std::string_view kHostLibraries[] = {"SDL", "X11/", "GL/", "alsa/", "cups/", "emscripten"};

// Each back end under host is its own: none includes another's folder, and
// the libraries of the desktop's window and of the browser's page stay with
// the back end they belong to (what all of them share is host/ itself).
const std::set<std::string> kBackEndFolders = {"sdl", "sim", "web"};
const std::map<std::string, std::set<std::string_view>> kBackEndLibraries = {
    {"sdl", {"SDL", "X11/", "GL/", "alsa/"}},
    {"web", {"emscripten"}},
};

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

// The header named by an #include line, and whether it was in quotes; empty
// when the line is no #include.
std::string IncludedHeader(std::string_view line, bool& quoted) {
  const auto skip = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip();
  if (!line.starts_with('#')) return {};
  line.remove_prefix(1);
  skip();
  if (!line.starts_with("include")) return {};
  line.remove_prefix(7);
  skip();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return {};
  quoted = line.front() == '"';
  const size_t end = line.find(quoted ? '"' : '>', 1);
  return end == std::string_view::npos ? std::string() : std::string(line.substr(1, end - 1));
}

// The folder of src a quoted include reaches: the header is looked for beside
// the including file first, then from src.
std::string ReachedFolder(const fs::path& src, const fs::path& file, const std::string& header) {
  fs::path reached = header;
  if (fs::exists(file.parent_path() / header)) {
    reached = fs::relative(fs::weakly_canonical(file.parent_path() / header), src);
  }
  return reached.begin()->string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: include_order SRC_DIR\n";
    return 2;
  }
  const fs::path src = fs::canonical(argv[1]);
  int faults = 0;
  const auto fault = [&faults](const std::string& where, const std::string& what) {
    std::cerr << where << ": " << what << "\n";
    ++faults;
  };

  for (const auto& entry : fs::directory_iterator(src)) {
    const std::string folder = entry.path().filename().string();
    if (entry.is_directory() && folder != kBackEnds && !kMayInclude.contains(folder)) {
      fault("src/" + folder, "a folder with no place in the order of the modules");
    }
  }

  // A back end's include: never another back end's folder or library.
  const auto check_back_end = [&fault](const std::string& own, const std::string& header, bool quoted,
                                       const std::string& where) {
    if (quoted) {
      const fs::path reached = header;
      auto part = reached.begin();
      if (part == reached.end() || part->string() != kBackEnds || ++part == reached.end()) return;
      const std::string folder = part->string();
      if (kBackEndFolders.contains(folder) && folder != own)
        fault(where, "host/" + own + " may not include \"" + header + "\", another back end's");
      return;
    }
    for (const auto& [back_end, libraries] : kBackEndLibraries) {
      if (back_end == own) continue;
      for (const std::string_view library : libraries) {
        if (header.starts_with(library)) fault(where, "only host/" + back_end + " may include <" + header + ">");
      }
    }
  };

  int includes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    const std::string folder = relative.begin()->string();
    const bool back_end = folder == kBackEnds;
    if (!back_end && !kMayInclude.contains(folder)) continue;
    // Under host, the back end's own folder ("" for what they all share).
    const std::string own = back_end && std::distance(relative.begin(), relative.end()) > 2
                                ? std::next(relative.begin())->string()
                                : std::string();

    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      bool quoted = false;
      const std::string header = IncludedHeader(line, quoted);
      if (header.empty()) continue;
      ++includes;
      const std::string where = "src/" + relative.string() + ":" + std::to_string(number);
      if (back_end) {
        check_back_end(own, header, quoted, where);
        continue;
      }
      if (!quoted) {
        for (const std::string_view library : kHostLibraries) {
          if (header.starts_with(library)) fault(where, folder + " may not include <" + header + ">");
        }
        continue;
      }
      const std::string reached = ReachedFolder(src, entry.path(), header);
      if (reached != folder && !kMayInclude.at(folder).contains(reached)) {
        fault(where, folder + " may not include \"" + header + "\"");
      }
    }
  }

  if (faults > 0) {
    std::cerr << faults << " include(s) against the order of the modules\n";
    return 1;
  }
  std::cout << includes << " includes keep the order of the modules\n";
  return 0;
}
