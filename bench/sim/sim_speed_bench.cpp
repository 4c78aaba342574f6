// How fast the sim back end runs the program while it waits for a key:
// virtual seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "host/posix/host_files.h"
#include "host/posix/host_output.h"
#include "host/sim/sim_backend.h"
#include "pc/clock.h"
#include "pc/runtime.h"
#include "shell/main_program.h"

namespace {

// The backend's limit: 120 virtual seconds, which the program spends waiting for a key that never
// comes.
constexpr int64_t kVirtualSeconds = 120;

void BM_SimIdleInMenu(benchmark::State& state) {
  for (auto _ : state) {
    host::sim::SimBackend backend(kVirtualSeconds * 1'000'000'000);
    host::posix::PosixFiles files;
    host::posix::PosixConsole console;
    pc::Config config;
    config.program_path = std::string(ZUL_BUILD_DIR) + "/bin/zulander";
    config.files = &files;
    config.console = &console;
    pc::Boot(config, backend);
    const auto start = std::chrono::steady_clock::now();
    // Only RunProgram is timed, so building the back end and booting do not count against the
    // speed.
    const int exit_code = pc::RunProgram(shell::Main);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    // The skip message makes 124 the exit code of a run ended by the time limit; any other code
    // means the counter would not cover the whole limit.
    if (exit_code != 124) state.SkipWithError("the program ended before the time ran out");
    // Virtual seconds reached over wall seconds taken: 120 virtual s in 2 wall s gives 60.
    state.counters["virtual_s_per_wall_s"] = static_cast<double>(pc::NowNs()) / 1e9 / wall.count();
  }
}
BENCHMARK(BM_SimIdleInMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
