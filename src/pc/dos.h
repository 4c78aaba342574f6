// DOS services (int 21h): files, the printer device, memory, the program's
// own path. Handles 0-2 are standard input, output and error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc::dos {

using Handle = uint16_t;

enum class Access : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class Origin : uint8_t { Start = 0, Current = 1, End = 2 };

// DOS error codes as the runtime reports them in its I/O result, and as
// the child's services answer them.
constexpr uint16_t kInvalidFunction = 1;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kInsufficientMemory = 8;
constexpr uint16_t kInvalidBlock = 9;
constexpr uint16_t kBadFormat = 11;
constexpr uint16_t kInvalidData = 13;
constexpr uint16_t kInvalidDrive = 15;
constexpr uint16_t kNoMoreFiles = 18;
constexpr uint16_t kWriteFault = 29;
constexpr uint16_t kReadFault = 30;
constexpr uint16_t kDiskFull = 39;

// Each call sets LastError() (0 on success). "LPT1" (or "PRN") opens the
// printer device: its writes go to the host's printer.
std::optional<Handle> Open(const std::string& path, Access access);  // 3Dh
// Create never follows a link planted under the name: it refuses, or with
// `replace_link` removes the link (never its target) and creates the file.
std::optional<Handle> Create(const std::string& path, bool replace_link = false);  // 3Ch
// A handle on the NUL device: writes vanish, reads find the end at once.
std::optional<Handle> OpenNull();
bool Close(Handle h);                                                         // 3Eh
std::optional<uint16_t> Read(Handle h, void* buffer, uint16_t count);         // 3Fh
std::optional<uint16_t> Write(Handle h, const void* buffer, uint16_t count);  // 40h
// Offsets are 64-bit: a file of 2 GiB or more is positioned like any other.
std::optional<int64_t> Seek(Handle h, int64_t offset, Origin origin);  // 42h
bool Delete(const std::string& path);                                  // 41h
bool SetAttributes(const std::string& path, uint16_t attributes);      // 43h
// When an open file was last written, in seconds since 1970 (5700h, 5701h).
std::optional<int64_t> FileTime(Handle h);
bool SetFileTime(Handle h, int64_t seconds);
// A new file of a unique name in `directory` ("" is the current one),
// created exclusively; `path` receives its name.
std::optional<Handle> CreateTemp(const std::string& directory, std::string& path);  // 5Ah
// 68h: the file's data on the disk; on the printer, the end of a print job.
bool Commit(Handle h);
// Renames `from` to `to` (56h), replacing a file named `to` as Create would
// truncate it; a read-only file or a link in its place refuses.
bool Replace(const std::string& from, const std::string& to);
uint16_t LastError();

// Device information word (4400h, 4401h). A device has bit 7 set and bit 5
// for raw mode; only the low byte can be set, DH must be 0.
std::optional<uint16_t> GetDeviceInfo(Handle h);
bool SetDeviceInfo(Handle h, uint16_t info);

// Memory (48h, 49h) from a pool of the configured size. The block is
// 16-byte aligned and holds paragraphs * 16 bytes.
uint8_t* Allocate(uint16_t paragraphs);
bool Free(uint8_t* block);

// Argument 0: the path the program was started by.
const std::string& ProgramPath();

}  // namespace pc::dos
