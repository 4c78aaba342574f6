// Whole runs of zulander-sim with sound: the start-up tune in a WAV file, and
// any RAD version 1 file through the engine alone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "music/tune_table.h"
#include "pc/opl2.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class SimAudio : public test::ScratchDirTest {
 protected:
  int Sim(const std::string& args) const {
    const std::string command = std::string(ZUL_BUILD_DIR) + "/bin/zulander-sim " + args + " >" +
                                (dir_ / "sim.out").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Samples of a mono 16-bit WAV file as WavWriter writes it.
  static std::vector<int16_t> Samples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    for (size_t i = 0; i < s.size(); ++i) {
      s[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                  static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
    }
    return s;
  }

  static double Rms(const std::vector<int16_t>& s, double from_s, double to_s) {
    const auto a = static_cast<size_t>(from_s * pc::kOplRateHz);
    const auto b = std::min(s.size(), static_cast<size_t>(to_s * pc::kOplRateHz));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
  }

  // A built-in tune's body behind the published header.
  fs::path WriteRad(int tune) const {
    const auto body = music::TuneBody(tune);
    const fs::path rad = dir_ / ("tune" + std::to_string(tune) + ".rad");
    std::ofstream out(rad, std::ios::binary);
    out << "RAD by REALiTY!!" << '\x10';
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    return rad;
  }
};

TEST_F(SimAudio, RadFilePlaysThroughTheEngine) {
  const fs::path rad = WriteRad(4);
  const fs::path wav = dir_ / "tune4.wav", log = dir_ / "tune4.log";
  ASSERT_EQ(
      Sim("--rad " + rad.string() + " --seconds 3 --wav " + wav.string() + " --opl-log " + log.string()), 0);
  const std::vector<int16_t> s = Samples(wav);
  EXPECT_GE(s.size(), 3u * pc::kOplRateHz - pc::kOplRateHz / 10);
  EXPECT_GT(Rms(s, 0.2, 1.0), 1000.0);  // audible within the first second
  std::ifstream in(log);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) ++lines;
  EXPECT_GT(lines, 1000);

  std::ofstream(dir_ / "bad.rad") << "RAD by REALiTY!!\x01";
  EXPECT_EQ(Sim("--rad " + (dir_ / "bad.rad").string()), 2);
}

TEST_F(SimAudio, LoudestTuneHasTheChipsHeadroomAndNoSteadyLevel) {
  // Tune 4, the loudest, whose peaks pass half of full scale.
  const fs::path wav = dir_ / "tune4.wav";
  ASSERT_EQ(Sim("--rad " + WriteRad(4).string() + " --seconds 40 --wav " + wav.string()), 0);
  const std::vector<int16_t> s = Samples(wav);
  ASSERT_GE(s.size(), 39u * pc::kOplRateHz);
  const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
  EXPECT_GT(std::max(-*lo, static_cast<int>(*hi)), 16384);
  // Nothing is held at a limit: a peak is a single sample, never a run.
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == s[i - 1] && (s[i] == *lo || s[i] == *hi)) ADD_FAILURE() << "a run at " << s[i] << " at " << i;
  }
  double sum = 0;
  for (const int16_t v : s) sum += v;
  EXPECT_NEAR(sum / static_cast<double>(s.size()) / 32768, 0.0, 0.001);
}

TEST_F(SimAudio, StartUpTuneIsAudibleWithinTheFirstSecond) {
  const fs::path wav = dir_ / "run.wav";
  EXPECT_EQ(Sim("--exe " + std::string(ZUL_BUILD_DIR) + "/data/content/region.bin --wav " + wav.string() +
                " --max-time 2"),
            124);
  const std::vector<int16_t> s = Samples(wav);
  EXPECT_GE(s.size(), 2u * pc::kOplRateHz - pc::kOplRateHz / 10);
  // Start-up (the fade and the chip test) takes 0.7 s; tune 4 follows at once.
  EXPECT_GT(Rms(s, 0.75, 1.0), 1000.0);
}

TEST_F(SimAudio, WithoutAChipTheMenusWorkInSilence) {
  const fs::path wav = dir_ / "quiet.wav", log = dir_ / "quiet.log";
  EXPECT_EQ(Sim("--no-opl --exe " + std::string(ZUL_BUILD_DIR) + "/data/content/region.bin" + " --script " +
                ZUL_SOURCE_DIR + "/tests/replay/menus/menus.zsim --max-time 60 --wav " + wav.string() +
                " --opl-log " + log.string() + " --out " + dir_.string()),
            0);
  const std::vector<int16_t> s = Samples(wav);
  EXPECT_GT(s.size(), 10u * pc::kOplRateHz);
  EXPECT_EQ(Rms(s, 0, static_cast<double>(s.size()) / pc::kOplRateHz), 0.0);
  EXPECT_EQ(fs::file_size(log), 0u);  // no chip, no register writes
}

}  // namespace
