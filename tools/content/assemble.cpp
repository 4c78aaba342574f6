// nasm runs twice through posix_spawn: -M for the files the source reads,
// then -f bin into a private temporary folder.
#include "assemble.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "temp_folder.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Runs nasm with `args` in `dir`, with no environment; its output goes to
// `output` (standard output and error together).
bool RunNasm(const std::vector<std::string>& args, const fs::path& dir, const fs::path& output) {
  std::vector<char*> argv;
  std::string nasm = "nasm";
  argv.push_back(nasm.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  char* envp[] = {nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  // The path is searched with the caller's PATH; nasm itself sees none.
  const int spawned = posix_spawnp(&pid, "nasm", &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string AssembleProgram(const std::string& source, const std::string& root, std::vector<uint8_t>& out) {
  const TempFolder folder;
  if (!folder.Made()) return "no temporary folder for nasm";
  const fs::path& temp = folder.Path();
  const fs::path dir = fs::absolute(source).parent_path();
  const std::string name = fs::path(source).filename().string();
  const fs::path log = temp / "nasm.log";
  std::string error;
  if (!RunNasm({"-M", name}, dir, log)) {
    error = ReadText(log);
    if (error.empty()) error = "nasm cannot be run (is it installed?)";
  } else {
    // "target : source included..." with backslash-newlines between.
    std::istringstream words(ReadText(log));
    std::error_code ec;
    const fs::path top = fs::weakly_canonical(root, ec);
    std::string word;
    words >> word >> word;  // the target and the colon
    while (error.empty() && words >> word) {
      if (word == "\\") continue;
      const fs::path file = fs::weakly_canonical(dir / word, ec);
      const auto [r, f] = std::mismatch(top.begin(), top.end(), file.begin(), file.end());
      if (ec || r != top.end()) error = "reads '" + word + "', which is not inside the issue's folder";
    }
  }
  if (error.empty()) {
    const fs::path program = temp / "program.bin";
    if (RunNasm({"-f", "bin", name, "-o", program.string()}, dir, log)) {
      std::ifstream in(program, std::ios::binary);
      out.assign(std::istreambuf_iterator<char>(in), {});
    } else {
      error = ReadText(log);
    }
  }
  while (!error.empty() && error.back() == '\n') error.pop_back();
  return error;
}

}  // namespace content
