// Force-included into the program's modules: they reach the host only through
// pc. Each call below fails to compile there, naming what to use instead.
#pragma once

// Every header that declares a forbidden name is read before the names are
// taken away, so that a module may still include it.
#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Files: the DOS file services.
#define fopen(...) FORBIDDEN_fopen_use_pc_dos_Open_instead
#define freopen(...) FORBIDDEN_freopen_use_pc_dos_Open_instead
#define open(...) FORBIDDEN_open_use_pc_dos_Open_instead
#define creat(...) FORBIDDEN_creat_use_pc_dos_Create_instead
#define ifstream FORBIDDEN_ifstream_use_pc_dos_instead
#define ofstream FORBIDDEN_ofstream_use_pc_dos_instead
#define fstream FORBIDDEN_fstream_use_pc_dos_instead

// Output: text at the cursor.
#define printf(...) FORBIDDEN_printf_use_pc_WriteLine_instead
#define fprintf(...) FORBIDDEN_fprintf_use_pc_WriteLine_instead
#define puts(...) FORBIDDEN_puts_use_pc_WriteLine_instead
#define fputs(...) FORBIDDEN_fputs_use_pc_WriteLine_instead
#define cout FORBIDDEN_cout_use_pc_WriteLine_instead
#define cerr FORBIDDEN_cerr_use_pc_WriteLine_instead
#define clog FORBIDDEN_clog_use_pc_WriteLine_instead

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
