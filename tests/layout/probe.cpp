// Each call that the program's modules must not make, one per line. Without
// pc/forbidden.h this compiles; with it, every line fails.
#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <iostream>
#include <random>
#include <thread>

// One forbidden call per statement, each on its own line, so each one can fail the compile
// separately. The calls reach file access, console output, sleeping, clocks, threads, randomness,
// the environment, processes and signals.
void Probe() {
  std::FILE* file = std::fopen("VOTING.ZUL", "w");
  const int fd = open("VOTING.ZUL", O_RDONLY);
  std::ifstream in("VOTING.ZUL");
  std::ofstream out("VOTING.ZUL");
  const int removed = std::remove("VOTING.ZUL");
  const int renamed = std::rename("VOTING.ZUL", "VOTING.BAK");
  const int unlinked = unlink("VOTING.BAK");
  std::printf("%p %d\n", static_cast<void*>(file), fd + removed + renamed + unlinked);
  std::puts("Thank you");
  std::cout << "Thank you\n";
  std::cerr << "Thank you\n";
  std::fflush(stdout);
  std::fflush(stderr);
  const ssize_t written = write(1, "Thank you\n", 10);
  sleep(1);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto now = std::chrono::steady_clock::now();
  std::thread worker([] {});
  auto later = std::async([] { return 0; });
  const std::time_t t = std::time(nullptr);
  const int dice = std::rand();
  std::random_device device;
  const char* home = std::getenv("HOME");
  const int status = std::system("true");
  std::raise(SIGTERM);
  // Every value gathered above is folded into this exit status, together with file and fd in the
  // printf, so each variable is used.
  std::exit(static_cast<int>(now.time_since_epoch().count() + t + written + dice + device()) +
            (home != nullptr) + status);
}
