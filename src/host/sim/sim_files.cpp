/*
 * Wraps the host's POSIX file calls and applies the faults it was built with before passing each
 * call through. Changes in the current directory are refused with -EACCES. Writes are shortened to
 * the free bytes that remain. Syncs fail with -EIO.
 */
#include "host/sim/sim_files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace host::sim {

bool SimFiles::InReadOnlyDirectory(const std::string& path) const {
  return faults_.read_only_dir &&
         posix::IsCurrentDirectory(std::filesystem::path(path).parent_path().string());
}

// A read-only directory takes no new file; an existing one may be truncated.
int SimFiles::Create(const std::string& path) {
  if (InReadOnlyDirectory(path) && !posix::Exists(path)) return -EACCES;
  return PosixFiles::Create(path);
}

int SimFiles::CreateNew(const std::string& path) {
  if (InReadOnlyDirectory(path)) return -EACCES;
  return PosixFiles::CreateNew(path);
}

// A full disk takes what still fits: the write comes back short.
int64_t SimFiles::Write(int fd, const void* buffer, size_t count) {
  if (faults_.free_bytes >= 0) {
    // With free_bytes 100 after 90 written, a 20-byte write is cut to 10; once 100 bytes are
    // written, every write asks for 0 bytes.
    const int64_t left = std::max<int64_t>(faults_.free_bytes - written_, 0);
    count = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(count)));
  }
  const int64_t n = PosixFiles::Write(fd, buffer, count);
  // The count only grows: bytes freed by Delete or by truncation are not given back.
  if (n > 0) written_ += n;
  return n;
}

int SimFiles::Delete(const std::string& path) {
  if (InReadOnlyDirectory(path)) return -EACCES;
  return PosixFiles::Delete(path);
}

int SimFiles::Sync(int fd) { return faults_.fail_sync ? -EIO : PosixFiles::Sync(fd); }

int SimFiles::Replace(const std::string& from, const std::string& to) {
  if (InReadOnlyDirectory(from) || InReadOnlyDirectory(to)) return -EACCES;
  return PosixFiles::Replace(from, to);
}

}  // namespace host::sim
