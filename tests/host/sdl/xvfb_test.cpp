// The real `zulander` on a private X server: its window shows the program's
// screen, and a stop request ends it through its exit steps.
#include "support/xvfb.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/capture.h"
#include "support/child_process.h"
#include "support/x_window_place.h"
#include "support/x_window_shot.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Image ReadPng(const fs::path& path) {
  Image out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The X server's one screen, wide enough for a 1440x800 window; no window
// manager runs on it.
constexpr char kScreen[] = "1600x1024x24";
constexpr int kScreenW = 1600, kScreenH = 1024;

class XvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::Child::InPath("Xvfb") == "Xvfb") GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<test::Xvfb>(kScreen);
    display_ = server_->display();
    ASSERT_FALSE(display_.empty()) << server_->problem();
    dir_ = fs::temp_directory_path() / ("zul_xvfb_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  void TearDown() override {
    if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_);
  }

  // zulander on this test's display, with captures at the given machine
  // times (seconds).
  std::unique_ptr<test::Child> StartZulander(const std::string& shot_times) {
    return StartZulanderWith(shot_times, {}, "none");
  }

  // The same with arguments, an audio driver and more environment variables;
  // its window state and the child's drive are kept in the test's folder, its
  // standard error in stderr.txt there.
  std::unique_ptr<test::Child> StartZulanderWith(const std::string& shot_times, std::vector<std::string> args,
                                                 const std::string& audio_driver,
                                                 const std::vector<std::string>& extra_env = {}) {
    test::Child::Options options;
    options.cwd = dir_;
    options.env = {"DISPLAY=" + display_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                   "ZUL_SHOT_DIR=" + dir_.string(), "ZUL_SHOT_TIMES=" + shot_times,
                   "SDL_AUDIODRIVER=" + audio_driver, "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                   "XDG_DATA_HOME=" + (dir_ / "data").string(),
                   // The GL and D-Bus libraries that SDL loads and unloads keep
                   // blocks the leak check cannot trace; the program's own
                   // code is leak-checked in every other test.
                   "ASAN_OPTIONS=detect_leaks=0"};
    options.env.insert(options.env.end(), extra_env.begin(), extra_env.end());
    const int err = open((dir_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    options.std_fds[2] = err;
    args.insert(args.begin(), ZULANDER_PATH);
    auto child = std::make_unique<test::Child>(args, options);
    if (err >= 0) close(err);
    return child;
  }

  // xdotool with `args` on this test's display; true when it succeeded.
  bool Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    test::Child::Options options;
    options.env = {"DISPLAY=" + display_};
    options.std_fds[2] = 2;
    return test::Child(args, options).Wait(30s) == 0;
  }

  // The still top menu, after the title picture, seen three ways: captures
  // at 14 s and 16 s of machine time, and between them the window's pixels
  // as the X server holds them (kept as x-window.png). The two captures must
  // agree.
  struct StillShot {
    Image x_window;  // from the X server
    Image window;    // the program's capture of its window
    Image frame;     // the adapter's frame
  };
  void ShootTopMenu(std::vector<std::string> args, StillShot& shot) {
    for (const char* name : {"at-14000.txt", "at-16000.txt"}) fs::remove(dir_ / name);
    const auto zulander = StartZulanderWith("14,16", std::move(args), "none");
    const bool first = zulander->WaitForFile(dir_ / "at-14000.txt", 120s);
    if (first) {
      // The capture is written just before its frame is presented.
      std::this_thread::sleep_for(300ms);
      test::XWindowShot x = test::ShootXWindow(display_, "Zulander magazine");
      shot.x_window = {x.width, x.height, std::move(x.rgb)};
      host::WritePng((dir_ / "x-window.png").string(), {x.width, x.height, shot.x_window.rgb});
    }
    const bool between = !fs::exists(dir_ / "at-16000.txt");
    const bool second = first && zulander->WaitForFile(dir_ / "at-16000.txt", 120s);
    kill(zulander->pid(), SIGTERM);
    EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
    ASSERT_TRUE(second) << "no captures at 14 s and 16 s";
    ASSERT_TRUE(between) << "the X server's picture was taken after the second capture";
    ASSERT_GT(shot.x_window.width, 0) << "no window on the X server";
    shot.window = ReadPng(dir_ / "at-14000.png");
    shot.frame = ReadPng(dir_ / "at-14000-frame.png");
    ASSERT_EQ(ReadText(dir_ / "at-14000.txt"), ReadText(dir_ / "at-16000.txt"));
    ASSERT_TRUE(shot.frame.rgb == ReadPng(dir_ / "at-16000-frame.png").rgb)
        << "the screen did not stand still";
  }

  std::unique_ptr<test::Xvfb> server_;
  std::string display_;
  fs::path dir_;
};

// Where the picture stands in a window of `w` x `h` pixels: the whole window
// when that is a whole multiple of the 720x400 text frame (every dot then a
// square block), else the largest centred 4:3 rectangle. A 320x200 picture
// stands where the text does.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
Rect PictureRect(int w, int h) {
  if (w % 720 == 0 && h % 400 == 0 && w / 720 == h / 400) return {0, 0, w, h};
  Rect r{0, 0, w, w * 3 / 4};
  if (r.h > h) {
    r.h = h;
    r.w = h * 4 / 3;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// The window holds the frame scaled into its picture rectangle, black around
// it. Compared where the frame is flat, away from dot edges that the scaling
// blends.
void ExpectWindowShowsFrame(const Image& window, const Image& frame) {
  ASSERT_GT(window.width, 0);
  ASSERT_GT(frame.width, 0);
  const Rect picture = PictureRect(window.width, window.height);
  int compared = 0, wrong = 0;
  for (int y = picture.y; y < picture.y + picture.h; y += 3) {
    for (int x = picture.x; x < picture.x + picture.w; x += 3) {
      const int fx = static_cast<int>((x - picture.x + 0.5) * frame.width / picture.w);
      const int fy = static_cast<int>((y - picture.y + 0.5) * frame.height / picture.h);
      if (fx < 1 || fy < 1 || fx >= frame.width - 1 || fy >= frame.height - 1) continue;
      const uint8_t* c = frame.At(fx, fy);
      bool flat = true;
      for (int dy = -1; dy <= 1 && flat; ++dy)
        for (int dx = -1; dx <= 1 && flat; ++dx) flat = std::equal(c, c + 3, frame.At(fx + dx, fy + dy));
      if (!flat) continue;
      ++compared;
      const uint8_t* w = window.At(x, y);
      for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(w[i]) - static_cast<int>(c[i])) > 3) {
          ++wrong;
          break;
        }
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_EQ(wrong, 0) << "of " << compared << " window pixels compared with the frame";
  const auto black = [&](int x, int y) {
    const uint8_t* bar = window.At(x, y);
    return bar[0] + bar[1] + bar[2] == 0;
  };
  EXPECT_TRUE(picture.x == 0 || black(picture.x / 2, window.height / 2)) << "the bar left of the picture";
  EXPECT_TRUE(picture.y == 0 || black(window.width / 2, picture.y / 2)) << "the bar above the picture";
}

// Pixel for pixel the same; else how many differ and where the first few are.
void ExpectSamePixels(const Image& actual, const Image& expected) {
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  int differ = 0;
  std::ostringstream first;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x) {
      const uint8_t* a = actual.At(x, y);
      const uint8_t* e = expected.At(x, y);
      if (std::equal(a, a + 3, e)) continue;
      if (++differ <= 5)
        first << " (" << x << "," << y << ") is " << static_cast<int>(a[0]) << "," << static_cast<int>(a[1])
              << "," << static_cast<int>(a[2]) << " not " << static_cast<int>(e[0]) << ","
              << static_cast<int>(e[1]) << "," << static_cast<int>(e[2]) << ";";
    }
  EXPECT_EQ(differ, 0) << "pixels differ, first:" << first.str();
}

// How much of window pixel `j` dot `i` covers when `out` pixels show `in`
// dots, in units of 1/`in` of the pixel: `in` is all of it.
int Cover(int i, int j, int in, int out) {
  return std::max(0, std::min((j + 1) * in, (i + 1) * out) - std::max(j * in, i * out));
}

using Colour = std::array<double, 3>;

Colour ColourAt(const Image& image, int x, int y) {
  const uint8_t* p = image.At(x, y);
  return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

double Distance(const Colour& a, const Colour& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

std::string Describe(const Colour& c) {
  std::ostringstream s;
  s << std::lround(c[0]) << "," << std::lround(c[1]) << "," << std::lround(c[2]);
  return s.str();
}

// Dot column `i` of `frame` as window row `r` of `rows` sees it: its dots
// mixed by how much of the row each covers.
Colour ColumnSeenByRow(const Image& frame, int i, int r, int rows) {
  Colour c{};
  for (int k = r * frame.height / rows; k < frame.height && k * rows < (r + 1) * frame.height; ++k) {
    const double weight = static_cast<double>(Cover(k, r, frame.height, rows)) / frame.height;
    for (int ch = 0; ch < 3; ++ch) c[ch] += weight * frame.At(i, k)[ch];
  }
  return c;
}

struct ColumnCheck {
  int columns_checked = 0;  // dot columns that differ from a neighbour somewhere
  int faults = 0;
  std::string first;  // the first few faults, with window coordinates
};

// A picture scaled up across keeps every dot column of `frame` distinct:
// each dot column has a window column in `picture` that it covers more than
// half of (so adjacent dot columns have different window columns, in order),
// and that column's colours are nearer the dot's than a neighbour dot's
// wherever the two differ. A window pixel that lies inside one dot has that
// dot's colour, to rounding. Rows where three neighbouring dots all differ are left out:
// an exact mix of two of them may lie nearer the third.
ColumnCheck CheckColumns(const Image& window, const Rect& picture, const Image& frame) {
  ColumnCheck check;
  const auto fault = [&](int x, int y, const std::string& what) {
    if (++check.faults <= 5)
      check.first += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + what + ";";
  };
  for (int i = 0; i < frame.width; ++i) {
    int j = -1, cover = 0;
    for (int c = i * picture.w / frame.width; c * frame.width < (i + 1) * picture.w; ++c)
      if (Cover(i, c, frame.width, picture.w) > cover) {
        j = c;
        cover = Cover(i, c, frame.width, picture.w);
      }
    if (2 * cover <= frame.width) {
      fault(picture.x + j, picture.y, "no window column is mostly dot column " + std::to_string(i));
      continue;
    }
    bool differs = false;
    for (int r = 0; r < picture.h; ++r) {
      const int x = picture.x + j, y = picture.y + r;
      const Colour seen = ColourAt(window, x, y);
      const Colour own = ColumnSeenByRow(frame, i, r, picture.h);
      const std::string dot = " for dot column " + std::to_string(i) + " (" + Describe(own) + ")";
      const bool inside_row = Cover(r * frame.height / picture.h, r, frame.height, picture.h) == frame.height;
      if (cover == frame.width && inside_row && Distance(seen, own) > 3)
        fault(x, y, "is " + Describe(seen) + ", not exactly the colour of its dot" + dot);
      std::vector<Colour> neighbours;
      if (i > 0) neighbours.push_back(ColumnSeenByRow(frame, i - 1, r, picture.h));
      if (i + 1 < frame.width) neighbours.push_back(ColumnSeenByRow(frame, i + 1, r, picture.h));
      if (neighbours.size() == 2 && neighbours[0] != own && neighbours[1] != own &&
          neighbours[0] != neighbours[1])
        continue;
      for (const Colour& n : neighbours) {
        if (n == own) continue;
        differs = true;
        if (Distance(seen, own) >= Distance(seen, n))
          fault(x, y, "is " + Describe(seen) + ", nearer a neighbour's " + Describe(n) + dot);
      }
    }
    check.columns_checked += differs;
  }
  return check;
}

// A picture `w` x `h` from `frame`: window column x mixes the dot columns
// that `columns(x)` lists with their weights; rows are always area-weighted.
using ColumnMix = std::vector<std::pair<int, double>>;
Image ScaleBy(const Image& frame, int w, int h, const std::function<ColumnMix(int)>& columns) {
  Image out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  for (int x = 0; x < w; ++x) {
    const ColumnMix mix = columns(x);
    for (int y = 0; y < h; ++y) {
      Colour c{};
      for (const auto& [i, weight] : mix) {
        const Colour dot = ColumnSeenByRow(frame, std::clamp(i, 0, frame.width - 1), y, h);
        for (int ch = 0; ch < 3; ++ch) c[ch] += weight * dot[ch];
      }
      for (int ch = 0; ch < 3; ++ch)
        out.rgb[(static_cast<size_t>(y) * w + x) * 3 + ch] = static_cast<uint8_t>(std::lround(c[ch]));
    }
  }
  return out;
}

// The check passes the area-weighted scale and a sharp nearest-neighbour one,
// and catches blurred scales and lost columns. The frame is 36x20 dots of
// three colours shown at 48x36: the proportions of 720x400 at 960x720.
TEST(ColumnCheckTest, PassesSharpScalesAndCatchesBlurredOrLostColumns) {
  constexpr int kDotsW = 36, kDotsH = 20, kW = 48, kH = 36;
  Image frame{kDotsW, kDotsH, std::vector<uint8_t>(kDotsW * kDotsH * 3)};
  const uint8_t palette[3][3] = {{0, 0, 0}, {170, 170, 170}, {0, 0, 170}};
  std::mt19937 random(7);
  for (int p = 0; p < kDotsW * kDotsH; ++p) std::copy_n(palette[random() % 3], 3, &frame.rgb[p * 3]);
  const auto area = [&](int x) {
    ColumnMix mix;
    for (int i = x * kDotsW / kW; i * kW < (x + 1) * kDotsW; ++i)
      mix.emplace_back(i, static_cast<double>(Cover(i, x, kDotsW, kW)) / kDotsW);
    return mix;
  };
  const struct {
    const char* scale;
    std::function<ColumnMix(int)> columns;
    bool passes;
  } cases[] = {
      {"area-weighted", area, true},
      {"nearest",
       [](int x) {
         return ColumnMix{{(2 * x + 1) * kDotsW / (2 * kW), 1.0}};
       },
       true},
      {"nearest, one dot on",
       [](int x) {
         return ColumnMix{{(x + 1) * kDotsW / kW, 1.0}};
       },
       false},
      {"area-weighted, dot column 7 dropped",
       [&](int x) {
         ColumnMix mix = area(x);
         for (auto& [i, weight] : mix) i += i >= 7;
         return mix;
       },
       false},
      {"area-weighted after a 1-2-1 blur",
       [&](int x) {
         ColumnMix mix;
         for (const auto& [i, weight] : area(x))
           for (int d = -1; d <= 1; ++d) mix.emplace_back(i + d, weight * (d == 0 ? 0.5 : 0.25));
         return mix;
       },
       false},
      {"linear",
       [](int x) {
         const double at = std::max(0.0, (x + 0.5) * kDotsW / kW - 0.5);
         const int i = static_cast<int>(at);
         return ColumnMix{{i, 1 - (at - i)}, {i + 1, at - i}};
       },
       false},
  };
  for (const auto& c : cases) {
    const ColumnCheck check = CheckColumns(ScaleBy(frame, kW, kH, c.columns), {0, 0, kW, kH}, frame);
    EXPECT_EQ(check.columns_checked, kDotsW) << c.scale;
    EXPECT_EQ(check.faults == 0, c.passes) << c.scale << ":" << check.first;
  }
}

TEST_F(XvfbTest, WindowShowsTheScreenAndStopEndsThroughTheExitSteps) {
  // The capture at 0.2 s of machine time says the program runs; then a stop.
  const auto zulander = StartZulander("0.2");
  const bool shot = zulander->WaitForFile(dir_ / "at-200.txt", 120s);
  kill(zulander->pid(), SIGTERM);
  const int status = zulander->Wait(60s);
  ASSERT_TRUE(shot) << "no capture at 0.2 s";
  EXPECT_EQ(status, 128 + SIGTERM);

  const Image window = ReadPng(dir_ / "at-200.png");
  EXPECT_EQ(window.width * 3, window.height * 4);  // the window opens at 4:3
  ExpectWindowShowsFrame(window, ReadPng(dir_ / "at-200-frame.png"));

  // The exit steps leave the closing lines on the text screen.
  ASSERT_TRUE(fs::exists(dir_ / "final.txt"));
  EXPECT_EQ(ReadText(dir_ / "final.txt").rfind("Thank you for your interest in Zulander.\n", 0), 0u);
  const Image final_frame = ReadPng(dir_ / "final-frame.png");
  ASSERT_EQ(final_frame.width, 720);
  ASSERT_EQ(final_frame.height, 400);
  int lit_top = 0, lit_below = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 720; ++x) {
      const uint8_t* c = final_frame.At(x, y);
      const bool lit = c[0] + c[1] + c[2] > 0;
      if (y < 32) lit_top += lit;
      if (y >= 48) lit_below += lit;  // row 2 holds the cursor
    }
  EXPECT_GT(lit_top, 500);
  EXPECT_EQ(lit_below, 0);
  ExpectWindowShowsFrame(ReadPng(dir_ / "final.png"), final_frame);
}

// `image` with every pixel a k x k block.
Image Enlarged(const Image& image, int k) {
  Image out{image.width * k, image.height * k, {}};
  out.rgb.reserve(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.rgb.insert(out.rgb.end(), image.At(x / k, y / k), image.At(x / k, y / k) + 3);
  return out;
}

// A window a whole multiple k of the text frame shows every dot as a k x k
// block of its colour, exactly, as the X server holds it: at 720x400 the
// frame itself. The program's capture of its window says the same.
TEST_F(XvfbTest, WholeMultipleWindowsShowEveryDotAsABlock) {
  for (const int k : {1, 2}) {
    SCOPED_TRACE(k);
    StillShot shot;
    ASSERT_NO_FATAL_FAILURE(
        ShootTopMenu({"--window", std::to_string(720 * k) + "x" + std::to_string(400 * k)}, shot));
    ASSERT_EQ(shot.frame.width, 720);
    ExpectSamePixels(shot.x_window, Enlarged(shot.frame, k));
    ExpectSamePixels(shot.window, shot.x_window);
    if (HasFailure()) break;  // its captures stay for a look
  }
}

// Scaled to 960x720 (4/3 across), text keeps every dot column of its glyphs
// distinct: no column blurred into its neighbours, dropped or doubled.
TEST_F(XvfbTest, ScaledTextKeepsEveryDotColumnDistinct) {
  StillShot shot;
  ASSERT_NO_FATAL_FAILURE(ShootTopMenu({"--window", "960x720"}, shot));
  ASSERT_EQ(shot.frame.width, 720);
  ExpectSamePixels(shot.window, shot.x_window);
  ExpectWindowShowsFrame(shot.x_window, shot.frame);
  ASSERT_EQ(shot.x_window.width, 960);
  ASSERT_EQ(shot.x_window.height, 720);
  const ColumnCheck check = CheckColumns(shot.x_window, PictureRect(960, 720), shot.frame);
  EXPECT_EQ(check.faults, 0) << "first:" << check.first;
  EXPECT_GT(check.columns_checked, 600) << "too little text on the screen to see its columns";
}

// Whether the process has an OpenGL library mapped.
bool LoadsOpenGl(pid_t pid) {
  const std::string maps = ReadText("/proc/" + std::to_string(pid) + "/maps");
  for (const char* gl : {"libGL", "libEGL", "libGLX", "libgallium", "libLLVM"})
    if (maps.find(gl) != std::string::npos) return true;
  return false;
}

// The title picture in the 320x200 mode fills the same rectangle as the text
// screen: scaled on the processor, with no OpenGL library loaded; with --gpu
// by OpenGL, as on a display with a graphics card; and in a window the size
// of the text frame, which it fills whole.
TEST_F(XvfbTest, TitlePictureFillsTheWindowAsTheTextScreenDoes) {
  const std::vector<std::string> runs[] = {{}, {"--gpu"}, {"--window", "720x400"}};
  for (const auto& args : runs) {
    SCOPED_TRACE(testing::PrintToString(args));
    const bool gpu = std::find(args.begin(), args.end(), "--gpu") != args.end();
    fs::remove(dir_ / "at-5000.txt");
    const auto zulander = StartZulanderWith("5", args, "none");
    const bool shot = zulander->WaitForFile(dir_ / "at-5000.txt", 120s);
    const bool gl = LoadsOpenGl(zulander->pid());
    kill(zulander->pid(), SIGTERM);
    EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
    ASSERT_TRUE(shot) << "no capture at 5 s";
    EXPECT_EQ(gl, gpu);
    const Image frame = ReadPng(dir_ / "at-5000-frame.png");
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);
    ExpectWindowShowsFrame(ReadPng(dir_ / "at-5000.png"), frame);
  }
}

// How far the picture moved up from `a` to `b`: the shift, 0..max_shift, at
// which the rows of `b` best match the rows of `a` further down; -1 if none
// matches well.
int UpwardShift(const Image& a, const Image& b, int max_shift) {
  const int top = 16, bottom = a.height - 16 - max_shift;
  int best = -1;
  double best_wrong = 0.01;  // at most 1 % of the compared pixels may differ
  for (int d = 0; d <= max_shift; ++d) {
    long wrong = 0, total = 0;
    for (int y = top; y < bottom; ++y, total += a.width)
      for (int x = 0; x < a.width; ++x) wrong += !std::equal(b.At(x, y), b.At(x, y) + 3, a.At(x, y + d));
    const double fraction = static_cast<double>(wrong) / static_cast<double>(total);
    if (fraction < best_wrong) {
      best_wrong = fraction;
      best = d;
    }
  }
  return best;
}

// Holding Down in an article scrolls it pixel line by pixel line: captures a
// few hundredths of a second apart show the picture moving up by a few lines
// at a time. (Each capture holds the machine for a moment, so the distances
// say little about the speed, which the sim tests check.)
TEST_F(XvfbTest, HoldingDownScrollsAnArticleSmoothly) {
  if (test::Child::InPath("xdotool") == "xdotool") GTEST_SKIP() << "no xdotool";
  std::string times = "2.5,6,8.5,11.5";
  std::vector<std::string> series;
  for (int ms = 11700; ms <= 12100; ms += 40) {
    times.append(",").append(std::to_string(ms / 1000.0));
    series.push_back(std::string("at-").append(std::to_string(ms)));
  }
  const auto zulander = StartZulander(times);
  const auto shot = [&](const std::string& name) { return zulander->WaitForFile(dir_ / name, 120s); };
  // Past the title picture; into the third item of the top menu, then its
  // first item, an article.
  bool ok = shot("at-2500.txt") && Xdotool({"key", "space"}) && shot("at-6000.txt") &&
            Xdotool({"key", "3"}) && (std::this_thread::sleep_for(300ms), Xdotool({"key", "Return"})) &&
            shot("at-8500.txt") && Xdotool({"key", "Return"}) && shot("at-11500.txt") &&
            Xdotool({"keydown", "Down"});
  ok = ok && shot(series.back() + ".txt");
  Xdotool({"keyup", "Down"});
  kill(zulander->pid(), SIGTERM);
  EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
  ASSERT_TRUE(ok);
  const std::string article = ReadText(dir_ / "at-11500.txt");
  ASSERT_NE(article.find("Press F1 for options"), std::string::npos) << article;
  if (article.find("This page is being written.") != std::string::npos)
    GTEST_SKIP() << "the article is still a one-line placeholder: nothing to scroll";

  std::vector<int> shifts;
  Image previous = ReadPng(dir_ / (series.front() + "-frame.png"));
  ASSERT_EQ(previous.width, 720);
  for (size_t i = 1; i < series.size(); ++i) {
    const Image next = ReadPng(dir_ / (series[i] + "-frame.png"));
    ASSERT_EQ(next.width, 720) << series[i];
    shifts.push_back(UpwardShift(previous, next, 96));
    previous = next;
  }
  int steps = 0, off_row = 0;
  for (int d : shifts) {
    EXPECT_GE(d, 0) << testing::PrintToString(shifts);
    steps += d > 0;
    off_row += d % 16 != 0;  // not whole text rows: pixel lines
  }
  EXPECT_GE(steps, 3) << testing::PrintToString(shifts);
  EXPECT_GT(off_row, 0) << testing::PrintToString(shifts);
}

// Alt+Enter and F11 each go to full screen, the picture whole over the whole
// screen with no window manager to help, and back to the very same window.
// The shots wait for the still top menu, after the title picture.
TEST_F(XvfbTest, FullScreenKeysGoToFullScreenAndBackToTheSameWindow) {
  if (test::Child::InPath("xdotool") == "xdotool") GTEST_SKIP() << "no xdotool";
  for (const std::string key : {"alt+Return", "F11"}) {
    SCOPED_TRACE(key);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const auto zulander = StartZulanderWith("14,16,18", {}, "none");
    const auto shot = [&](const std::string& name) { return zulander->WaitForFile(dir_ / name, 120s); };
    const bool ok = shot("at-14000.txt") && Xdotool({"key", key}) && shot("at-16000.txt") &&
                    Xdotool({"key", key}) && shot("at-18000.txt");
    kill(zulander->pid(), SIGTERM);
    EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
    ASSERT_TRUE(ok);

    const Image before = ReadPng(dir_ / "at-14000.png");
    const Image full = ReadPng(dir_ / "at-16000.png");
    const Image after = ReadPng(dir_ / "at-18000.png");
    EXPECT_EQ(full.width, kScreenW);
    EXPECT_EQ(full.height, kScreenH);
    ExpectWindowShowsFrame(full, ReadPng(dir_ / "at-16000-frame.png"));
    ASSERT_EQ(ReadText(dir_ / "at-14000.txt"), ReadText(dir_ / "at-18000.txt"));
    EXPECT_LT(before.width, kScreenW);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_TRUE(after.rgb == before.rgb) << "the window's picture changed";
    EXPECT_EQ(ReadText(dir_ / "config/zulander/window"), "width " + std::to_string(before.width) +
                                                             "\nheight " + std::to_string(before.height) +
                                                             "\nfullscreen 0\n");
  }
}

// Without a sound card, ALSA's own complaints stay off the terminal: one line
// says that the music is off. Muted, nothing is said: no device is looked for.
TEST_F(XvfbTest, NoSoundCardIsOneLine) {
  if (std::system("grep -q '[0-9]' /proc/asound/cards 2>/dev/null") == 0)
    GTEST_SKIP() << "this machine has a sound card";
  for (const bool mute : {false, true}) {
    SCOPED_TRACE(mute ? "--mute" : "");
    fs::remove(dir_ / "at-500.txt");
    const auto zulander = StartZulanderWith(
        "0.5", mute ? std::vector<std::string>{"--mute"} : std::vector<std::string>{}, "alsa");
    const bool shot = zulander->WaitForFile(dir_ / "at-500.txt", 120s);
    kill(zulander->pid(), SIGTERM);
    EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
    ASSERT_TRUE(shot);
    EXPECT_EQ(ReadText(dir_ / "stderr.txt"),
              mute ? "" : "zulander: music is off: no audio device was found\n");
  }
}

// The size a run ends with is the size of the next; so is full screen.
TEST_F(XvfbTest, TheNextStartUsesTheRememberedWindow) {
  const auto run = [this](std::vector<std::string> args) {
    fs::remove(dir_ / "at-500.txt");
    const auto zulander = StartZulanderWith("0.5", std::move(args), "none");
    const bool shot = zulander->WaitForFile(dir_ / "at-500.txt", 120s);
    kill(zulander->pid(), SIGTERM);
    EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
    return shot ? ReadPng(dir_ / "at-500.png") : Image{};
  };
  EXPECT_EQ(run({"--window", "800x600"}).width, 800);
  const Image next = run({});
  EXPECT_EQ(next.width, 800);
  EXPECT_EQ(next.height, 600);
  ExpectWindowShowsFrame(next, ReadPng(dir_ / "at-500-frame.png"));
  EXPECT_EQ(run({"--fullscreen"}).width, kScreenW);
  EXPECT_EQ(run({}).width, kScreenW);
}

// The 16 text colours as the text palette shows them at full brightness.
std::vector<std::array<uint8_t, 3>> TextColours() {
  constexpr int kAttributeToDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  std::vector<std::array<uint8_t, 3>> colours;
  for (int n : kAttributeToDac) {
    const auto expand = [](int v) { return static_cast<uint8_t>(v << 2 | v >> 4); };
    colours.push_back({expand((n & 4 ? 42 : 0) + (n & 32 ? 21 : 0)),
                       expand((n & 2 ? 42 : 0) + (n & 16 ? 21 : 0)),
                       expand((n & 1 ? 42 : 0) + (n & 8 ? 21 : 0))});
  }
  return colours;
}

// Pixels of text cell (column, row), 1-based, that differ between two frames,
// and how many of them show in `a` the inverse of `b`'s colour (colour k as
// k XOR 7: the driver's pointer).
struct CellCompare {
  int differ = 0, inverted = 0;
};
CellCompare CompareCell(const Image& a, const Image& b, int column, int row) {
  const auto colours = TextColours();
  CellCompare result;
  for (int y = (row - 1) * 16; y < row * 16; ++y)
    for (int x = (column - 1) * 9; x < column * 9; ++x) {
      const uint8_t* pa = a.At(x, y);
      const uint8_t* pb = b.At(x, y);
      if (std::equal(pa, pa + 3, pb)) continue;
      ++result.differ;
      for (size_t k = 0; k < colours.size(); ++k)
        if (std::equal(pb, pb + 3, colours[k].begin()) && std::equal(pa, pa + 3, colours[k ^ 7].begin()))
          ++result.inverted;
    }
  return result;
}

// The mouse in the window: the pointer is the driver's text-mode pointer (its
// cell's colours inverted), a click on a menu item opens it, and the wheel
// scrolls an article by whole notches of motion.
TEST_F(XvfbTest, MouseOpensItemsScrollsWithTheWheelAndShowsTheCellPointer) {
  if (test::Child::InPath("xdotool") == "xdotool") GTEST_SKIP() << "no xdotool";
  const auto zulander = StartZulander("2.5,8.5,11,13.5,16,18.5");
  const auto shot = [&](const std::string& name) { return zulander->WaitForFile(dir_ / name, 120s); };
  // The window fills with the picture (4:3): a text cell is 1/80 across and
  // 1/25 down; the pointer goes to the cell's middle.
  int width = 0, height = 0;
  const auto to_cell = [&](int column, int row) {
    const int x = static_cast<int>((column - 0.5) * width / 80);
    const int y = static_cast<int>((row - 0.5) * height / 25);
    return Xdotool({"search", "--sync", "--onlyvisible", "--name", "Zulander", "mousemove", "--window", "%1",
                    std::to_string(x), std::to_string(y)});
  };
  bool ok = shot("at-2500.txt");
  if (ok) {
    const Image window = ReadPng(dir_ / "at-2500.png");
    width = window.width;
    height = window.height;
  }
  // Past the title picture; pointer on cell (12, 14), then on (12, 15); then
  // a click on item 3 of the top menu, a sub-menu, and on its item 1, an
  // article; then the wheel.
  ok = ok && width > 0 && Xdotool({"key", "space"}) && to_cell(12, 14) && shot("at-8500.txt") &&
       to_cell(12, 15) && shot("at-11000.txt") && to_cell(15, 15) && Xdotool({"click", "1"}) &&
       shot("at-13500.txt") && to_cell(15, 13) && Xdotool({"click", "1"}) && shot("at-16000.txt") &&
       Xdotool({"click", "5"}) && Xdotool({"click", "5"}) && shot("at-18500.txt");
  kill(zulander->pid(), SIGTERM);
  EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
  ASSERT_TRUE(ok);
  const Image on_first = ReadPng(dir_ / "at-8500-frame.png");
  const Image on_second = ReadPng(dir_ / "at-11000-frame.png");
  ASSERT_EQ(on_first.width, 720);
  ASSERT_EQ(on_second.width, 720);
  const CellCompare first = CompareCell(on_first, on_second, 12, 14);
  const CellCompare second = CompareCell(on_second, on_first, 12, 15);
  EXPECT_GT(first.differ, 100);
  EXPECT_EQ(first.inverted, first.differ);
  EXPECT_GT(second.differ, 100);
  EXPECT_EQ(second.inverted, second.differ);
  int elsewhere = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 720; ++x)
      elsewhere += (x / 9 != 11 || (y / 16 != 13 && y / 16 != 14)) &&
                   !std::equal(on_first.At(x, y), on_first.At(x, y) + 3, on_second.At(x, y));
  EXPECT_EQ(elsewhere, 0) << "pixels outside the two pointer cells changed";

  const std::string top = ReadText(dir_ / "at-11000.txt");
  const std::string sub = ReadText(dir_ / "at-13500.txt");
  const std::string article = ReadText(dir_ / "at-16000.txt");
  EXPECT_NE(sub, top) << "the click on item 3 opened nothing";
  EXPECT_NE(article.find("Press F1 for options"), std::string::npos) << article;
  // Two notches of 48 mickeys move the article up by pixel lines: 96 when
  // the viewer keeps up with the wheel, at least the 17 that the viewer's cap
  // on a large motion leaves.
  const int shift =
      UpwardShift(ReadPng(dir_ / "at-16000-frame.png"), ReadPng(dir_ / "at-18500-frame.png"), 120);
  EXPECT_GE(shift, 17);
  EXPECT_LE(shift, 96);
}

// The 16-bit samples that SDL's disk driver has written so far.
std::vector<int16_t> Samples(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<int16_t> samples;
  int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  return samples;
}

int Loudest(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int loudest = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i)
    loudest = std::max(loudest, std::abs(samples[i]));
  return loudest;
}

// Ctrl+Alt+M silences the music at once and brings it back; started with
// --mute, the sound device opens only then. Heard through SDL's disk driver,
// which plays into a file at the pace of a sound card.
TEST_F(XvfbTest, MuteKeyTurnsTheSoundOffAndOn) {
  if (test::Child::InPath("xdotool") == "xdotool") GTEST_SKIP() << "no xdotool";
  constexpr size_t kSecond = 49716;  // samples
  const fs::path audio = dir_ / "audio.raw";
  const auto size = [&] { return Samples(audio).size(); };
  const auto loud_after = [&](size_t from) { return Loudest(Samples(audio), from, SIZE_MAX) > 1000; };
  for (const bool start_muted : {false, true}) {
    SCOPED_TRACE(start_muted ? "--mute" : "");
    fs::remove(audio);
    fs::remove(dir_ / "at-3000.txt");
    const auto zulander =
        StartZulanderWith("3", start_muted ? std::vector<std::string>{"--mute"} : std::vector<std::string>{},
                          "disk", {"SDL_DISKAUDIOFILE=" + audio.string()});
    bool ok = zulander->WaitForFile(dir_ / "at-3000.txt", 120s);
    if (start_muted) {
      EXPECT_FALSE(fs::exists(audio)) << "--mute opened the sound device";
      ok = ok && Xdotool({"key", "ctrl+alt+m"}) && zulander->Until([&] { return loud_after(0); }, 20s);
      EXPECT_TRUE(ok) << "no sound after the mute key";
    } else {
      ok = ok && zulander->Until([&] { return loud_after(0); }, 20s);
      EXPECT_TRUE(ok) << "no music to mute";
      // Muted: after a moment, a whole second of silence.
      ok = ok && Xdotool({"key", "ctrl+alt+m"});
      const size_t muted_at = size();
      ok = ok && zulander->Until([&] { return size() > muted_at + 2 * kSecond; }, 20s);
      const std::vector<int16_t> muted = Samples(audio);
      EXPECT_EQ(Loudest(muted, muted.size() - kSecond, muted.size()), 0) << "sound while muted";
      ok = ok && Xdotool({"key", "ctrl+alt+m"});
      const size_t back_at = size();
      ok = ok && zulander->Until([&] { return loud_after(back_at); }, 20s);
      EXPECT_TRUE(ok) << "the sound did not come back";
    }
    kill(zulander->pid(), SIGTERM);
    EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
    if (HasFailure()) break;
  }
}

// Ctrl+Alt+S saves the frame on show in the pictures folder that
// user-dirs.dirs names, a second time in a second file; Ctrl+Alt+Q ends
// the program through its exit steps, as closing the window does. The
// magazine sees neither key: in a week of the diary, S would ask for a
// search and Q is no key at all.
TEST_F(XvfbTest, HostKeysSaveTheScreenAndQuitUnseenByTheMagazine) {
  if (test::Child::InPath("xdotool") == "xdotool") GTEST_SKIP() << "no xdotool";
  const fs::path home = dir_ / "home";
  fs::create_directories(dir_ / "config");
  std::ofstream(dir_ / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const auto zulander = StartZulanderWith("2.5,6,8.5,11.5,14", {}, "none", {"HOME=" + home.string()});
  const auto shot = [&](const std::string& name) { return zulander->WaitForFile(dir_ / name, 120s); };
  // Past the title picture; item 8 of the top menu, the diary; its first
  // item, week one.
  const bool ok = shot("at-2500.txt") && Xdotool({"key", "space"}) && shot("at-6000.txt") &&
                  Xdotool({"key", "8"}) && (std::this_thread::sleep_for(300ms), Xdotool({"key", "Return"})) &&
                  shot("at-8500.txt") && Xdotool({"key", "Return"}) && shot("at-11500.txt") &&
                  Xdotool({"key", "ctrl+alt+s"}) && Xdotool({"key", "ctrl+alt+s"}) && shot("at-14000.txt") &&
                  Xdotool({"key", "ctrl+alt+q"});
  const int status = zulander->Wait(60s);
  ASSERT_TRUE(ok);
  EXPECT_EQ(status, 0);
  const std::string week = ReadText(dir_ / "at-11500.txt");
  ASSERT_NE(week.find("Press \"S\" to search"), std::string::npos) << week;
  EXPECT_EQ(ReadText(dir_ / "at-14000.txt"), week) << "the magazine saw a key";

  std::vector<fs::path> saved;
  for (const auto& entry : fs::directory_iterator(home / "Bilder")) saved.push_back(entry.path());
  std::sort(saved.begin(), saved.end());
  ASSERT_EQ(saved.size(), 2u);
  const Image frame = ReadPng(dir_ / "at-14000-frame.png");
  ASSERT_EQ(frame.width, 720);
  for (const fs::path& path : saved) {
    const std::string name = path.filename().string();
    EXPECT_TRUE(name.starts_with("zulander-20") && name.ends_with(".png")) << name;
    ExpectSamePixels(ReadPng(path), frame);
  }
  EXPECT_NE(ReadText(dir_ / "stderr.txt").find("zulander: screen saved as " + saved[0].string()),
            std::string::npos);
  EXPECT_EQ(ReadText(dir_ / "final.txt").rfind("Thank you for your interest in Zulander.\n", 0), 0u);
}

// Under a window manager, a window larger than the screen, remembered or
// asked for, opens within the screen with its frame and title bar, keeping
// the picture's look; its class names the desktop entry. Maximised, then
// F11, then Alt+Enter gives back the maximised window.
TEST_F(XvfbTest, UnderAWindowManagerTheWindowFitsAndComesBackMaximised) {
  if (test::Child::InPath("xdotool") == "xdotool") GTEST_SKIP() << "no xdotool";
  if (test::Child::InPath("openbox") == "openbox") GTEST_SKIP() << "no window manager (openbox)";
  test::Child::Options options;
  options.env = {"DISPLAY=" + display_, "HOME=" + dir_.string(),
                 "XDG_CONFIG_HOME=" + (dir_ / "config").string()};
  const int log = open((dir_ / "openbox.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  options.std_fds[1] = options.std_fds[2] = log;
  // Its startup command runs once it manages windows: a window mapped while
  // it is still starting may be left unmapped for good.
  const fs::path ready = dir_ / "openbox-ready";
  test::Child openbox({"openbox", "--startup", "touch " + ready.string()}, options);
  if (log >= 0) close(log);
  ASSERT_TRUE(openbox.WaitForFile(ready, 30s)) << "openbox did not start: " << ReadText(dir_ / "openbox.txt");
  // The window once the window manager has framed it (it may show for a
  // moment before its frame has its size).
  const auto placed = [&](test::Child& zulander) {
    test::XWindowPlace place;
    zulander.Until(
        [&] {
          place = test::FindXWindow(display_, "Zulander magazine");
          return place.found && place.frame_height > place.height;
        },
        120s);
    return place;
  };

  const struct {
    std::vector<std::string> args;
    int width, height;  // 0: any 4:3 size
  } cases[] = {{{}, 0, 0}, {{"--scale", "8"}, 0, 0}, {{"--window", "2880x1600"}, 1440, 800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    fs::create_directories(dir_ / "config" / "zulander");
    std::ofstream(dir_ / "config" / "zulander" / "window", std::ios::trunc) << "width 2560\nheight 1920\n";
    const auto zulander = StartZulanderWith("", c.args, "none");
    const test::XWindowPlace place = placed(*zulander);
    kill(zulander->pid(), SIGTERM);
    EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
    ASSERT_TRUE(place.found);
    ASSERT_GT(place.frame_height, place.height) << "no frame from the window manager";
    EXPECT_GE(place.frame_x, 0);
    EXPECT_GE(place.frame_y, 0);
    EXPECT_LE(place.frame_x + place.frame_width, kScreenW);
    EXPECT_LE(place.frame_y + place.frame_height, kScreenH);
    if (c.width) {
      EXPECT_EQ(place.width, c.width);
      EXPECT_EQ(place.height, c.height);
    } else {
      EXPECT_EQ(place.width * 3, place.height * 4);
      EXPECT_GT(place.height, kScreenH * 3 / 4) << "smaller than it need be";
    }
    EXPECT_EQ(place.res_name, ZUL_APP_ID);
    EXPECT_EQ(place.res_class, ZUL_APP_ID);
  }

  const auto zulander = StartZulanderWith("", {"--window", "720x540"}, "none");
  test::XWindowPlace place = placed(*zulander);
  const auto until = [&](const std::function<bool(const test::XWindowPlace&)>& holds) {
    return zulander->Until([&] { return holds(place = test::FindXWindow(display_, "Zulander magazine")); },
                           30s);
  };
  const bool maximised =
      test::MaximiseXWindow(display_, "Zulander magazine") &&
      until([](const test::XWindowPlace& p) { return p.maximised && p.width > 720 && p.height > 540; });
  const test::XWindowPlace max = place;
  const bool full = maximised && Xdotool({"key", "F11"}) &&
                    until([](const test::XWindowPlace& p) { return p.fullscreen && p.width == kScreenW; });
  // The window manager may show the window maximised a moment before it
  // has its maximised size again.
  const bool back = full && Xdotool({"key", "alt+Return"}) && until([&](const test::XWindowPlace& p) {
                      return !p.fullscreen && p.maximised && p.width == max.width && p.height == max.height;
                    });
  kill(zulander->pid(), SIGTERM);
  EXPECT_EQ(zulander->Wait(60s), 128 + SIGTERM);
  ASSERT_TRUE(maximised) << "the window manager did not maximise the window";
  ASSERT_TRUE(full) << "F11 gave no full screen";
  EXPECT_TRUE(back) << "Alt+Enter gave back a window of " << place.width << "x" << place.height
                    << (place.maximised ? ", maximised," : ", not maximised,") << " not " << max.width << "x"
                    << max.height;
}

}  // namespace
