// A whole run of the built zulander-sim, as a user starts it.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

struct SimToolRun {
  int exit_code = -1;      // -1 when the tool did not exit by itself
  std::string output;      // standard output and error
  std::string final_text;  // the screen it left, from OUT/final.txt
};

// Runs zulander-sim with `args`, writing its files to `out`; in `cwd` when
// one is given.
inline SimToolRun RunSimTool(const std::string& args, const std::filesystem::path& out,
                             const std::filesystem::path& cwd = {}) {
  SimToolRun run;
  const std::string command = (cwd.empty() ? "" : "cd '" + cwd.string() + "' && ") +
                              std::string(ZUL_BUILD_DIR) + "/bin/zulander-sim --out " + out.string() + " " +
                              args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream text;
  text << std::ifstream(out / "final.txt").rdbuf();
  run.final_text = text.str();
  return run;
}

}  // namespace test
