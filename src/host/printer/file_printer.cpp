// The file printer: appended writes, a failed or short write is a failure.
#include "host/printer/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {
  // O_NONBLOCK only while opening: a pipe nobody reads fails instead of
  // holding up the start.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
               0644);
  if (fd_ < 0) {
    open_error_ = errno;
    std::fprintf(stderr, "printer %s: %s\n", path_.c_str(), std::strerror(open_error_));
    return;
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FilePrinter::~FilePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

bool FilePrinter::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return Fail(open_error_);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FilePrinter::Fail(int error) {
  std::fprintf(stderr, "printer %s: %s\n", path_.c_str(), std::strerror(error));
  return false;
}

}  // namespace host
