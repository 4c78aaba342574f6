// DOS files and memory on the host: handles over POSIX file descriptors, and
// a first-fit pool of conventional memory of the configured size.
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "pc/devices.h"
#include "pc/clock.h"

namespace pc::dos {
namespace {

constexpr Handle kFirstHandle = 5;  // 0-4 are the standard devices

struct DosState {
  std::map<Handle, int> files;      // DOS handle -> host descriptor
  uint16_t last_error = 0;
  std::unique_ptr<uint8_t[]> pool;
  uint32_t pool_paragraphs = 0;
  std::map<uint32_t, uint32_t> blocks;  // first paragraph -> paragraphs
  int64_t bytes_written = 0;            // against the configured free space
  uint32_t temp_serial = 0;
};
DosState dos;

uint16_t ErrorOf(int host_errno) {
  switch (host_errno) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES: case EPERM: case EROFS: case ELOOP: case EISDIR: return kAccessDenied;
    default: return kReadFault;
  }
}

template <typename T>
std::optional<T> Fail(uint16_t error) {
  dos.last_error = error;
  return std::nullopt;
}

std::optional<Handle> Adopt(int fd) {
  if (fd < 0) return Fail<Handle>(ErrorOf(errno));
  Handle h = kFirstHandle;
  while (dos.files.count(h)) ++h;
  dos.files[h] = fd;
  dos.last_error = 0;
  return h;
}

int Descriptor(Handle h) {
  const auto it = dos.files.find(h);
  return it == dos.files.end() ? -1 : it->second;
}

bool Done(bool ok) {
  dos.last_error = ok ? 0 : ErrorOf(errno);
  return ok;
}

bool Refuse(uint16_t error) {
  dos.last_error = error;
  return false;
}

std::string DirectoryOf(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

// True when `directory` ("" is the current one) is the current directory and
// the machine is configured with that directory read-only.
bool ReadOnlyDirectory(const std::string& directory) {
  if (!CurrentConfig().read_only_dir) return false;
  struct stat here {}, there {};
  return ::stat(".", &here) == 0 && ::stat(directory.empty() ? "." : directory.c_str(), &there) == 0 &&
         here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

bool InReadOnlyDirectory(const std::string& path) { return ReadOnlyDirectory(DirectoryOf(path)); }

// How many of `count` bytes still fit within the configured free space.
size_t Fits(size_t count) {
  const int64_t free_bytes = CurrentConfig().disk_free_bytes;
  if (free_bytes < 0) return count;
  const int64_t left = std::max<int64_t>(free_bytes - dos.bytes_written, 0);
  return static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(count)));
}

// The rename is on the disk once the directory is.
void SyncDirectoryOf(const std::string& path) {
  const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<Handle> Open(const std::string& path, Access access) {
  Spend(devices::kServiceCostNs);
  const int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  return Adopt(::open(path.c_str(), flags | O_CLOEXEC));
}

std::optional<Handle> Create(const std::string& path) {
  Spend(devices::kServiceCostNs);
  // A read-only directory takes no new file; an existing one may be truncated.
  struct stat st {};
  if (InReadOnlyDirectory(path) && ::lstat(path.c_str(), &st) != 0) return Fail<Handle>(kAccessDenied);
  // Never follow a link planted in the file's place.
  return Adopt(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
}

bool Close(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Fail<bool>(kInvalidHandle).has_value();
  dos.files.erase(h);
  dos.last_error = ::close(fd) == 0 ? 0 : ErrorOf(errno);
  return dos.last_error == 0;
}

std::optional<uint16_t> Read(Handle h, void* buffer, uint16_t count) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Fail<uint16_t>(kInvalidHandle);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, static_cast<uint8_t*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail<uint16_t>(ErrorOf(errno));
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  dos.last_error = 0;
  return static_cast<uint16_t>(done);
}

std::optional<uint16_t> Write(Handle h, const void* buffer, uint16_t count) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Fail<uint16_t>(kInvalidHandle);
  const size_t fits = Fits(count);
  size_t done = 0;
  while (done < fits) {
    const ssize_t n = ::write(fd, static_cast<const uint8_t*>(buffer) + done, fits - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail<uint16_t>(n < 0 ? ErrorOf(errno) : kReadFault);
    done += static_cast<size_t>(n);
    dos.bytes_written += n;
  }
  if (done < count) return Fail<uint16_t>(kDiskFull);
  dos.last_error = 0;
  return static_cast<uint16_t>(done);
}

std::optional<uint32_t> Seek(Handle h, int32_t offset, Origin origin) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Fail<uint32_t>(kInvalidHandle);
  const int whence = origin == Origin::Start ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(fd, offset, whence);
  if (at < 0 || at > 0xFFFFFFFF) return Fail<uint32_t>(at < 0 ? ErrorOf(errno) : kReadFault);
  dos.last_error = 0;
  return static_cast<uint32_t>(at);
}

bool Delete(const std::string& path) {
  Spend(devices::kServiceCostNs);
  if (InReadOnlyDirectory(path)) return Refuse(kAccessDenied);
  return Done(::unlink(path.c_str()) == 0);
}

std::optional<Handle> CreateTemp(const std::string& directory, std::string& path) {
  Spend(devices::kServiceCostNs);
  if (ReadOnlyDirectory(directory)) return Fail<Handle>(kAccessDenied);
  const std::string prefix = directory.empty() ? "" : directory + "/";
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[16];
    const uint32_t serial = static_cast<uint32_t>(::getpid()) * 7919u + dos.temp_serial++;
    std::snprintf(name, sizeof name, "ZUL%05X.TMP", serial & 0xFFFFFu);
    path = prefix + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return Adopt(fd);
  }
  return Fail<Handle>(kAccessDenied);
}

bool Commit(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Refuse(kInvalidHandle);
  return Done(::fsync(fd) == 0);
}

bool Replace(const std::string& from, const std::string& to) {
  Spend(devices::kServiceCostNs);
  if (InReadOnlyDirectory(from) || InReadOnlyDirectory(to)) return Refuse(kAccessDenied);
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(to.c_str(), W_OK) != 0) {
      return Refuse(kAccessDenied);
    }
    // The replacement keeps the permissions of the file it replaces.
    if (::chmod(from.c_str(), st.st_mode & 07777) != 0) return Done(false);
  } else if (errno != ENOENT) {
    return Done(false);
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return Done(false);
  SyncDirectoryOf(to);
  return Done(true);
}

bool SetAttributes(const std::string& path, uint16_t attributes) {
  Spend(devices::kServiceCostNs);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    dos.last_error = ErrorOf(errno ? errno : EACCES);
    return false;
  }
  // Bit 0 is read-only; the other attributes have no host meaning.
  const mode_t mode = (attributes & 1) ? (st.st_mode & ~static_cast<mode_t>(0222)) : (st.st_mode | S_IWUSR);
  dos.last_error = ::chmod(path.c_str(), mode) == 0 ? 0 : ErrorOf(errno);
  return dos.last_error == 0;
}

uint16_t LastError() { return dos.last_error; }

uint8_t* Allocate(uint16_t paragraphs) {
  Spend(devices::kServiceCostNs);
  uint32_t at = 0;
  for (const auto& [first, size] : dos.blocks) {
    if (first - at >= paragraphs) break;
    at = first + size;
  }
  if (paragraphs == 0 || at + paragraphs > dos.pool_paragraphs) {
    dos.last_error = 8;  // insufficient memory
    return nullptr;
  }
  dos.blocks[at] = paragraphs;
  dos.last_error = 0;
  return dos.pool.get() + size_t{at} * 16;
}

bool Free(uint8_t* block) {
  Spend(devices::kServiceCostNs);
  const auto at = static_cast<uint32_t>((block - dos.pool.get()) / 16);
  if (!block || dos.blocks.erase(at) == 0) {
    dos.last_error = 9;  // invalid memory block
    return false;
  }
  dos.last_error = 0;
  return true;
}

const std::string& ProgramPath() { return CurrentConfig().program_path; }

}  // namespace pc::dos

namespace pc::devices {

void ResetDos() {
  for (const auto& [handle, fd] : dos::dos.files) ::close(fd);
  dos::dos = dos::DosState{};
  dos::dos.pool_paragraphs = static_cast<uint32_t>(std::max(0, CurrentConfig().dos_memory_kb)) * 64;
  dos::dos.pool = std::make_unique<uint8_t[]>(size_t{dos::dos.pool_paragraphs} * 16 + 16);
}

}  // namespace pc::devices
