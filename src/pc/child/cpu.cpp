// The child's real-mode CPU over the PC's address space, run in batches on
// the one clock, with the clock's interrupts delivered through its vectors.
#include "pc/child/cpu.h"

#include <x86emu.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "pc/child/bios_services.h"
#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/keyboard.h"
#include "pc/ports.h"
#include "pc/video.h"

namespace pc::cpu {
namespace {

constexpr uint32_t kPageBytes = 4096;
constexpr uint32_t kPages = 0x110;            // 1 MB + 64 KB
constexpr uint32_t kPageSlots = 0x200;        // 2 MB of slots: past 10FFFFh wraps round
constexpr int64_t kBatchInstructions = 1000;  // 250 µs of machine time, at most
// An interrupt due while the batch ended with IF clear: the CPU steps on to
// the first boundary with IF set, up to this many instructions.
constexpr int kIfWaitSteps = 64;
// While the BIOS holds the machine (Pause), a handler the child hooked runs
// to its iret, which lands on this halt; one that never returns is cut off
// after this many.
constexpr uint64_t kHandlerInstructionLimit = 1'000'000;
constexpr uint16_t kStubTrap = 0xFE;      // int FEh in a stub calls native code
constexpr uint16_t kReturnHalt = 0x0400;  // F000:0400 hlt
constexpr uint16_t kFontOffset = 0x1000;  // F000:1000 the adapter's 8x16 font

struct Child {
  bool ended = false;
  Ending ending{};
  bool retry = false;
  bool divide_fault = false;   // the next instruction faults: int 00h instead
  std::exception_ptr failure;  // thrown inside a callback, rethrown outside the CPU
};

struct CpuState {
  x86emu_t* emu = nullptr;
  std::unique_ptr<uint8_t[]> memory;  // linear 0 .. 110000h, less the video areas
  std::array<uint8_t*, kPageSlots> pages{};
  std::array<Service, 256> services{};
  InterruptHandler native_timer = nullptr;  // the magazine's chains behind 08h/09h
  InterruptHandler native_keyboard = nullptr;
  uint64_t charged = 0;  // instructions the clock has been charged for
  Child child;
};
CpuState cpu;

x86emu_t& Emu() { return *cpu.emu; }

uint8_t* At(uint32_t linear) {
  linear &= kPageSlots * kPageBytes - 1;
  return cpu.pages[linear / kPageBytes] + linear % kPageBytes;
}

// Callbacks from the CPU library must not throw through it, and must not let
// the clock deliver an interrupt into the CPU while an instruction is half done.
template <typename F>
void InsideInstruction(F&& body) {
  DisableInterrupts();
  try {
    body();
  } catch (...) {
    cpu.child.failure = std::current_exception();
    x86emu_stop(cpu.emu);
  }
  EnableInterrupts();
}

// The instructions run since the clock last heard of them.
void ChargeInstructions() {
  const uint64_t now = cpu.emu->x86.R_TSC;
  Spend(static_cast<int64_t>(now - cpu.charged) * kInstructionNs);
  cpu.charged = now;
}

void RethrowFailure() {
  if (std::exception_ptr failure = std::exchange(cpu.child.failure, nullptr)) std::rethrow_exception(failure);
}

unsigned MemoryIo(x86emu_t* /*emu*/, u32 addr, u32* val, unsigned type) {
  const unsigned size = type & 0xFF;
  const unsigned kind = type & ~0xFFu;
  const unsigned bytes = size == X86EMU_MEMIO_16 ? 2 : size == X86EMU_MEMIO_32 ? 4 : 1;
  if (kind == X86EMU_MEMIO_I || kind == X86EMU_MEMIO_O) {
    InsideInstruction([&] {
      ChargeInstructions();
      const auto port = static_cast<uint16_t>(addr);
      for (unsigned i = 0; i < bytes; ++i) {
        if (kind == X86EMU_MEMIO_O) {
          OutByte(static_cast<uint16_t>(port + i), static_cast<uint8_t>(*val >> (8 * i)));
        } else {
          if (i == 0) *val = 0;
          *val |= u32{InByte(static_cast<uint16_t>(port + i))} << (8 * i);
        }
      }
    });
    return 0;
  }
  if (bytes == 1 && kind != X86EMU_MEMIO_W) {  // most accesses: instruction bytes
    *val = *At(addr);
    return 0;
  }
  if (kind == X86EMU_MEMIO_W) {
    for (unsigned i = 0; i < bytes; ++i) *At(addr + i) = static_cast<uint8_t>(*val >> (8 * i));
  } else {
    u32 v = 0;
    for (unsigned i = 0; i < bytes; ++i) v |= u32{*At(addr + i)} << (8 * i);
    *val = v;
  }
  return 0;
}

void Push(uint16_t value) {
  Set(Reg::SP, static_cast<uint16_t>(Get(Reg::SP) - 2));
  WriteWord(Linear(Get(Reg::SS), Get(Reg::SP)), value);
}

void RunService(uint8_t vector) {
  const Service service = cpu.services[vector];
  if (service == nullptr) {
    char call[16];
    std::snprintf(call, sizeof call, "int %02Xh", vector);
    Unprovided(call);
    return;
  }
  service();
}

int Interrupt(x86emu_t* emu, u8 number, unsigned type) {
  const bool from_stub = number == kStubTrap && (type & 0xFF) == INTR_TYPE_SOFT &&
                         emu->x86.R_CS == kRomSegment && emu->x86.R_IP >= 2 && emu->x86.R_IP < kReturnHalt;
  if (!from_stub) return 0;  // through the vector table, as the CPU does
  const auto vector = static_cast<uint8_t>((emu->x86.R_IP - 2) / 4);
  InsideInstruction([&] {
    cpu.child.retry = false;
    ChargeInstructions();
    RunService(vector);
    if (cpu.child.retry) {  // waits as the BIOS does, with interrupts on
      emu->x86.R_IP = static_cast<u16>(emu->x86.R_IP - 2);
      emu->x86.R_FLG |= kInterruptFlag;
      x86emu_stop(emu);
    }
  });
  return 1;
}

// As the CPU takes an interrupt: flags and return address pushed, IF and TF clear.
void EnterHandler(uint32_t target) {
  const uint16_t flags = Get(Reg::FLAGS);
  Push(flags);
  Push(Get(Reg::CS));
  Push(Get(Reg::IP));
  Set(Reg::FLAGS, flags & ~(kInterruptFlag | 0x0100));
  Set(Reg::CS, static_cast<uint16_t>(target >> 16));
  Set(Reg::IP, static_cast<uint16_t>(target));
  Emu().x86.mode &= ~u32{_MODE_HALTED};
}

// libx86emu divides with the host's own instruction, so a quotient the host
// cannot hold would fault the host. An idiv of -2^31 (or -2^63) overflows
// whatever the divisor, and aam 0 divides by zero: those are taken as the
// CPU's divide fault before they run. Every other instruction passes at the
// first byte.
constexpr bool IsPrefix(uint8_t op) {
  return op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0x64 || op == 0x65 || op == 0x66 ||
         op == 0x67 || op == 0xF0 || op == 0xF2 || op == 0xF3;
}
constexpr std::array<bool, 256> kWorthALook = [] {
  std::array<bool, 256> look{};
  for (int op = 0; op < 256; ++op) look[op] = IsPrefix(static_cast<uint8_t>(op)) || op == 0xF7 || op == 0xD4;
  return look;
}();

int CheckCode(x86emu_t* emu) {
  const auto cs = static_cast<uint16_t>(emu->x86.R_CS);
  auto ip = static_cast<uint16_t>(emu->x86.R_EIP);
  uint8_t op = *At(Linear(cs, ip));
  if (!kWorthALook[op]) return 0;
  bool wide = false;
  for (int i = 0; i < 15 && IsPrefix(op); ++i) {
    wide = wide || op == 0x66;
    op = *At(Linear(cs, ++ip));
  }
  // An instruction ends within 15 bytes; the library's decoder does not stop
  // a longer run of prefixes and writes past its own state.
  if (IsPrefix(op)) {
    Unprovided("an instruction longer than 15 bytes");
    return 1;
  }
  const uint8_t next = *At(Linear(cs, static_cast<uint16_t>(ip + 1)));
  bool fault = op == 0xD4 && next == 0;
  if (op == 0xF7 && (next >> 3 & 7) == 7) {
    fault = wide ? emu->x86.R_EDX == 0x80000000u && emu->x86.R_EAX == 0
                 : emu->x86.R_DX == 0x8000 && emu->x86.R_AX == 0;
  }
  if (!fault) return 0;
  cpu.child.divide_fault = true;
  return 1;  // stops before the instruction
}

// The divide fault as the 286 on takes it: the return address is the faulting instruction.
void TakeDivideFault() {
  if (std::exchange(cpu.child.divide_fault, false)) EnterHandler(GetVector(0x00));
}

// While the BIOS holds the machine, the child's handler runs to its iret.
void RunHandlerThrough(uint32_t target) {
  x86emu_t& emu = Emu();
  const uint16_t cs = Get(Reg::CS), ip = Get(Reg::IP), sp = Get(Reg::SP), flags = Get(Reg::FLAGS);
  const u32 mode = emu.x86.mode;
  Push(flags);
  Push(kRomSegment);
  Push(kReturnHalt);
  Set(Reg::FLAGS, flags & ~(kInterruptFlag | 0x0100));
  Set(Reg::CS, static_cast<uint16_t>(target >> 16));
  Set(Reg::IP, static_cast<uint16_t>(target));
  emu.x86.mode &= ~u32{_MODE_HALTED};
  const uint64_t limit = emu.x86.R_TSC + kHandlerInstructionLimit;
  while (!cpu.child.ended && !cpu.child.failure && emu.x86.R_TSC < limit &&
         !(emu.x86.mode & _MODE_HALTED && Get(Reg::CS) == kRomSegment && Get(Reg::IP) == kReturnHalt + 1)) {
    emu.x86.mode &= ~u32{_MODE_HALTED};
    emu.max_instr = limit;
    x86emu_run(&emu, X86EMU_RUN_MAX_INSTR);
    TakeDivideFault();
  }
  Set(Reg::CS, cs);
  Set(Reg::IP, ip);
  Set(Reg::SP, sp);
  Set(Reg::FLAGS, flags);
  emu.x86.mode = mode;
  RethrowFailure();
}

// The clock delivers timer and keyboard interrupts here while a child runs,
// only between batches: through the child's vector when it took it over, as
// the CPU takes an interrupt, else straight to the magazine's handlers, which
// keep running as native code.
void DeliverToChild(uint8_t vector, InterruptHandler native) {
  const uint32_t target = GetVector(vector);
  if (target == StubAddress(vector) || cpu.child.ended) {
    native();
    return;
  }
  if (BiosPaused()) return RunHandlerThrough(target);
  EnterHandler(target);
  DisableInterrupts();  // the handler runs with IF clear, as the CPU leaves it
}

void TimerToChild() { DeliverToChild(0x08, cpu.native_timer); }
void KeyboardToChild() { DeliverToChild(0x09, cpu.native_keyboard); }
void NativeTimer() { cpu.native_timer(); }
void NativeKeyboard() { cpu.native_keyboard(); }

// The BIOS data area as a child reads it.
void WriteBiosData() {
  const VideoState& video = Video();
  WriteByte(0x449, video.mode);
  WriteWord(0x44A, video.mode == 0x13 ? 40 : 80);
  WriteByte(0x450, video.cursor_col);
  WriteByte(0x451, video.cursor_row);
  WriteWord(0x460, BiosCursorType());
  WriteWord(0x463, 0x3D4);
  const uint32_t ticks = BiosTimerTicks();
  WriteWord(0x46C, static_cast<uint16_t>(ticks));
  WriteWord(0x46E, static_cast<uint16_t>(ticks >> 16));
  WriteByte(0x484, 24);
  WriteWord(0x485, 16);
}

// While a child runs, the clock's vectors 08h and 09h lead into it.
class ChildVectors {
 public:
  ChildVectors() {
    cpu.native_timer = pc::GetVector(0x08);
    cpu.native_keyboard = pc::GetVector(0x09);
    pc::SetVector(0x08, TimerToChild);
    pc::SetVector(0x09, KeyboardToChild);
  }
  ~ChildVectors() {
    EnableInterrupts();  // also when the machine stopped while the child had them off
    pc::SetVector(0x08, cpu.native_timer);
    pc::SetVector(0x09, cpu.native_keyboard);
  }
  ChildVectors(const ChildVectors&) = delete;
  ChildVectors& operator=(const ChildVectors&) = delete;
};

void Create() {
  cpu.emu = x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW);
  x86emu_set_memio_handler(cpu.emu, MemoryIo);
  x86emu_set_intr_handler(cpu.emu, Interrupt);
  x86emu_set_code_handler(cpu.emu, CheckCode);
  cpu.memory = std::make_unique<uint8_t[]>(size_t{kPages} * kPageBytes);
}

}  // namespace

uint16_t Get(Reg r) {
  const x86emu_regs_t& x = Emu().x86;
  switch (r) {
    case Reg::AX: return x.R_AX;
    case Reg::BX: return x.R_BX;
    case Reg::CX: return x.R_CX;
    case Reg::DX: return x.R_DX;
    case Reg::SI: return x.R_SI;
    case Reg::DI: return x.R_DI;
    case Reg::BP: return x.R_BP;
    case Reg::SP: return x.R_SP;
    case Reg::DS: return x.R_DS;
    case Reg::ES: return x.R_ES;
    case Reg::SS: return x.R_SS;
    case Reg::CS: return x.R_CS;
    case Reg::IP: return x.R_IP;
    case Reg::FLAGS: return static_cast<uint16_t>(x.R_FLG);
  }
  return 0;
}

void Set(Reg r, uint16_t value) {
  x86emu_t& emu = Emu();
  x86emu_regs_t& x = emu.x86;
  switch (r) {
    case Reg::AX: x.R_EAX = value; break;
    case Reg::BX: x.R_EBX = value; break;
    case Reg::CX: x.R_ECX = value; break;
    case Reg::DX: x.R_EDX = value; break;
    case Reg::SI: x.R_ESI = value; break;
    case Reg::DI: x.R_EDI = value; break;
    case Reg::BP: x.R_EBP = value; break;
    case Reg::SP: x.R_ESP = value; break;
    case Reg::DS: x86emu_set_seg_register(&emu, x.R_DS_SEL, value); break;
    case Reg::ES: x86emu_set_seg_register(&emu, x.R_ES_SEL, value); break;
    case Reg::SS: x86emu_set_seg_register(&emu, x.R_SS_SEL, value); break;
    case Reg::CS: x86emu_set_seg_register(&emu, x.R_CS_SEL, value); break;
    case Reg::IP: x.R_EIP = value; break;
    case Reg::FLAGS: x.R_FLG = (value & 0x0FD5) | 0x0002; break;
  }
}

void SetReturnFlag(uint16_t flag, bool on) {
  // The stub was entered through an interrupt: IP, CS, FLAGS on the stack.
  const uint32_t at = Linear(Get(Reg::SS), static_cast<uint16_t>(Get(Reg::SP) + 4));
  const uint16_t flags = ReadWord(at);
  WriteWord(at, on ? (flags | flag) : (flags & ~flag));
}

uint8_t ReadByte(uint32_t linear) { return *At(linear); }
void WriteByte(uint32_t linear, uint8_t value) { *At(linear) = value; }
uint16_t ReadWord(uint32_t linear) {
  return static_cast<uint16_t>(ReadByte(linear) | ReadByte(linear + 1) << 8);
}
void WriteWord(uint32_t linear, uint16_t value) {
  WriteByte(linear, static_cast<uint8_t>(value));
  WriteByte(linear + 1, static_cast<uint8_t>(value >> 8));
}

void ReadBlock(uint16_t segment, uint16_t offset, std::span<uint8_t> to) {
  for (size_t i = 0; i < to.size(); ++i) to[i] = ReadByte(Linear(segment, static_cast<uint16_t>(offset + i)));
}
void WriteBlock(uint16_t segment, uint16_t offset, std::span<const uint8_t> from) {
  for (size_t i = 0; i < from.size(); ++i)
    WriteByte(Linear(segment, static_cast<uint16_t>(offset + i)), from[i]);
}

uint32_t GetVector(uint8_t vector) {
  return uint32_t{ReadWord(vector * 4u + 2)} << 16 | ReadWord(vector * 4u);
}
void SetVector(uint8_t vector, uint32_t address) {
  WriteWord(vector * 4u, static_cast<uint16_t>(address));
  WriteWord(vector * 4u + 2, static_cast<uint16_t>(address >> 16));
}
uint32_t StubAddress(uint8_t vector) { return uint32_t{kRomSegment} << 16 | uint32_t{vector} * 4; }

void SetService(uint8_t vector, Service service) { cpu.services[vector] = service; }

void RetryService() { cpu.child.retry = true; }

void EndChild(uint8_t exit_code, uint8_t how) {
  cpu.child.ended = true;
  cpu.child.ending = {exit_code, how};
  x86emu_stop(cpu.emu);
}

void Unprovided(std::string_view call) {
  const std::string line = "Unsupported call: " + std::string(call);
  for (char c : line + "\r\n") Teletype(static_cast<uint8_t>(c));
  devices::ConsoleError("zulander: zul-temp.exe: " + line + "\n");
  EndChild(0xFF, 0);
}

void Reset() {
  if (cpu.emu == nullptr) Create();
  x86emu_reset(cpu.emu);
  cpu.child = Child{};
  cpu.charged = cpu.emu->x86.R_TSC;
  cpu.services = {};
  std::memset(cpu.memory.get(), 0, size_t{kPages} * kPageBytes);
  for (uint32_t p = 0; p < kPages; ++p) cpu.pages[p] = cpu.memory.get() + size_t{p} * kPageBytes;
  for (uint32_t p = kPages; p < kPageSlots; ++p) cpu.pages[p] = cpu.pages[p % 0x100];
  // A000h-AFFFh and B800h-BFFFh are the adapter's own memory.
  for (uint32_t p = 0; p < 16; ++p) cpu.pages[0xA0 + p] = GraphicsMemory() + p * kPageBytes;
  for (uint32_t p = 0; p < 8; ++p) cpu.pages[0xB8 + p] = TextMemory() + p * kPageBytes;
  for (unsigned v = 0; v < 256; ++v) {
    const uint32_t stub = Linear(kRomSegment, static_cast<uint16_t>(v * 4));
    WriteByte(stub, 0xCD);  // int FEh
    WriteByte(stub + 1, kStubTrap);
    WriteByte(stub + 2, 0xCF);  // iret
    SetVector(static_cast<uint8_t>(v), StubAddress(static_cast<uint8_t>(v)));
  }
  WriteByte(Linear(kRomSegment, kReturnHalt), 0xF4);
  for (size_t i = 0; i < kAdapterFont.size(); ++i) {
    WriteByte(Linear(kRomSegment, static_cast<uint16_t>(kFontOffset + i)), kAdapterFont[i]);
  }
  WriteWord(0x410, 0x0020);  // equipment: 80x25 colour
  WriteWord(0x413, 640);     // conventional memory in KB
  SetService(0x08, NativeTimer);
  SetService(0x09, NativeKeyboard);
  InstallBiosServices();
  Set(Reg::FLAGS, kInterruptFlag);
}

namespace {

bool Stopped() {
  const x86emu_t& emu = Emu();
  return cpu.child.ended || cpu.child.failure || cpu.child.retry || cpu.child.divide_fault ||
         (emu.x86.mode & _MODE_HALTED);
}

// A batch ends where the next interrupt falls due, so that it is taken at
// its own instruction while the child's interrupt flag is set. With the flag
// clear a full batch runs, and the interrupt waits for the flag (below).
int64_t BatchInstructions() {
  if (!(Get(Reg::FLAGS) & kInterruptFlag)) return kBatchInstructions;
  const int64_t due_ns = PendingInterruptNs() - NowNs();
  if (due_ns >= kBatchInstructions * kInstructionNs) return kBatchInstructions;
  return std::max<int64_t>(1, (due_ns + kInstructionNs - 1) / kInstructionNs);
}

void RunUpTo(uint64_t instructions) {
  x86emu_t& emu = Emu();
  emu.max_instr = emu.x86.R_TSC + instructions;
  x86emu_run(&emu, X86EMU_RUN_MAX_INSTR);
}

}  // namespace

Ending Run() {
  x86emu_t& emu = Emu();
  ChildVectors vectors;
  devices::TakeHostBreak();  // a Ctrl+Break before the child started was the magazine's
  while (!cpu.child.ended) {
    WriteBiosData();
    const uint64_t start = emu.x86.R_TSC;
    const int64_t batch = BatchInstructions();
    RunUpTo(static_cast<uint64_t>(batch));
    // An interrupt waiting for IF must not be kept out by where batches end.
    const auto uncharged = static_cast<int64_t>(emu.x86.R_TSC - cpu.charged);
    if (!(Get(Reg::FLAGS) & kInterruptFlag) && !Stopped() &&
        PendingInterruptNs() <= NowNs() + uncharged * kInstructionNs) {
      for (int i = 0; i < kIfWaitSteps && !(Get(Reg::FLAGS) & kInterruptFlag) && !Stopped(); ++i) RunUpTo(1);
    }
    RethrowFailure();
    if (cpu.child.ended) break;
    TakeDivideFault();
    int64_t idle = 0;
    if (emu.x86.mode & _MODE_HALTED) {  // hlt: the rest of the batch waits for an interrupt
      emu.x86.mode &= ~u32{_MODE_HALTED};
      idle = static_cast<int64_t>(start + static_cast<uint64_t>(batch)) - static_cast<int64_t>(emu.x86.R_TSC);
    }
    if (std::exchange(cpu.child.retry, false)) {
      idle = std::max(idle, kBatchInstructions / 4 - static_cast<int64_t>(emu.x86.R_TSC - start));
    }
    // While the BIOS holds the machine its handlers run whatever the child's flag.
    if (!(Get(Reg::FLAGS) & kInterruptFlag) && !BiosPaused()) DisableInterrupts();
    const uint64_t now = emu.x86.R_TSC;
    Spend((static_cast<int64_t>(now - cpu.charged) + std::max<int64_t>(idle, 0)) * kInstructionNs);
    cpu.charged = now;
    EnableInterrupts();
    // Both: the BIOS's flag, and the keys as they reached the machine, which
    // a child's own keyboard handler or a cli cannot keep away.
    const bool bios_break = devices::CtrlBreakPending();
    if (devices::TakeHostBreak() || bios_break) {
      for (char c : std::string_view("^C\r\n")) Teletype(static_cast<uint8_t>(c));
      EndChild(0, 1);
    }
  }
  return cpu.child.ending;
}

uint64_t InstructionCount() { return cpu.emu ? cpu.emu->x86.R_TSC : 0; }

}  // namespace pc::cpu
