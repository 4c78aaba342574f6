// DOS files and memory on the host: handles over POSIX file descriptors, and
// a first-fit pool of conventional memory of the configured size.
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

std::optional<Handle> Open(const std::string& path, Access access) {
  Spend(devices::kServiceCostNs);
  const int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  return Adopt(::open(path.c_str(), flags | O_CLOEXEC));
}

std::optional<Handle> Create(const std::string& path) {
  Spend(devices::kServiceCostNs);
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
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, static_cast<const uint8_t*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail<uint16_t>(n < 0 ? ErrorOf(errno) : kReadFault);
    done += static_cast<size_t>(n);
  }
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
  dos.last_error = ::unlink(path.c_str()) == 0 ? 0 : ErrorOf(errno);
  return dos.last_error == 0;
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
