// The host boundary: stop signals, blocking calls, standard descriptors and
// the program's own file, on the built programs as a user starts them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/posix/child_drive.h"
#include "host/posix/host_files.h"
#include "host/posix/host_signals.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kSim = std::string(ZUL_BUILD_DIR) + "/bin/zulander-sim";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string LinkOf(const std::string& path) {
  std::error_code error;
  const fs::path target = fs::read_symlink(path, error);
  return error ? "" : target.string();
}

class HostBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the build tree, so that a hard link to the program can be made.
    dir_ = fs::path(ZUL_BUILD_DIR) / ("posix-test-" + std::to_string(getpid()) + "-" +
                                      testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file the child writes its standard output or error to.
  int OutputFile(const char* name) {
    const int fd = open((dir_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    fds_.push_back(fd);
    return fd;
  }
  ~HostBoundary() override {
    for (int fd : fds_) close(fd);
  }

  // How zulander is started: the given environment, sound off, the leak
  // check off for the libraries SDL loads, and the child's drive in the
  // test's folder.
  test::Child::Options Zulander(std::vector<std::string> env) const {
    test::Child::Options options;
    env.push_back("SDL_AUDIODRIVER=none");
    env.push_back("XDG_DATA_HOME=" + (dir_ / "data").string());
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    options.env = std::move(env);
    return options;
  }

  fs::path dir_;
  std::vector<int> fds_;
};

// A first stop signal interrupts a blocking read and asks for the stop; a
// second ends the process at once, even when the program did not stop.
TEST_F(HostBoundary, StopSignalsInterruptBlockingCallsAndASecondEndsAtOnce) {
  int idle[2], ready[2];  // nobody ever writes to `idle`
  ASSERT_EQ(pipe(idle), 0);
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    host::posix::InstallStopSignals();  // and no stop handler: a program that goes on
    char byte;
    const auto r = static_cast<int>(host::posix::ReadFile(idle[0], &byte, 1));
    (void)!write(ready[1], &r, sizeof r);
    for (;;) pause();
  }
  close(ready[1]);
  bool blocked = false;
  for (int i = 0; i < 1000 && !blocked; ++i, usleep(10000)) blocked = test::BlockedIn(pid) == SYS_read;
  if (!blocked) kill(pid, SIGKILL);
  ASSERT_TRUE(blocked);
  kill(pid, SIGTERM);
  int result = 0;
  ASSERT_EQ(read(ready[0], &result, sizeof result), static_cast<ssize_t>(sizeof result));
  close(ready[0]);
  close(idle[0]);
  close(idle[1]);
  EXPECT_EQ(result, -EINTR);
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

// The files are regular files only: a FIFO, a device or a folder is refused
// at once, for reading or writing, and a FIFO is left as it was.
TEST_F(HostBoundary, OnlyRegularFilesAreOpened) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  using host::posix::FileAccess;
  for (const std::string& path : {fifo.string(), std::string("/dev/null"), dir_.string()}) {
    SCOPED_TRACE(path);
    for (const FileAccess access : {FileAccess::Read, FileAccess::Write, FileAccess::ReadWrite}) {
      // A folder opened for writing answers EISDIR, access denied to DOS too.
      const int r = host::posix::OpenFile(path, access);
      EXPECT_TRUE(r == -EACCES || (r == -EISDIR && path == dir_.string())) << r;
    }
  }
  EXPECT_EQ(host::posix::CreateFile(fifo.string()), -EACCES);
  EXPECT_EQ(host::posix::CreateNewFile(fifo.string()), -EEXIST);
  EXPECT_TRUE(fs::is_fifo(fifo));
  const int fd = host::posix::CreateFile((dir_ / "plain").string());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  host::posix::CloseFile(fd);
}

// zulander-sim given a FIFO as the program's file does not wait on it: the
// program ends at once as when its file is missing, through its exit steps.
TEST_F(HostBoundary, AFifoAsTheProgramsFileIsNeverWaitedOn) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  test::Child::Options options;
  options.std_fds[1] = OutputFile("stdout");
  test::Child sim({kSim, "--exe", fifo.string(), "--out", dir_.string()}, options);
  EXPECT_EQ(sim.Wait(20s), 0);
  const std::string out = ReadText(dir_ / "stdout");
  EXPECT_EQ(out.rfind("Thank you for your interest in Zulander.\nSend comments to ", 0), 0u) << out;
  EXPECT_EQ(out.find('\r'), std::string::npos);
}

// The printer a FIFO whose reader takes nothing (its pipe holds one page,
// the article is longer): the print fails within the printer's timeout as a
// printer off line does, or, given a long timeout, the first SIGTERM ends
// the wait and the program through its exit steps.
TEST_F(HostBoundary, PrinterFifoThatTakesNothingFailsThePrintOrStops) {
  const fs::path fifo = dir_ / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GT(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  const std::string script = std::string(ZUL_SOURCE_DIR) + "/tests/viewer/printer_fails.zsim";
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    test::Child::Options options;
    options.std_fds[1] = OutputFile(stop ? "stdout-stop" : "stdout");
    options.std_fds[2] = OutputFile(stop ? "stderr-stop" : "stderr");
    options.env = {std::string("ZULANDER_PRINTER_TIMEOUT=") + (stop ? "60" : "1")};
    const auto start = std::chrono::steady_clock::now();
    test::Child sim({kSim, "--exe", std::string(ZUL_BUILD_DIR) + "/data/content/region.bin", "--script",
                     script, "--printer", fifo.string(), "--out", dir_.string(), "--max-time", "60"},
                    options);
    if (stop) {
      ASSERT_TRUE(sim.Until([&] { return sim.BlockedIn() == SYS_poll; }, 60s));
      kill(sim.pid(), SIGTERM);
      EXPECT_EQ(sim.Wait(10s), 128 + SIGTERM);
      EXPECT_EQ(ReadText(dir_ / "stdout-stop").rfind("Thank you for your interest in Zulander.", 0), 0u);
    } else {
      EXPECT_EQ(sim.Wait(60s), 0) << ReadText(dir_ / "stderr");  // the script saw "Print error !"
      EXPECT_NE(ReadText(dir_ / "stderr").find("zulander-sim: printer " + fifo.string() + ": "),
                std::string::npos);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  }
  close(reader);
}

// Without a display the machine has no VGA: the one line, exit code 1, also
// when the standard descriptors are closed.
TEST_F(HostBoundary, WithoutADisplayZulanderSaysVgaRequired) {
  const std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  {
    auto options = Zulander(no_display);
    options.std_fds[1] = OutputFile("stdout");
    test::Child zulander({ZULANDER_PATH}, options);
    EXPECT_EQ(zulander.Wait(60s), 1);
    EXPECT_EQ(ReadText(dir_ / "stdout"), "VGA Required\n");
  }
  auto options = Zulander(no_display);
  std::fill(options.std_fds, options.std_fds + 3, test::Child::kClosed);
  test::Child zulander({ZULANDER_PATH}, options);
  EXPECT_EQ(zulander.Wait(60s), 1);
}

// Started with 0-2 closed, zulander puts them on /dev/null before it opens
// its own file, and a stop still ends it.
TEST_F(HostBoundary, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  auto options = Zulander({"SDL_VIDEODRIVER=dummy"});
  std::fill(options.std_fds, options.std_fds + 3, test::Child::kClosed);
  test::Child zulander({ZULANDER_PATH}, options);
  const std::string fd_dir = "/proc/" + std::to_string(zulander.pid()) + "/fd/";
  const auto own_file_open = [&] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fd_dir, error))
      if (LinkOf(entry.path()) == fs::canonical(ZULANDER_PATH).string()) return true;
    return false;
  };
  ASSERT_TRUE(zulander.Until(own_file_open, 60s));
  for (int fd = 0; fd <= 2; ++fd) EXPECT_EQ(LinkOf(fd_dir + std::to_string(fd)), "/dev/null") << fd;
  kill(zulander.pid(), SIGTERM);
  EXPECT_EQ(zulander.Wait(30s), 128 + SIGTERM);
}

// A file renamed over the program's path once it started is never read: the
// program reads the executable it runs.
TEST_F(HostBoundary, TheProgramReadsItsOwnExecutableNotItsPath) {
  const fs::path link = dir_ / "zulander";
  fs::create_hard_link(ZULANDER_PATH, link);
  std::ofstream(dir_ / "other") << "not a program";
  auto options = Zulander({"SDL_VIDEODRIVER=dummy", "ZUL_SHOT_DIR=" + dir_.string(), "ZUL_SHOT_TIMES=2"});
  test::Child zulander({link.string()}, options);
  const std::string exe = "/proc/" + std::to_string(zulander.pid()) + "/exe";
  ASSERT_TRUE(zulander.Until([&] { return LinkOf(exe) == link.string(); }, 30s));
  fs::rename(dir_ / "other", link);
  // Still running two machine seconds later: the content was read.
  EXPECT_TRUE(zulander.WaitForFile(dir_ / "at-2000.txt", 60s));
  kill(zulander.pid(), SIGTERM);
  EXPECT_EQ(zulander.Wait(30s), 128 + SIGTERM);
}

// The child's drive: where the XDG rules put it, made private, and its
// entries listed as they are, a link as a link.
TEST_F(HostBoundary, TheChildsDriveIsAPrivateDirectoryWhoseLinksAreSeenAsLinks) {
  using host::posix::ChildDrivePath;
  EXPECT_EQ(ChildDrivePath("/data", "/home/u"), "/data/zulander/c");
  EXPECT_EQ(ChildDrivePath("relative", "/home/u"), "/home/u/.local/share/zulander/c");
  EXPECT_EQ(ChildDrivePath(nullptr, "/home/u"), "/home/u/.local/share/zulander/c");
  EXPECT_EQ(ChildDrivePath(nullptr, nullptr), "");

  const fs::path drive = dir_ / "share" / "zulander" / "c";
  ASSERT_TRUE(host::posix::MakePrivateDirectory(drive.string()));
  EXPECT_TRUE(host::posix::MakePrivateDirectory(drive.string())) << "an existing one is taken";
  for (const fs::path& made : {dir_ / "share", drive}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
  std::ofstream(dir_ / "file") << "x";
  EXPECT_FALSE(host::posix::MakePrivateDirectory((dir_ / "file" / "c").string()));

  std::ofstream(drive / "A.TXT") << "abc";
  fs::create_directory(drive / "SUB");
  fs::create_directory_symlink(dir_, drive / "OUT");
  std::vector<pc::DirEntry> entries;
  ASSERT_EQ(host::posix::ListDirectory(drive.string(), entries), 0);
  std::map<std::string, pc::DirEntry::Kind> kinds;
  for (const pc::DirEntry& e : entries) kinds[e.name] = e.kind;
  EXPECT_EQ(kinds, (std::map<std::string, pc::DirEntry::Kind>{{"A.TXT", pc::DirEntry::Kind::File},
                                                              {"OUT", pc::DirEntry::Kind::Other},
                                                              {"SUB", pc::DirEntry::Kind::Directory}}));
}

}  // namespace
