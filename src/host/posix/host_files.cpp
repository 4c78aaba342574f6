// Files on the host over POSIX descriptors. A call that a signal interrupts
// is retried, unless the signal asked the program to stop. The program's
// files are regular files only: a pipe, a device or a folder in their place
// is refused at once, never waited on.
#include "host/posix/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "host/posix/host_signals.h"

namespace host::posix {
namespace {

bool Retry() { return errno == EINTR && !StopSignalArrived(); }

int Result(int r) { return r < 0 ? -errno : r; }

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do { fd = ::open(path.c_str(), flags | O_CLOEXEC, mode); } while (fd < 0 && Retry());
  return Result(fd);
}

// Opened without waiting for the other end of a FIFO, and kept only when it
// is a regular file. A FIFO that nobody reads refuses a writer with ENXIO.
int OpenRegular(const std::string& path, int flags, mode_t mode = 0) {
  const int fd = OpenRetrying(path, flags | O_NONBLOCK | O_NOCTTY, mode);
  if (fd == -ENXIO) return -EACCES;
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -EACCES;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int OpenFile(const std::string& path, FileAccess access) {
  const int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
  return OpenRegular(path, flags);
}

// O_TRUNC leaves a FIFO or a device as it is, and they are refused after.
int CreateFile(const std::string& path) {
  return OpenRegular(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
}

int CreateNewFile(const std::string& path) {
  return OpenRegular(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
}

// Not retried: after EINTR the descriptor is already gone on Linux.
int CloseFile(int fd) { return Result(::close(fd)); }

int64_t ReadFile(int fd, void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, static_cast<uint8_t*>(buffer) + done, count - done);
    if (n < 0 && Retry()) continue;
    if (n < 0) return -errno;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t WriteFile(int fd, const void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, static_cast<const uint8_t*>(buffer) + done, count - done);
    if (n < 0 && Retry()) continue;
    if (n < 0) return -errno;
    if (n == 0) return -EIO;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t SeekFile(int fd, int64_t offset, SeekFrom from) {
  const int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence);
  return at < 0 ? -errno : static_cast<int64_t>(at);
}

int DeleteFile(const std::string& path) { return Result(::unlink(path.c_str())); }

int SyncFile(int fd) { return Result(::fsync(fd)); }

int64_t FileModifiedTime(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -errno;
}

int SetFileModifiedTime(int fd, int64_t seconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  return Result(::futimens(fd, times));
}

int ReplaceFile(const std::string& from, const std::string& to) {
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(to.c_str(), W_OK) != 0) return -EACCES;
    if (::chmod(from.c_str(), st.st_mode & 07777) != 0) return -errno;
  } else if (errno != ENOENT) {
    return -errno;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return -errno;
  const std::string directory = std::filesystem::path(to).parent_path().string();
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

int ListDirectory(const std::string& directory, std::vector<pc::DirEntry>& entries) {
  entries.clear();
  const int fd = OpenRetrying(directory, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return fd;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int error = -errno;
    ::close(fd);
    return error;
  }
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    pc::DirEntry entry;
    entry.name = name;
    entry.kind = S_ISREG(st.st_mode)   ? pc::DirEntry::Kind::File
                 : S_ISDIR(st.st_mode) ? pc::DirEntry::Kind::Directory
                                       : pc::DirEntry::Kind::Other;
    entry.size = static_cast<int64_t>(st.st_size);
    entry.modified = static_cast<int64_t>(st.st_mtime);
    entry.read_only = S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool IsCurrentDirectory(const std::string& directory) {
  struct stat here {
  }, there{};
  return ::stat(".", &here) == 0 && ::stat(directory.empty() ? "." : directory.c_str(), &there) == 0 &&
         here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

int ProcessId() { return static_cast<int>(::getpid()); }

int SetReadOnly(const std::string& path, bool read_only) {
  // Reached without following a link, and changed only when it is ours.
  const int fd = OpenRetrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
  if (fd < 0) return fd;
  struct stat st {};
  int result = ::fstat(fd, &st) == 0 ? 0 : -errno;
  if (result == 0 && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) result = -EACCES;
  if (result == 0) {
    const mode_t mode = read_only ? (st.st_mode & ~static_cast<mode_t>(0222)) : (st.st_mode | S_IWUSR);
    result = Result(::fchmod(fd, mode & 07777));
  }
  ::close(fd);
  return result;
}

bool IsReadOnly(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

void OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one.
    ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
}

}  // namespace host::posix
