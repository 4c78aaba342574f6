/*
 * Chooses the host directory that serves as the child's drive C:, creates it with private
 * permissions one component at a time, or makes a throwaway one under the temporary directory. A
 * TemporaryDrive removes that directory and everything in it when the object is destroyed.
 */
#include "host/posix/child_drive.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace host::posix {

std::string ChildDrivePath(const char* xdg_data_home, const char* home) {
  std::filesystem::path base;
  // The XDG rules ignore a relative value.
  if (xdg_data_home && xdg_data_home[0] == '/') base = xdg_data_home;
  else if (home && home[0] == '/') base = std::filesystem::path(home) / ".local" / "share";
  else return {};
  return (base / "zulander" / "c").string();
}

bool MakePrivateDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::filesystem::path at;
  // Walks the path one component at a time, so "/a/b" tries "/", "/a", then "/a/b"; parents that
  // already exist keep their own mode.
  for (const auto& part : std::filesystem::path(path)) {
    at /= part;
    if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  std::error_code error;
  // EEXIST also comes from a plain file of that name, so only this final check proves a directory
  // is there.
  return std::filesystem::is_directory(path, error);
}

TemporaryDrive::TemporaryDrive() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (tmp && tmp[0] == '/' ? std::string(tmp) : "/tmp") + "/zulander-c-XXXXXX";
  // mkdtemp rewrites the six X's in place, so it needs a writable, NUL-terminated copy of the
  // pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // On failure path_ stays empty, so the destructor removes nothing.
  if (::mkdtemp(name.data()) != nullptr) path_ = name.data();
}

// remove_all removes links, never what they point to.
TemporaryDrive::~TemporaryDrive() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

}  // namespace host::posix
