// The host's files behind the DOS file services: a back end hands them to
// the machine in pc::Config. Nothing here knows DOS: handles, attributes and
// DOS error codes belong to the DOS services (pc/dos).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum class FileAccess : uint8_t { Read, Write, ReadWrite };
enum class SeekFrom : uint8_t { Start, Current, End };

// An entry of a directory as the entry itself is (a link is never followed).
struct DirEntry {
  enum class Kind : uint8_t { File, Directory, Other };  // Other: a link, a device, a socket
  std::string name;
  Kind kind = Kind::Other;
  int64_t size = 0;
  int64_t modified = 0;  // seconds since 1970
  bool read_only = false;
};

// Every call answers a value >= 0 or a negated errno value (<cerrno>), which
// DOS maps to its error codes. A call that a stop request interrupted answers
// -EINTR, after the host has called pc::RequestStop: DOS then ends the
// program at once. Descriptors are the host's own.
class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // Open and the two Creates take regular files only: a FIFO, a device or a
  // folder of that name answers -EACCES at once, without waiting on it.
  virtual int Open(const std::string& path, FileAccess access) = 0;
  // Creates or truncates a file; a link planted in its place is never
  // followed (-ELOOP).
  virtual int Create(const std::string& path) = 0;
  // Creates a file that does not exist yet (-EEXIST when the name is taken).
  virtual int CreateNew(const std::string& path) = 0;
  virtual int Close(int fd) = 0;
  // Reads until `count`, the end of the file or an error.
  virtual int64_t Read(int fd, void* buffer, size_t count) = 0;
  // Writes all `count` bytes, or as many as the disk still takes.
  virtual int64_t Write(int fd, const void* buffer, size_t count) = 0;
  virtual int64_t Seek(int fd, int64_t offset, SeekFrom from) = 0;
  virtual int Delete(const std::string& path) = 0;
  // The file's data on the disk.
  virtual int Sync(int fd) = 0;
  // Renames `from` over `to`. A file already named `to` must be a regular
  // file that may be written (else -EACCES), and the new one takes its
  // permissions; the rename is on the disk when this returns.
  virtual int Replace(const std::string& from, const std::string& to) = 0;
  // The entry `path` itself (never a link's target) is a regular file
  // without write permission: DOS's read-only attribute.
  virtual bool ReadOnly(const std::string& path) = 0;
  // Sets or clears that permission on a regular file of this user's, never
  // through a link.
  virtual int SetReadOnly(const std::string& path, bool read_only) = 0;
  // The time an open file was last written, in seconds since 1970, or -errno;
  // and setting it.
  virtual int64_t ModifiedTime(int fd) = 0;
  virtual int SetModifiedTime(int fd, int64_t seconds) = 0;
  // The entries of `directory`, without "." and "..": 0 or -errno.
  virtual int List(const std::string& directory, std::vector<DirEntry>& entries) = 0;
  // Both paths name the same file.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // A number that tells this program from others running at once, for
  // names of temporary files.
  virtual int ProcessId() = 0;
};

}  // namespace pc
