// DOS files and memory: handles and error codes over the host's files (or
// the printer device), and a first-fit pool of conventional memory of the
// configured size.
#include "pc/dos.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "host/posix/host_files.h"
#include "pc/clock.h"
#include "pc/devices.h"

namespace pc::dos {
namespace {

namespace files = host::posix;

constexpr Handle kFirstHandle = 5;      // 0-4 are the standard devices
constexpr Handle kStandardHandles = 3;  // input, output, error: the host's 0-2
constexpr int kNoHandle = -1;           // Descriptor of a handle that is not open
constexpr int kPrinter = -2;            // a handle on LPT1 rather than a host file
// A file's device information: not a device (bit 7 clear), drive C:.
constexpr uint16_t kFileInfo = 0x0002;

struct DosState {
  std::map<Handle, int> files;  // DOS handle -> host descriptor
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
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:
    case EISDIR:
    case ETXTBSY: return kAccessDenied;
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

// The lowest free handle, now standing for `fd`.
Handle NewHandle(int fd) {
  Handle h = kFirstHandle;
  while (dos.files.count(h)) ++h;
  dos.files[h] = fd;
  return h;
}

std::optional<Handle> Adopt(int fd) {
  if (!Took(fd)) return std::nullopt;
  return NewHandle(fd);
}

// The printer device, open under any number of handles.
std::optional<Handle> OpenPrinter() {
  dos.last_error = 0;
  return NewHandle(kPrinter);
}

// A running program's file cannot be written ("text file busy" on Linux).
// The sim's program file is not running, so the rule is kept here too.
bool IsProgramFile(const std::string& path) { return files::SameFile(path, ProgramPath()); }

int Descriptor(Handle h) {
  const auto it = dos.files.find(h);
  return it == dos.files.end() ? kNoHandle : it->second;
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
  return CurrentConfig().read_only_dir && files::IsCurrentDirectory(directory);
}

bool InReadOnlyDirectory(const std::string& path) { return ReadOnlyDirectory(DirectoryOf(path)); }

// How many of `count` bytes still fit within the configured free space.
size_t Fits(size_t count) {
  const int64_t free_bytes = CurrentConfig().disk_free_bytes;
  if (free_bytes < 0) return count;
  const int64_t left = std::max<int64_t>(free_bytes - dos.bytes_written, 0);
  return static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(count)));
}

}  // namespace

std::optional<Handle> Open(const std::string& path, Access access) {
  Spend(devices::kServiceCostNs);
  if (devices::IsPrinterName(path)) return OpenPrinter();
  if (access != Access::Read && IsProgramFile(path)) return Fail<Handle>(kAccessDenied);
  const auto host_access = access == Access::Read    ? files::FileAccess::Read
                           : access == Access::Write ? files::FileAccess::Write
                                                     : files::FileAccess::ReadWrite;
  return Adopt(files::OpenFile(path, host_access));
}

std::optional<Handle> Create(const std::string& path, bool replace_link) {
  Spend(devices::kServiceCostNs);
  if (devices::IsPrinterName(path)) return OpenPrinter();
  if (IsProgramFile(path)) return Fail<Handle>(kAccessDenied);
  // A read-only directory takes no new file; an existing one may be truncated.
  if (InReadOnlyDirectory(path) && !files::Exists(path)) return Fail<Handle>(kAccessDenied);
  int fd = files::CreateFile(path);
  // A link planted in the file's place is never followed; when asked, it is replaced.
  if (fd == -ELOOP && replace_link && !InReadOnlyDirectory(path) && files::DeleteFile(path) == 0) {
    fd = files::CreateNewFile(path);
  }
  return Adopt(fd);
}

bool Close(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kNoHandle) return Refuse(kInvalidHandle);
  dos.files.erase(h);
  if (fd == kPrinter) return devices::PrinterEndJob() ? Took(0) : Refuse(kWriteFault);
  // The standard devices stay open on the host: only the handle goes.
  return h < kStandardHandles ? Took(0) : Took(files::CloseFile(fd));
}

std::optional<uint16_t> Read(Handle h, void* buffer, uint16_t count) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kPrinter) return Fail<uint16_t>(kAccessDenied);
  if (fd < 0) return Fail<uint16_t>(kInvalidHandle);
  const int64_t n = files::ReadFile(fd, buffer, count);
  if (!Took(n)) return std::nullopt;
  return static_cast<uint16_t>(n);
}

std::optional<uint16_t> Write(Handle h, const void* buffer, uint16_t count) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kPrinter) {
    if (!devices::PrinterWrite({static_cast<const uint8_t*>(buffer), count}))
      return Fail<uint16_t>(kWriteFault);
    dos.last_error = 0;
    return count;
  }
  if (fd < 0) return Fail<uint16_t>(kInvalidHandle);
  const size_t fits = Fits(count);
  const int64_t n = files::WriteFile(fd, buffer, fits);
  if (!Took(n)) return std::nullopt;
  dos.bytes_written += n;
  if (static_cast<size_t>(n) < count) return Fail<uint16_t>(kDiskFull);
  return static_cast<uint16_t>(n);
}

std::optional<int64_t> Seek(Handle h, int64_t offset, Origin origin) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kPrinter) {
    dos.last_error = 0;
    return 0;
  }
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
  if (InReadOnlyDirectory(path)) return Refuse(kAccessDenied);
  return Took(files::DeleteFile(path));
}

std::optional<Handle> CreateTemp(const std::string& directory, std::string& path) {
  Spend(devices::kServiceCostNs);
  if (ReadOnlyDirectory(directory)) return Fail<Handle>(kAccessDenied);
  const std::string prefix = directory.empty() ? "" : directory + "/";
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[16];
    const uint32_t serial = static_cast<uint32_t>(files::ProcessId()) * 7919u + dos.temp_serial++;
    std::snprintf(name, sizeof name, "ZUL%05X.TMP", serial & 0xFFFFFu);
    path = prefix + name;
    const int fd = files::CreateNewFile(path);
    if (fd != -EEXIST) return Adopt(fd);
  }
  return Fail<Handle>(kAccessDenied);
}

bool Commit(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kPrinter) return devices::PrinterEndJob() ? Took(0) : Refuse(kWriteFault);
  if (fd < 0) return Refuse(kInvalidHandle);
  return Took(files::SyncFile(fd));
}

bool Replace(const std::string& from, const std::string& to) {
  Spend(devices::kServiceCostNs);
  if (InReadOnlyDirectory(from) || InReadOnlyDirectory(to)) return Refuse(kAccessDenied);
  return Took(files::ReplaceFile(from, to));
}

bool SetAttributes(const std::string& path, uint16_t attributes) {
  Spend(devices::kServiceCostNs);
  // Bit 0 is read-only; the other attributes have no host meaning.
  return Took(files::SetReadOnly(path, (attributes & 1) != 0));
}

uint16_t LastError() { return dos.last_error; }

std::optional<uint16_t> GetDeviceInfo(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kNoHandle) return Fail<uint16_t>(kInvalidHandle);
  dos.last_error = 0;
  return fd == kPrinter ? devices::PrinterInfo() : kFileInfo;
}

bool SetDeviceInfo(Handle h, uint16_t info) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kNoHandle) return Refuse(kInvalidHandle);
  if (fd != kPrinter) return Refuse(kInvalidFunction);
  if (info > 0xFF) return Refuse(kInvalidData);
  devices::SetPrinterInfo(static_cast<uint8_t>(info));
  return Took(0);
}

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
    if (handle >= dos::kStandardHandles && fd >= 0) host::posix::CloseFile(fd);
  }
  dos::dos = dos::DosState{};
  for (dos::Handle h = 0; h < dos::kStandardHandles; ++h) dos::dos.files[h] = h;
  dos::dos.pool_paragraphs = static_cast<uint32_t>(std::max(0, CurrentConfig().dos_memory_kb)) * 64;
  dos::dos.pool = std::make_unique<uint8_t[]>(size_t{dos::dos.pool_paragraphs} * 16 + 16);
}

}  // namespace pc::devices
