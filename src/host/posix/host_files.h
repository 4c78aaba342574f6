// Files on the host: descriptors, reads and writes that finish unless a stop
// signal interrupts them. Every call returns a value >= 0 or -errno. Only
// regular files are opened: anything else named there answers -EACCES at
// once, a FIFO included.
// PosixFiles hands them to the emulated PC's DOS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/host_files.h"

namespace host::posix {

using pc::FileAccess;
using pc::SeekFrom;

int OpenFile(const std::string& path, FileAccess access);
// Creates or truncates a file; a link planted in its place is never followed.
int CreateFile(const std::string& path);
// Creates a file that does not exist yet (-EEXIST when the name is taken).
int CreateNewFile(const std::string& path);
int CloseFile(int fd);
// Reads until `count`, the end of the file or an error.
int64_t ReadFile(int fd, void* buffer, size_t count);
int64_t WriteFile(int fd, const void* buffer, size_t count);
int64_t SeekFile(int fd, int64_t offset, SeekFrom from);
int DeleteFile(const std::string& path);
int SyncFile(int fd);  // the file's data on the disk
// Renames `from` over `to`. A file already named `to` must be a regular file
// the user may write (else -EACCES), and the new one takes its permissions;
// the rename is on the disk when this returns.
int ReplaceFile(const std::string& from, const std::string& to);
// Something, even a dangling link, is named `path`.
bool Exists(const std::string& path);
// The entries of `directory` as lstat sees them, without "." and "..".
int ListDirectory(const std::string& directory, std::vector<pc::DirEntry>& entries);
// Both paths name the same file.
bool SameFile(const std::string& a, const std::string& b);
// `directory` ("" or ".": the current one) is the current directory.
bool IsCurrentDirectory(const std::string& directory);
// This process's id, for names unique among running programs.
int ProcessId();
// Sets or clears the write permission of a regular file of this user's,
// never through a link.
int SetReadOnly(const std::string& path, bool read_only);
int64_t FileModifiedTime(int fd);  // seconds since 1970
int SetFileModifiedTime(int fd, int64_t seconds);
// `path` itself, not a link's target, is a regular file without any write
// permission: what SetReadOnly makes it.
bool IsReadOnly(const std::string& path);

// Opens /dev/null on whichever of descriptors 0-2 is closed, so that no
// file opened later takes the place of standard input, output or error.
void OpenStandardDescriptors();

// The calls above as the emulated PC's files.
class PosixFiles : public pc::HostFiles {
 public:
  int Open(const std::string& path, FileAccess access) override { return OpenFile(path, access); }
  int Create(const std::string& path) override { return CreateFile(path); }
  int CreateNew(const std::string& path) override { return CreateNewFile(path); }
  int Close(int fd) override { return CloseFile(fd); }
  int64_t Read(int fd, void* buffer, size_t count) override { return ReadFile(fd, buffer, count); }
  int64_t Write(int fd, const void* buffer, size_t count) override { return WriteFile(fd, buffer, count); }
  int64_t Seek(int fd, int64_t offset, SeekFrom from) override { return SeekFile(fd, offset, from); }
  int Delete(const std::string& path) override { return DeleteFile(path); }
  int Sync(int fd) override { return SyncFile(fd); }
  int Replace(const std::string& from, const std::string& to) override { return ReplaceFile(from, to); }
  bool ReadOnly(const std::string& path) override { return IsReadOnly(path); }
  int SetReadOnly(const std::string& path, bool read_only) override {
    return posix::SetReadOnly(path, read_only);
  }
  int64_t ModifiedTime(int fd) override { return FileModifiedTime(fd); }
  int SetModifiedTime(int fd, int64_t seconds) override { return SetFileModifiedTime(fd, seconds); }
  int List(const std::string& directory, std::vector<pc::DirEntry>& entries) override {
    return ListDirectory(directory, entries);
  }
  bool SameFile(const std::string& a, const std::string& b) override { return posix::SameFile(a, b); }
  int ProcessId() override { return posix::ProcessId(); }
};

}  // namespace host::posix
