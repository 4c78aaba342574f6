// Random registers and memory into the child's int 10h, 16h, 21h and 33h:
// whatever they hold, a service stays inside the address space and its own
// buffers (ASan), computes nothing out of range (UBSan), and the call ends
// within its machine time (a waiting call is stopped as the host would).
//
// Input: the interrupt (1 byte), AX BX CX DX SI DI BP DS ES SS SP (11 words,
// little-endian), then bytes placed wherever the registers point.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/backend.h"
#include "pc/child/cpu.h"
#include "pc/child/dos_services.h"
#include "pc/clock.h"
#include "pc/video.h"

// The adapter's font is generated at build time; any table will do here.
const std::array<uint8_t, 256 * 16> pc::kAdapterFont{};

namespace {

using pc::cpu::Reg;

constexpr int64_t kCallBudgetNs = 5'000'000;
constexpr uint16_t kCodeSegment = 0x0060;  // just above the BIOS data area

// Virtual time, stopped once the call has had its budget.
class FuzzBackend : public pc::Backend {
 public:
  bool HasDisplay() const override { return true; }
  int64_t Advance(int64_t t_ns) override {
    if (t_ns >= kCallBudgetNs) pc::RequestStop(0);
    return t_ns;
  }
  int64_t NextWakeNs() const override { return kCallBudgetNs; }
};

uint16_t Word(const uint8_t* data) { return static_cast<uint16_t>(data[0] | data[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint8_t kVectors[] = {0x10, 0x16, 0x21, 0x33};
  constexpr Reg kRegs[] = {Reg::AX, Reg::BX, Reg::CX, Reg::DX, Reg::SI, Reg::DI,
                           Reg::BP, Reg::DS, Reg::ES, Reg::SS, Reg::SP};
  constexpr size_t kHeader = 1 + 2 * std::size(kRegs);
  if (size < kHeader) return 0;
  static FuzzBackend backend;
  pc::Config config;  // no disk, no console: names are not found, text goes nowhere
  pc::Boot(config, backend);
  pc::cpu::Reset();
  pc::child::InstallDosServices();
  pc::child::EndProcess();
  pc::child::StartProcess(0x1000);
  for (size_t i = 0; i < std::size(kRegs); ++i) pc::cpu::Set(kRegs[i], Word(data + 1 + 2 * i));
  const std::span<const uint8_t> bytes(data + kHeader, size - kHeader);
  const auto place = [&](Reg segment, Reg offset) {
    pc::cpu::WriteBlock(pc::cpu::Get(segment), pc::cpu::Get(offset), bytes);
  };
  place(Reg::DS, Reg::DX);
  place(Reg::DS, Reg::SI);
  place(Reg::ES, Reg::BP);
  place(Reg::ES, Reg::DI);
  // int N, then exit.
  const uint8_t code[] = {0xCD, kVectors[data[0] % std::size(kVectors)], 0xB8, 0x00, 0x4C, 0xCD, 0x21};
  pc::cpu::WriteBlock(kCodeSegment, 0, code);
  pc::cpu::Set(Reg::CS, kCodeSegment);
  pc::cpu::Set(Reg::IP, 0);
  try {
    pc::cpu::Run();
  } catch (...) {  // the stop at the end of the budget
  }
  pc::child::EndProcess();
  return 0;
}
