// DOS files and memory: handles and error codes over the host's files (or
// the printer and console devices), and a first-fit pool of conventional
// memory of the configured size.
#include "pc/dos.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/host_files.h"

namespace pc::dos {
namespace {

constexpr Handle kFirstHandle = 5;      // 0-4 are the standard devices
constexpr Handle kStandardHandles = 3;  // input, output, error: the host's console
constexpr Handle kStandardError = 2;
constexpr int kNoHandle = -1;  // Descriptor of a handle that is not open
constexpr int kPrinter = -2;   // a handle on LPT1 rather than a host file
constexpr int kConsole = -3;   // a standard handle
constexpr int kNull = -4;      // NUL
// A file's device information: not a device (bit 7 clear), drive C:.
constexpr uint16_t kFileInfo = 0x0002;
// NUL's: a device (bit 7), the null device (bit 2).
constexpr uint16_t kNullInfo = 0x8084;

struct DosState {
  std::map<Handle, int> files;  // DOS handle -> host descriptor
  uint16_t last_error = 0;
  std::unique_ptr<uint8_t[]> pool;
  uint32_t pool_paragraphs = 0;
  std::map<uint32_t, uint32_t> blocks;  // first paragraph -> paragraphs
  uint32_t temp_serial = 0;
};
DosState dos;

// A machine without a disk: no name is found, no descriptor is open.
class NoDisk final : public HostFiles {
 public:
  int Open(const std::string&, FileAccess) override { return -ENOENT; }
  int Create(const std::string&) override { return -ENOENT; }
  int CreateNew(const std::string&) override { return -ENOENT; }
  int Close(int) override { return -EBADF; }
  int64_t Read(int, void*, size_t) override { return -EBADF; }
  int64_t Write(int, const void*, size_t) override { return -EBADF; }
  int64_t Seek(int, int64_t, SeekFrom) override { return -EBADF; }
  int Delete(const std::string&) override { return -ENOENT; }
  int Sync(int) override { return -EBADF; }
  int Replace(const std::string&, const std::string&) override { return -ENOENT; }
  bool ReadOnly(const std::string&) override { return false; }
  int SetReadOnly(const std::string&, bool) override { return -ENOENT; }
  int64_t ModifiedTime(int) override { return -EBADF; }
  int SetModifiedTime(int, int64_t) override { return -EBADF; }
  int List(const std::string&, std::vector<DirEntry>&) override { return -ENOENT; }
  bool SameFile(const std::string&, const std::string&) override { return false; }
  int ProcessId() override { return 0; }
};

HostFiles& Files() {
  static NoDisk no_disk;
  HostFiles* files = CurrentConfig().files;
  return files != nullptr ? *files : no_disk;
}

uint16_t ErrorOf(int host_errno) {
  switch (host_errno) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:
    case EISDIR:
    case EBADF:  // a handle DOS knows, not open for this: writing a read-only one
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
bool IsProgramFile(const std::string& path) { return Files().SameFile(path, ProgramPath()); }

// What DOS will not write, truncate or delete: the read-only attribute, and
// the running program's file.
bool WriteProtected(const std::string& path) { return IsProgramFile(path) || Files().ReadOnly(path); }

int Descriptor(Handle h) {
  const auto it = dos.files.find(h);
  return it == dos.files.end() ? kNoHandle : it->second;
}

bool Refuse(uint16_t error) {
  dos.last_error = error;
  return false;
}

// The standard handles write to the host's console: error to its error,
// the others to its output. The console never refuses text.
void WriteConsole(Handle h, const void* buffer, uint16_t count) {
  const std::string_view text(static_cast<const char*>(buffer), count);
  if (h == kStandardError) {
    devices::ConsoleError(text);
  } else {
    devices::ConsoleOutput(text);
  }
}

}  // namespace

std::optional<Handle> Open(const std::string& path, Access access) {
  Spend(devices::kServiceCostNs);
  if (devices::IsPrinterName(path)) return OpenPrinter();
  if (access != Access::Read && WriteProtected(path)) return Fail<Handle>(kAccessDenied);
  const auto host_access = access == Access::Read    ? FileAccess::Read
                           : access == Access::Write ? FileAccess::Write
                                                     : FileAccess::ReadWrite;
  return Adopt(Files().Open(path, host_access));
}

std::optional<Handle> Create(const std::string& path, bool replace_link) {
  Spend(devices::kServiceCostNs);
  if (devices::IsPrinterName(path)) return OpenPrinter();
  if (WriteProtected(path)) return Fail<Handle>(kAccessDenied);
  int fd = Files().Create(path);
  // A link planted in the file's place is never followed; when asked, it is replaced.
  if (fd == -ELOOP && replace_link && Files().Delete(path) == 0) fd = Files().CreateNew(path);
  return Adopt(fd);
}

std::optional<Handle> OpenNull() {
  Spend(devices::kServiceCostNs);
  dos.last_error = 0;
  return NewHandle(kNull);
}

bool Close(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kNoHandle) return Refuse(kInvalidHandle);
  dos.files.erase(h);
  if (fd == kPrinter) return devices::PrinterEndJob() ? Took(0) : Refuse(kWriteFault);
  // The console stays open on the host: only the handle goes.
  return fd == kConsole || fd == kNull ? Took(0) : Took(Files().Close(fd));
}

std::optional<uint16_t> Read(Handle h, void* buffer, uint16_t count) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kPrinter) return Fail<uint16_t>(kAccessDenied);
  if (fd == kConsole || fd == kNull) {  // keys reach the program through the BIOS, never standard input
    dos.last_error = 0;
    return uint16_t{0};
  }
  if (fd < 0) return Fail<uint16_t>(kInvalidHandle);
  const int64_t n = Files().Read(fd, buffer, count);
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
  if (fd == kConsole) WriteConsole(h, buffer, count);
  if (fd == kConsole || fd == kNull) {
    dos.last_error = 0;
    return count;
  }
  if (fd < 0) return Fail<uint16_t>(kInvalidHandle);
  const int64_t n = Files().Write(fd, buffer, count);
  if (!Took(n)) return std::nullopt;
  if (n < count) return Fail<uint16_t>(kDiskFull);
  return static_cast<uint16_t>(n);
}

std::optional<int64_t> Seek(Handle h, int64_t offset, Origin origin) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kPrinter || fd == kConsole || fd == kNull) {
    dos.last_error = 0;
    return 0;
  }
  if (fd < 0) return Fail<int64_t>(kInvalidHandle);
  const auto from = origin == Origin::Start     ? SeekFrom::Start
                    : origin == Origin::Current ? SeekFrom::Current
                                                : SeekFrom::End;
  const int64_t at = Files().Seek(fd, offset, from);
  // Before the start: the position stays where it was, as DOSBox answers.
  const int64_t here = at == -EINVAL ? Files().Seek(fd, 0, SeekFrom::Current) : at;
  if (!Took(here)) return std::nullopt;
  return here;
}

std::optional<int64_t> FileTime(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return fd == kNoHandle ? Fail<int64_t>(kInvalidHandle) : std::optional<int64_t>(0);
  const int64_t seconds = Files().ModifiedTime(fd);
  if (!Took(seconds)) return std::nullopt;
  return seconds;
}

bool SetFileTime(Handle h, int64_t seconds) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd < 0) return fd == kNoHandle ? Refuse(kInvalidHandle) : Took(0);
  return Took(Files().SetModifiedTime(fd, seconds));
}

bool Delete(const std::string& path) {
  Spend(devices::kServiceCostNs);
  if (Files().ReadOnly(path)) return Refuse(kAccessDenied);
  return Took(Files().Delete(path));
}

std::optional<Handle> CreateTemp(const std::string& directory, std::string& path) {
  Spend(devices::kServiceCostNs);
  const std::string prefix = directory.empty() ? "" : directory + "/";
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[16];
    const uint32_t serial = static_cast<uint32_t>(Files().ProcessId()) * 7919u + dos.temp_serial++;
    std::snprintf(name, sizeof name, "ZUL%05X.TMP", serial & 0xFFFFFu);
    path = prefix + name;
    const int fd = Files().CreateNew(path);
    if (fd != -EEXIST) return Adopt(fd);
  }
  return Fail<Handle>(kAccessDenied);
}

bool Commit(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kPrinter) return devices::PrinterEndJob() ? Took(0) : Refuse(kWriteFault);
  if (fd == kConsole || fd == kNull) return Took(0);
  if (fd < 0) return Refuse(kInvalidHandle);
  return Took(Files().Sync(fd));
}

bool Replace(const std::string& from, const std::string& to) {
  Spend(devices::kServiceCostNs);
  if (WriteProtected(to)) return Refuse(kAccessDenied);
  return Took(Files().Replace(from, to));
}

bool SetAttributes(const std::string& path, uint16_t attributes) {
  Spend(devices::kServiceCostNs);
  // Bit 0 is read-only; the other attributes have no host meaning.
  return Took(Files().SetReadOnly(path, (attributes & 1) != 0));
}

uint16_t LastError() { return dos.last_error; }

std::optional<uint16_t> GetDeviceInfo(Handle h) {
  Spend(devices::kServiceCostNs);
  const int fd = Descriptor(h);
  if (fd == kNoHandle) return Fail<uint16_t>(kInvalidHandle);
  dos.last_error = 0;
  if (fd == kNull) return uint16_t{kNullInfo};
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

// Descriptors the last run left open are the host's: the files handed in
// now close them.
void ResetDos() {
  for (const auto& [handle, fd] : dos::dos.files) {
    if (fd >= 0) dos::Files().Close(fd);
  }
  dos::dos = dos::DosState{};
  for (dos::Handle h = 0; h < dos::kStandardHandles; ++h) dos::dos.files[h] = dos::kConsole;
  dos::dos.pool_paragraphs = static_cast<uint32_t>(std::max(0, CurrentConfig().dos_memory_kb)) * 64;
  dos::dos.pool = std::make_unique<uint8_t[]>(size_t{dos::dos.pool_paragraphs} * 16 + 16);
}

}  // namespace pc::devices
