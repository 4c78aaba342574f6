// zulander-kit: makes a new issue of the magazine, checks it, renders its
// screens for review and builds it into a standalone magazine.
//
//   zulander-kit new DIR
//   zulander-kit check DIR [--input NAME=PATH]...
//   zulander-kit shots DIR [-o OUTDIR] [--input NAME=PATH]...
//   zulander-kit build DIR [-o FILE] [--player ZULANDER] [--web OUTDIR [--page WEBBUILD]]
//                    [--input NAME=PATH]...
//   zulander-kit run DIR [--input NAME=PATH]... [-- ZULANDER-OPTIONS...]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "issue.h"
#include "new_issue.h"
#include "shots.h"
#include "temp_folder.h"
#include "web_page.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::cerr << "usage: zulander-kit new DIR\n"
               "       zulander-kit check DIR [--input NAME=PATH]...\n"
               "       zulander-kit shots DIR [-o OUTDIR] [--input NAME=PATH]...\n"
               "       zulander-kit build DIR [-o FILE] [--player ZULANDER] [--web OUTDIR [--page WEBBUILD]]\n"
               "                          [--input NAME=PATH]...\n"
               "       zulander-kit run DIR [--input NAME=PATH]... [-- ZULANDER-OPTIONS...]\n";
  return 2;
}

struct Options {
  std::string dir, output, player, web, page;
  content::Inputs inputs;
  std::vector<std::string> passed;  // after "--", for run
};

bool Parse(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--") {
      o.passed.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    } else if (a == "--input" && has_value) {
      const std::string& v = args[++i];
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return false;
      o.inputs[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "-o" && has_value) {
      o.output = args[++i];
    } else if (a == "--player" && has_value) {
      o.player = args[++i];
    } else if (a == "--web" && has_value) {
      o.web = args[++i];
    } else if (a == "--page" && has_value) {
      o.page = args[++i];
    } else if (o.dir.empty() && !a.empty() && a[0] != '-') {
      o.dir = a;
    } else {
      return false;
    }
  }
  return !o.dir.empty();
}

int Check(const Options& o) {
  kit::Issue issue;
  if (!kit::LoadIssue(o.dir, o.inputs, issue)) return 1;
  std::cout << o.dir << ": the issue is ready (" << issue.region.size() << " bytes of content)\n";
  return 0;
}

// The magazine as a program (-o), as a web page (--web), or both.
int Build(const Options& o) {
  if (o.output.empty() && o.web.empty()) return Usage();
  kit::Issue issue;
  if (!kit::LoadIssue(o.dir, o.inputs, issue)) return 1;
  std::string refused;
  if (!o.output.empty()) {
    refused = kit::WriteMagazine(issue, o.player.empty() ? kit::Beside("zulander") : o.player, o.output);
  }
  if (refused.empty() && !o.web.empty()) {
    const std::string page = kit::FindWebPage(o.page);
    refused = page.empty() ? "there is no web build of the magazine to make the page from: build one with "
                             "scripts/web, or name one with --page WEBBUILD"
                           : kit::WriteWebPage(issue, page, o.web);
  }
  if (!refused.empty()) {
    std::cerr << "zulander-kit: " << refused << "\n";
    return 1;
  }
  return 0;
}

// Builds into a private temporary folder, runs the magazine there and
// removes it afterwards.
int Run(const Options& o) {
  kit::Issue issue;
  if (!kit::LoadIssue(o.dir, o.inputs, issue)) return 1;
  const TempFolder folder;
  if (!folder.Made()) {
    std::cerr << "zulander-kit: no temporary folder\n";
    return 1;
  }
  const fs::path magazine = folder.Path() / "zulander";
  const std::string refused = kit::WriteMagazine(issue, kit::Beside("zulander"), magazine.string());
  int status = 1;
  if (!refused.empty()) {
    std::cerr << "zulander-kit: " << refused << "\n";
  } else {
    std::vector<std::string> args = {magazine.string()};
    args.insert(args.end(), o.passed.begin(), o.passed.end());
    status = kit::RunProgram(fs::current_path().string(), args);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string command = args[0];
  Options o;
  if (!Parse({args.begin() + 1, args.end()}, o)) return Usage();
  if (command == "new") return kit::NewIssue(o.dir);
  if (command == "check") return Check(o);
  if (command == "build") return Build(o);
  if (command == "run") return Run(o);
  if (command == "shots") return kit::Shots(o.dir, o.inputs, o.output.empty() ? "shots" : o.output);
  return Usage();
}
