// DOS files and memory: handles and error codes over the host's files, and a
// first-fit pool of conventional memory of the configured size.
#include "pc/dos.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>

#include "host/posix/host_files.h"
#include "pc/devices.h"
#include "pc/clock.h"

namespace pc::dos {
namespace {

namespace files = host::posix;

constexpr Handle kFirstHandle = 5;     // 0-4 are the standard devices
constexpr Handle kStandardHandles = 3;  // input, output, error: the host's 0-2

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
    case EACCES: case EPERM: case EROFS: case ELOOP: case EISDIR: case ETXTBSY: return kAccessDenied;
    default: return kReadFault;
  }
}

// Takes a host result (>= 0, or -errno): sets LastError and tells success.
// A call that a stop signal interrupted ends the program here.
bool Took(int64_t result) {
  if (result == -EINTR) Spend(0);
  dos.last_error = result < 0 ? ErrorOf(static_cast<int>(-result)) : 0;
  return result >= 0;
}

template <typename T>
std::optional<T> Fail(uint16_t error) {
  dos.last_error = error;
  return std::nullopt;
}

std::optional<Handle> Adopt(int fd) {
  if (!Took(fd)) return std::nullopt;
  Handle h = kFirstHandle;
  while (dos.files.count(h)) ++h;
  dos.files[h] = fd;
  return h;
}

int Descriptor(Handle h) {
  const auto it = dos.files.find(h);
  return it == dos.files.end() ? -1 : it->second;
}

}  // namespace

std::optional<Handle> Open(const std::string& path, Access access) {
  Spend(devices::kServiceCostNs);
  const auto host_access = access == Access::Read    ? files::FileAccess::Read
                           : access == Access::Write ? files::FileAccess::Write
                                                     : files::FileAccess::ReadWrite;
  return Adopt(files::OpenFile(path, host_access));
}

std::optional<Handle> Create(const std::string& path) {
  Spend(devices::kServiceCostNs);
  return Adopt(files::CreateFile(path));
}

bool Close(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Fail<bool>(kInvalidHandle).has_value();
  dos.files.erase(h);
  // The standard devices stay open on the host: only the handle goes.
  return h < kStandardHandles ? Took(0) : Took(files::CloseFile(fd));
}

std::optional<uint16_t> Read(Handle h, void* buffer, uint16_t count) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Fail<uint16_t>(kInvalidHandle);
  const int64_t n = files::ReadFile(fd, buffer, count);
  if (!Took(n)) return std::nullopt;
  return static_cast<uint16_t>(n);
}

std::optional<uint16_t> Write(Handle h, const void* buffer, uint16_t count) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Fail<uint16_t>(kInvalidHandle);
  const int64_t n = files::WriteFile(fd, buffer, count);
  if (!Took(n)) return std::nullopt;
  return static_cast<uint16_t>(n);
}

std::optional<int64_t> Seek(Handle h, int64_t offset, Origin origin) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return Fail<int64_t>(kInvalidHandle);
  const auto from = origin == Origin::Start     ? files::SeekFrom::Start
                    : origin == Origin::Current ? files::SeekFrom::Current
                                                : files::SeekFrom::End;
  const int64_t at = files::SeekFile(fd, offset, from);
  if (!Took(at)) return std::nullopt;
  return at;
}

bool Delete(const std::string& path) {
  Spend(devices::kServiceCostNs);
  return Took(files::DeleteFile(path));
}

bool SetAttributes(const std::string& path, uint16_t attributes) {
  Spend(devices::kServiceCostNs);
  // Bit 0 is read-only; the other attributes have no host meaning.
  return Took(files::SetReadOnly(path, (attributes & 1) != 0));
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
  for (const auto& [handle, fd] : dos::dos.files) {
    if (handle >= dos::kStandardHandles) host::posix::CloseFile(fd);
  }
  dos::dos = dos::DosState{};
  for (dos::Handle h = 0; h < dos::kStandardHandles; ++h) dos::dos.files[h] = h;
  dos::dos.pool_paragraphs = static_cast<uint32_t>(std::max(0, CurrentConfig().dos_memory_kb)) * 64;
  dos::dos.pool = std::make_unique<uint8_t[]>(size_t{dos::dos.pool_paragraphs} * 16 + 16);
}

}  // namespace pc::devices
