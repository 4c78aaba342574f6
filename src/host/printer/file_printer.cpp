// The file printer: appended writes, a failed or short write is a failure.
// The descriptor stays non-blocking: a write waits in poll, for a bounded
// time, and a stop signal ends the wait.
#include "host/printer/file_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/posix/host_output.h"
#include "host/posix/host_signals.h"
#include "host/printer/printer.h"

namespace host {
FilePrinter::FilePrinter(std::string path, int timeout_ms) : path_(std::move(path)), timeout_ms_(timeout_ms) {
  // A pipe nobody reads fails at once instead of holding up the start.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
               0644);
  if (fd_ < 0) {
    open_error_ = errno;
    posix::Warn("printer %s: %s", path_.c_str(), std::strerror(open_error_));
  }
}

FilePrinter::~FilePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

bool FilePrinter::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return Fail(open_error_);
  size_t done = 0;
  int64_t give_up = MonotonicMs() + timeout_ms_;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      give_up = MonotonicMs() + timeout_ms_;
      continue;
    }
    if (n == 0) return Fail(EIO);
    if (errno == EINTR && !posix::StopSignalArrived()) continue;
    if (errno != EAGAIN) return Fail(errno);
    // Full: wait for room, never past the timeout or a stop signal.
    const int64_t left = give_up - MonotonicMs();
    pollfd p = {fd_, POLLOUT, 0};
    const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
    if (ready == 0) return Fail(ETIMEDOUT);
    if (ready < 0 && (errno != EINTR || posix::StopSignalArrived())) return Fail(errno);
  }
  return true;
}

bool FilePrinter::Fail(int error) {
  if (error == ETIMEDOUT) {
    posix::Warn("printer %s: nothing was taken in %g s", path_.c_str(), timeout_ms_ / 1000.0);
  } else {
    posix::Warn("printer %s: %s", path_.c_str(), std::strerror(error));
  }
  return false;
}

}  // namespace host
