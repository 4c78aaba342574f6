// The emulated PC's clock: its configuration, machine time, interrupt
// vectors and their delivery, and the stop request.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

class Backend;
class ConsoleSink;
class HostFiles;
class PrinterSink;

struct Config {
  // The display-combination answer (int 10h AX=1A00h): AL 1Ah when the BIOS
  // knows the function, BL the active display's code (08h VGA colour).
  uint8_t display_al = 0x1A;
  uint8_t display_bl = 0x08;
  bool mouse = true;         // a mouse driver answers int 33h
  bool opl = true;           // an OPL2 answers at 388h/389h
  int cpu = 386;             // processor class: 86, 286 or 386
  int dos_memory_kb = 560;   // free conventional memory
  std::string program_path;  // the program's own file
  // The child's drive C:, a host directory of its own; none: the child has no disk.
  std::string child_drive;
  // What the back end hands in: the machine reaches the host only through these.
  HostFiles* files = nullptr;      // behind DOS's files; none: no disk, every name is not found
  ConsoleSink* console = nullptr;  // standard output and error; none: that text goes nowhere
  PrinterSink* printer = nullptr;  // behind LPT1; none: every write fails
};

// Machine time: nanoseconds since Boot.
constexpr int64_t kScanLineNs = 31778;  // one pixel line in 80x25
constexpr int64_t kLinesPerFrame = 449;
constexpr int64_t kFrameNs = kScanLineNs * kLinesPerFrame;  // 70.086 Hz
constexpr int64_t kPitClockHz = 1193182;

// Puts every device into its power-on state and attaches the back end.
void Boot(const Config& config, Backend& backend);
const Config& CurrentConfig();
Backend& CurrentBackend();

int64_t NowNs();

// The cost of one host call: runs every timer tick and input event that falls
// due in the next `cost_ns` of machine time, in time order, through the
// installed interrupt handlers. Every pc service calls this first.
void Spend(int64_t cost_ns);
// Lets machine time pass until `t_ns` (waits for retrace and blanking).
void AdvanceTo(int64_t t_ns);

// Interrupt vectors 08h (timer) and 09h (keyboard). A handler that wants the
// previous one to run calls it, exactly as a chained DOS handler does.
using InterruptHandler = void (*)();
InterruptHandler GetVector(uint8_t vector);
void SetVector(uint8_t vector, InterruptHandler handler);
// cli/sti: while disabled, due interrupts wait for the next host call after sti.
void DisableInterrupts();
void EnableInterrupts();
// When the next timer tick or input falls due, whether or not interrupts are on.
int64_t PendingInterruptNs();

// Timer interrupts (IRQ 0) delivered since Boot, and how often the BIOS's own
// timer handler ran (its tick count at 0040h:006Ch).
uint64_t TimerInterruptCount();
uint32_t BiosTimerTicks();

// The host asks the program to stop (a signal, the window closing): the next
// host call ends the program with `exit_code`. Safe in a signal handler. The
// request only goes from the host to the machine: the machine asks the host
// nothing about it.
void RequestStop(int exit_code);

}  // namespace pc
