// The page's files: POSIX over Emscripten's file system, where the current
// folder is the ballot's store in the browser (IndexedDB). A file is stored
// for good once it is whole: after a replace or a delete, never while it is
// being written.
#pragma once

#include <string>

#include "host/posix/host_files.h"

namespace host::web {

class WebFiles final : public posix::PosixFiles {
 public:
  int Delete(const std::string& path) override;
  int Replace(const std::string& from, const std::string& to) override;
};

}  // namespace host::web
