// How fast the child's CPU runs a busy loop: instructions per wall second,
// and that as a multiple of the emulated rate (the goal is 10 or more).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/posix/host_files.h"
#include "host/posix/host_output.h"
#include "host/sim/sim_backend.h"
#include "pc/child/cpu.h"
#include "pc/child/dos_exec.h"
#include "pc/clock.h"

namespace {

// A COM program: 200 x 50,000 turns of dec cx / jnz, then exit.
constexpr unsigned char kBusyLoop[] = {
    0xBA, 0xC8, 0x00,  // mov dx, 200
    0xB9, 0x50, 0xC3,  // mov cx, 50000
    0x49,              // dec cx
    0x75, 0xFD,        // jnz -3
    0x4A,              // dec dx
    0x75, 0xF7,        // jnz -9
    0xB8, 0x00, 0x4C,  // mov ax, 4C00h
    0xCD, 0x21,        // int 21h
};

void BM_ChildBusyLoop(benchmark::State& state) {
  const std::filesystem::path program =
      std::filesystem::temp_directory_path() / ("zul-busy-" + std::to_string(::getpid()) + ".com");
  std::ofstream(program, std::ios::binary).write(reinterpret_cast<const char*>(kBusyLoop), sizeof kBusyLoop);
  host::posix::PosixFiles files;
  host::posix::PosixConsole console;
  pc::Config config;
  config.files = &files;
  config.console = &console;
  for (auto _ : state) {
    host::sim::SimBackend backend(3600LL * 1'000'000'000);
    pc::Boot(config, backend);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    const pc::dos::ExecResult result = pc::dos::Exec(program.string(), "");
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    if (result.error != 0) state.SkipWithError("the busy loop did not start");
    // The count restarts with each child.
    const auto instructions = static_cast<double>(pc::cpu::InstructionCount());
    const auto rate = static_cast<double>(pc::cpu::kInstructionsPerSecond);
    state.counters["instructions_per_wall_s"] = instructions / wall.count();
    state.counters["x_emulated_rate"] = instructions / wall.count() / rate;
    // On a shared machine the wall figure shows the load; the processor time shows the CPU.
    state.counters["x_emulated_rate_per_cpu_s"] = instructions / cpu_seconds / rate;
  }
  std::filesystem::remove(program);
}
BENCHMARK(BM_ChildBusyLoop)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
