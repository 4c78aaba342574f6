// Inside the emulated PC: how the machine's clock and the devices meet.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/mouse.h"

namespace pc::devices {

// Polling a device or calling a service costs this much machine time.
constexpr int64_t kServiceCostNs = 10'000;
// An ISA port access.
constexpr int64_t kPortCostNs = 1'000;

// Power-on state of each device.
void ResetVideo();
void ResetKeyboard();
void ResetMouse();
void ResetDos();
void ResetRuntime();
void ResetPrinter();

// True once the program has ended and its exit steps run: stop requests wait.
bool RuntimeExiting();

// The host's standard output and error (the console the back end handed in).
void ConsoleOutput(std::string_view text);
void ConsoleError(std::string_view text);

// PIT channel 0.
void PitReset(int64_t now_ns);
void PitWrite(uint16_t port, uint8_t value, int64_t now_ns);
int64_t PitNextTickNs();
void PitTickDelivered();

// Input waiting to be raised as interrupts.
struct KeyInput {
  uint8_t code;
  uint8_t ascii;
};
void KeyboardDeliver(const KeyInput& input);   // IRQ 1 through vector 09h
void MouseDeliver(const mouse::Event& event);  // the driver's event handler
void BiosKeyboardHandler();
void BiosTimerHandler();
uint8_t KeyboardPort60();
bool CtrlBreakPending();
// Ctrl+Break as the keys reached the machine, before any handler saw them:
// true once since the last call.
bool TakeHostBreak();

// Input queue, stamped with machine time.
void QueueKey(const KeyInput& input);
void QueueMouse(const mouse::Event& event);

// LPT1 (also PRN): its device information word (int 21h 4400h/4401h), and
// the bytes and job ends it passes to the host's printer.
bool IsPrinterName(const std::string& path);
uint16_t PrinterInfo();
void SetPrinterInfo(uint8_t low_byte);
bool PrinterWrite(std::span<const uint8_t> bytes);
bool PrinterEndJob();

// The VGA's ports: the DAC (3C7h, 3C8h, 3C9h) and CRTC (3D4h, 3D5h) written;
// the DAC's write index and data, the CRTC data and the input status
// register (3DAh) read at a machine time.
void VgaWritePort(uint16_t port, uint8_t value);
uint8_t VgaReadPort(uint16_t port, int64_t now_ns);

}  // namespace pc::devices
