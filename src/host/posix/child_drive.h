// Where the child program's drive C: lives on the host, and making it.
#pragma once

#include <string>

namespace host::posix {

// $XDG_DATA_HOME/zulander/c, else ~/.local/share/zulander/c; "" when
// neither gives an absolute path.
std::string ChildDrivePath(const char* xdg_data_home, const char* home);

// Creates `path` and any missing parents, those it creates with mode 0700;
// true when it is a directory afterwards.
bool MakePrivateDirectory(const std::string& path);

// A fresh directory of mode 0700 under the temporary directory, removed with
// what it holds when this goes.
class TemporaryDrive {
 public:
  TemporaryDrive();
  ~TemporaryDrive();
  TemporaryDrive(const TemporaryDrive&) = delete;
  TemporaryDrive& operator=(const TemporaryDrive&) = delete;

  const std::string& path() const { return path_; }  // "" when it could not be made

 private:
  std::string path_;
};

}  // namespace host::posix
