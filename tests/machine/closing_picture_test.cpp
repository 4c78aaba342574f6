// The closing picture: read from the end of the program's file as stored,
// faded in, held until a key or a mouse button, faded out, and the end.
#include "machine/closing_picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/content_store.h"
#include "host/capture.h"
#include "machine/system.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "pc/video.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "support/sim_pc.h"
#include "support/tick_hook.h"

namespace {

namespace fs = std::filesystem;
using test::kMs;
using test::kSecond;

constexpr char kClosingLines[] =
    "Thank you for your interest in Zulander.\nSend comments to editors@zulander.example.\n";

// What the machine showed at `look_at_ns`, during the wait.
struct Seen {
  uint8_t mode = 0;
  std::vector<uint8_t> graphics;
  std::array<uint8_t, 768> dac{};
};

class ClosingPicture : public ::testing::Test {
 protected:
  ClosingPicture() {
    file_ = fs::temp_directory_path() / ("zul-closing-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (int i = 0; i < 64000; ++i) picture_.push_back(static_cast<uint8_t>(i * 7 + i / 320));
    for (int i = 0; i < 768; ++i) palette_[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 5) % 64);
  }
  ~ClosingPicture() override { fs::remove(file_); }

  // The program file: `before` bytes of other content, then the picture and
  // its palette, cut to `size` bytes when given.
  void WriteFile(size_t before, size_t size = SIZE_MAX) {
    std::string bytes(before, '\x5A');
    bytes.append(picture_.begin(), picture_.end());
    bytes.append(palette_.begin(), palette_.end());
    std::ofstream(file_, std::ios::binary) << bytes.substr(0, size);
  }

  // Start-up, the program's file open, the closing picture; returns the
  // exit code.
  int Run(const std::string& script, std::function<void()> extra = nullptr) {
    pc::Config config;
    config.program_path = file_.string();
    machine_.emplace(config);
    machine_->Script(script);
    on_extra_ = std::move(extra);
    self_ = this;
    return pc::RunProgram([] {
      machine::SystemStartup();
      test::HookTicks([] { self_->OnTick(); });
      // The file as the content store keeps it open; its region is not read.
      content::store.ContentFile = *pc::dos::Open(pc::dos::ProgramPath(), pc::dos::Access::Read);
      machine::ShowClosingPicture();
    });
  }

  void OnTick() {
    if (pc::NowNs() >= look_at_ns_ && seen_.graphics.empty()) {
      seen_.mode = pc::BiosVideoMode();
      seen_.graphics.assign(pc::GraphicsMemory(), pc::GraphicsMemory() + 64000);
      seen_.dac = pc::Video().dac;
    }
    if (screen::state.FadeLevel == 64 && full_at_ns_ < 0) full_at_ns_ = pc::NowNs();
    if (on_extra_) on_extra_();
  }

  static inline ClosingPicture* self_ = nullptr;
  fs::path file_;
  std::vector<uint8_t> picture_;
  std::array<uint8_t, 768> palette_{};
  std::optional<test::SimPc> machine_;
  std::function<void()> on_extra_;
  int64_t look_at_ns_ = 2500 * kMs;
  int64_t full_at_ns_ = -1;
  Seen seen_;
};

TEST_F(ClosingPicture, ShowsTheLastBytesAsStoredUntilAKey) {
  WriteFile(100000);
  EXPECT_EQ(Run("wait 3s\nkey Enter\n"), 0);
  // Start-up ends at 0.7 s; the fade in takes 31 ticks.
  EXPECT_NEAR(static_cast<double>(full_at_ns_), 0.70 * kSecond + 0.64 * kSecond, 0.06 * kSecond);
  EXPECT_EQ(seen_.mode, 0x13);
  EXPECT_TRUE(seen_.graphics == picture_);
  EXPECT_TRUE(seen_.dac == palette_);
  // Faded out after the key, then the end: text mode and the closing lines,
  // and the key is not left behind.
  EXPECT_NEAR(static_cast<double>(pc::NowNs()), 3.0 * kSecond + 0.64 * kSecond, 0.08 * kSecond);
  EXPECT_TRUE(host::VisibleText().starts_with(kClosingLines)) << host::VisibleText();
  EXPECT_FALSE(pc::BiosKeyAvailable());
}

TEST_F(ClosingPicture, AMouseButtonEndsTheWait) {
  WriteFile(0);
  EXPECT_EQ(Run("",
                [] {
                  if (pc::NowNs() >= 4 * kSecond) screen::mouse.RightButtonDown = 1;
                }),
            0);
  EXPECT_TRUE(seen_.graphics == picture_);
  EXPECT_NEAR(static_cast<double>(pc::NowNs()), 4.0 * kSecond + 0.64 * kSecond, 0.08 * kSecond);
}

TEST_F(ClosingPicture, AFileCutShortEndsWithoutShowingIt) {
  WriteFile(0, 64000);
  EXPECT_EQ(Run("wait 5s\nkey Enter\n"), 0);
  // No fade in and no wait for the key: the end comes at once.
  EXPECT_LT(pc::NowNs(), 800 * kMs);
  EXPECT_LT(full_at_ns_, 0);
  EXPECT_TRUE(host::VisibleText().starts_with(kClosingLines)) << host::VisibleText();
}

}  // namespace
