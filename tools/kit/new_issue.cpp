// The starter issue lies in share/zulander/new-issue beside the installed
// program, or in this tree's data/new-issue when the kit runs from a build.
#include "new_issue.h"

#include <filesystem>
#include <iostream>

#include "issue.h"

namespace kit {

namespace fs = std::filesystem;

int NewIssue(const std::string& dir) {
  std::error_code ec;
  fs::path starter = fs::path(Beside("")) / "../share/zulander/new-issue";
  if (!fs::is_regular_file(starter / "issue.zcm", ec)) starter = ZUL_NEW_ISSUE_SOURCE;
  if (!fs::is_regular_file(starter / "issue.zcm", ec)) {
    std::cerr << "zulander-kit: the starter issue is not installed\n";
    return 1;
  }
  if (fs::exists(dir, ec)) {
    std::cerr << "zulander-kit: " << dir << " exists already; new makes a folder of its own\n";
    return 1;
  }
  fs::create_directories(dir, ec);
  if (!ec) fs::copy(starter, dir, fs::copy_options::recursive, ec);
  if (ec) {
    std::cerr << "zulander-kit: " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  // Installed files are read-only for a user; the maker's copies are theirs.
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
  }
  std::cout << dir << ": a new issue; edit it, then run zulander-kit check " << dir << "\n";
  return 0;
}

}  // namespace kit
