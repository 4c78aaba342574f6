// Force-included into the program's modules: they reach the host only through
// pc. Each call below fails to compile there, naming what to use instead.
#pragma once

// Every standard header is read before the names are taken away, so that a
// module may include any of them. The build precompiles this header.
#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <array>
#include <atomic>
#include <barrier>
#include <bit>
#include <bitset>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <clocale>
#include <cmath>
#include <compare>
#include <complex>
#include <concepts>
#include <condition_variable>
#if __has_include(<coroutine>)  // not in every standard library yet
#include <coroutine>
#endif
#include <csetjmp>
#include <csignal>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#if __has_include(<cuchar>)  // not in every standard library yet
#include <cuchar>
#endif
#include <cwchar>
#include <cwctype>
#include <deque>
#include <exception>
#include <execution>
#include <filesystem>
#include <forward_list>
#include <fstream>
#include <functional>
#include <future>
#include <initializer_list>
#include <iomanip>
#include <ios>
#include <iosfwd>
#include <iostream>
#include <istream>
#include <iterator>
#include <latch>
#include <limits>
#include <list>
#include <locale>
#include <map>
#include <memory>
#if __has_include(<memory_resource>)  // not in every standard library yet
#include <memory_resource>
#endif
#include <mutex>
#include <new>
#include <numbers>
#include <numeric>
#include <optional>
#include <ostream>
#include <queue>
#include <random>
#include <ranges>
#include <ratio>
#include <regex>
#include <scoped_allocator>
#include <semaphore>
#include <set>
#include <shared_mutex>
#if __has_include(<source_location>)  // not in every standard library yet
#include <source_location>
#endif
#include <span>
#include <sstream>
#include <stack>
#include <stdexcept>
#if __has_include(<stop_token>)  // not in every standard library yet
#include <stop_token>
#endif
#include <streambuf>
#include <string>
#include <string_view>
#if __has_include(<syncstream>)  // not in every standard library yet
#include <syncstream>
#endif
#include <system_error>
#include <thread>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <valarray>
#include <variant>
#include <vector>
#include <version>
#if __has_include(<format>)
#include <format>
#endif

// Files: the DOS file services.
#define fopen(...) FORBIDDEN_fopen_use_pc_dos_Open_instead
#define freopen(...) FORBIDDEN_freopen_use_pc_dos_Open_instead
#define open(...) FORBIDDEN_open_use_pc_dos_Open_instead
#define creat(...) FORBIDDEN_creat_use_pc_dos_Create_instead
#define ifstream FORBIDDEN_ifstream_use_pc_dos_instead
#define ofstream FORBIDDEN_ofstream_use_pc_dos_instead
#define fstream FORBIDDEN_fstream_use_pc_dos_instead
#define rename(...) FORBIDDEN_rename_use_pc_dos_Replace_instead
#define unlink(...) FORBIDDEN_unlink_use_pc_dos_Delete_instead
// Declared again, unusable: std::remove the algorithm and the containers'
// remove() keep their names. Clang lets std::remove(path) through; GCC,
// which builds the program, does not.
// glibc declares it noexcept, musl (the browser build's) does not.
#ifdef __GLIBC__
extern "C" int remove(const char*) noexcept
    __attribute__((unavailable("FORBIDDEN_remove_use_pc_dos_Delete_instead")));
#else
extern "C" int remove(const char*)
    __attribute__((unavailable("FORBIDDEN_remove_use_pc_dos_Delete_instead")));
#endif

// Output: text at the cursor.
#define printf(...) FORBIDDEN_printf_use_pc_WriteLine_instead
#define fprintf(...) FORBIDDEN_fprintf_use_pc_WriteLine_instead
#define puts(...) FORBIDDEN_puts_use_pc_WriteLine_instead
#define fputs(...) FORBIDDEN_fputs_use_pc_WriteLine_instead
#define cout FORBIDDEN_cout_use_pc_WriteLine_instead
#define cerr FORBIDDEN_cerr_use_pc_WriteLine_instead
#define clog FORBIDDEN_clog_use_pc_WriteLine_instead
#undef stdout
#define stdout FORBIDDEN_stdout_use_pc_WriteLine_instead
#undef stderr
#define stderr FORBIDDEN_stderr_use_pc_dos_Write_on_handle_2_instead
// Declared again, unusable: a stream's write() keeps its name.
extern "C" ssize_t write(int, const void*, size_t)
    __attribute__((unavailable("FORBIDDEN_write_use_pc_dos_Write_instead")));

// Time and waiting: the timer tick and the adapter's retrace.
#define sleep(...) FORBIDDEN_sleep_use_the_timer_tick_or_retrace_instead
#define usleep(...) FORBIDDEN_usleep_use_the_timer_tick_or_retrace_instead
#define nanosleep(...) FORBIDDEN_nanosleep_use_the_timer_tick_or_retrace_instead
#define sleep_for(...) FORBIDDEN_sleep_for_use_the_timer_tick_or_retrace_instead
#define sleep_until(...) FORBIDDEN_sleep_until_use_the_timer_tick_or_retrace_instead
#define time(...) FORBIDDEN_time_use_the_timer_tick_instead
#define clock(...) FORBIDDEN_clock_use_the_timer_tick_instead
#define gettimeofday(...) FORBIDDEN_gettimeofday_use_the_timer_tick_instead
#define clock_gettime(...) FORBIDDEN_clock_gettime_use_the_timer_tick_instead
#define system_clock FORBIDDEN_system_clock_use_the_timer_tick_instead
#define steady_clock FORBIDDEN_steady_clock_use_the_timer_tick_instead
#define high_resolution_clock FORBIDDEN_high_resolution_clock_use_the_timer_tick_instead

// Chance: a run depends only on its input and the timer tick.
#define rand(...) FORBIDDEN_rand_use_the_timer_tick_instead
#define random_device FORBIDDEN_random_device_use_the_timer_tick_instead

// Threads: the timer and keyboard interrupts are the only other flows.
#define thread FORBIDDEN_thread_use_an_interrupt_handler_instead
#define jthread FORBIDDEN_jthread_use_an_interrupt_handler_instead
#define async(...) FORBIDDEN_async_use_an_interrupt_handler_instead
#define pthread_create(...) FORBIDDEN_pthread_create_use_an_interrupt_handler_instead

// The environment and other programs: nothing is configured, and programs
// run through DOS.
#define getenv(...) FORBIDDEN_getenv_nothing_is_configured
#define secure_getenv(...) FORBIDDEN_secure_getenv_nothing_is_configured
#define system(...) FORBIDDEN_system_use_the_DOS_program_runner_instead
#define popen(...) FORBIDDEN_popen_use_the_DOS_program_runner_instead

// Ending the program: Halt runs the exit steps.
#define exit(...) FORBIDDEN_exit_use_pc_Halt_instead
#define _Exit(...) FORBIDDEN__Exit_use_pc_Halt_instead
#define quick_exit(...) FORBIDDEN_quick_exit_use_pc_Halt_instead
#define abort(...) FORBIDDEN_abort_use_pc_Halt_instead
#define raise(...) FORBIDDEN_raise_use_pc_Halt_instead
