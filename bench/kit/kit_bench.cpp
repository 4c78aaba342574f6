// The time from `zulander-kit build` of the starter issue to a magazine that
// runs: the whole tool run (reading and checking every source, assembling the
// program with nasm, writing the executable), as a maker waits for it. The
// goal is under 10 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_KitBuildStarterIssue(benchmark::State& state) {
  const std::string out =
      (std::filesystem::temp_directory_path() / ("zul-kit-bench-" + std::to_string(::getpid()))).string();
  const std::string command = std::string(ZUL_BUILD_DIR) + "/bin/zulander-kit build " + ZUL_SOURCE_DIR +
                              "/data/new-issue -o " + out + " >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("zulander-kit build failed");
      break;
    }
  }
  // The magazine runs: --help answers without a display.
  if (std::system((out + " --help >/dev/null").c_str()) != 0) state.SkipWithError("the magazine does not run");
  std::filesystem::remove(out);
}
BENCHMARK(BM_KitBuildStarterIssue)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace
