// The host's files with the faults a sim run may be given, so that the
// program's failure paths can be run: a disk that fills up, a current
// directory that takes no new name, a sync to disk that fails.
#pragma once

#include <cstdint>
#include <string>

#include "host/posix/host_files.h"

namespace host::sim {

struct DiskFaults {
  int64_t free_bytes = -1;     // writes past this many bytes in all fail; -1: the host's
  bool read_only_dir = false;  // no file is created, renamed or deleted in the current directory
  bool fail_sync = false;      // every sync of a file's data fails (EIO)
};

class SimFiles final : public posix::PosixFiles {
 public:
  explicit SimFiles(const DiskFaults& faults = {}) : faults_(faults) {}

  int Create(const std::string& path) override;
  int CreateNew(const std::string& path) override;
  int64_t Write(int fd, const void* buffer, size_t count) override;
  int Delete(const std::string& path) override;
  int Sync(int fd) override;
  int Replace(const std::string& from, const std::string& to) override;

 private:
  bool InReadOnlyDirectory(const std::string& path) const;

  DiskFaults faults_;
  int64_t written_ = 0;  // against the free space
};

}  // namespace host::sim
