// The picture area of a window, and the area-weighted scaling of frames
// into it, checked against a plain double-precision box filter.
#include "host/scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using host::PictureArea;
using host::Rect;

TEST(PictureArea, WholeMultiplesOfTheTextFrameElseTheLargest4To3) {
  const struct {
    int out_w, out_h;
    Rect area;
  } cases[] = {
      {720, 400, {0, 0, 720, 400}},    // the frame dot for dot
      {1440, 800, {0, 0, 1440, 800}},  // every dot a 2x2 block
      {721, 400, {94, 0, 533, 400}},   // not a multiple: 4:3
      {720, 540, {0, 0, 720, 540}},       {960, 720, {0, 0, 960, 720}},
      {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {640, 1000, {0, 260, 640, 480}},     // bars above and below
  };
  for (const auto& c : cases) EXPECT_EQ(PictureArea(c.out_w, c.out_h), c.area) << c.out_w << "x" << c.out_h;
}

// Pixels as the window holds them, 0xFFRRGGBB.
std::vector<uint32_t> RandomFrame(int w, int h, uint32_t seed) {
  std::vector<uint32_t> frame(static_cast<size_t>(w) * h);
  for (auto& p : frame) {
    seed = seed * 1103515245 + 12345;
    p = 0xFF000000 | seed >> 8;
  }
  return frame;
}

std::vector<uint32_t> Scaled(host::PictureScaler& scaler, const std::vector<uint32_t>& frame, int src_w,
                             int src_h, int dst_w, int dst_h) {
  // Drawn into a wider buffer, to show that the pitch is kept.
  const int pitch_px = dst_w + 3;
  std::vector<uint32_t> out(static_cast<size_t>(pitch_px) * dst_h, 0x12345678);
  scaler.Prepare(src_w, src_h, dst_w, dst_h);
  scaler.Scale(frame.data(), reinterpret_cast<uint8_t*>(out.data()), pitch_px * 4);
  std::vector<uint32_t> picture;
  for (int y = 0; y < dst_h; ++y) {
    EXPECT_EQ(out[static_cast<size_t>(y) * pitch_px + dst_w], 0x12345678u) << "wrote past the row " << y;
    picture.insert(picture.end(), out.begin() + y * pitch_px, out.begin() + y * pitch_px + dst_w);
  }
  return picture;
}

// The share of source pixel j in output pixel i, along one axis.
double Share(int i, int j, int src, int dst) {
  const double begin = static_cast<double>(i) * src / dst, end = static_cast<double>(i + 1) * src / dst;
  return std::max(0.0, std::min(end, j + 1.0) - std::max(begin, static_cast<double>(j))) / (end - begin);
}

// Every output pixel against the exact area average: within two steps of
// 255 (shares of 1/256, rounded across and then down), and exactly the
// dot's colour where it lies inside one dot.
void ExpectAreaAverage(const std::vector<uint32_t>& frame, int src_w, int src_h,
                       const std::vector<uint32_t>& picture, int dst_w, int dst_h) {
  int wrong = 0;
  for (int y = 0; y < dst_h && wrong < 5; ++y) {
    const int y0 = y * src_h / dst_h, y1 = std::min(src_h - 1, ((y + 1) * src_h - 1) / dst_h);
    for (int x = 0; x < dst_w && wrong < 5; ++x) {
      const int x0 = x * src_w / dst_w, x1 = std::min(src_w - 1, ((x + 1) * src_w - 1) / dst_w);
      double sum[3] = {};
      for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
          const double w = Share(x, i, src_w, dst_w) * Share(y, j, src_h, dst_h);
          const uint32_t p = frame[static_cast<size_t>(j) * src_w + i];
          for (int c = 0; c < 3; ++c) sum[c] += w * (p >> (16 - 8 * c) & 0xFF);
        }
      const uint32_t got = picture[static_cast<size_t>(y) * dst_w + x];
      const bool one_dot = x0 == x1 && y0 == y1;
      bool ok = got >> 24 == 0xFF;
      for (int c = 0; c < 3; ++c) {
        const double d = std::abs(static_cast<double>(got >> (16 - 8 * c) & 0xFF) - sum[c]);
        ok = ok && (one_dot ? d == 0 : d <= 2);
      }
      if (!ok) {
        ++wrong;
        ADD_FAILURE() << src_w << "x" << src_h << " to " << dst_w << "x" << dst_h << ": pixel " << x << ","
                      << y << " is " << std::hex << got << ", not the area average " << std::dec << sum[0]
                      << "," << sum[1] << "," << sum[2];
      }
    }
  }
}

TEST(PictureScaler, EveryPixelIsTheAreaAverageOfWhatItCovers) {
  const struct {
    int src_w, src_h, dst_w, dst_h;
  } cases[] = {
      {720, 400, 720, 400},    // dot for dot
      {720, 400, 1440, 800},   // whole blocks
      {720, 400, 960, 720},    // 1.33 across, 1.8 down
      {720, 400, 1440, 1080},  // 2 across, 2.7 down
      {720, 400, 640, 480},    // smaller across: three dots to some pixels
      {720, 400, 213, 160},    // much smaller both ways
      {320, 200, 960, 720},    // the graphics mode
      {320, 200, 533, 400},
  };
  host::PictureScaler scaler;  // one scaler through all the sizes
  for (const auto& c : cases) {
    const std::vector<uint32_t> frame = RandomFrame(c.src_w, c.src_h, c.dst_w);
    ExpectAreaAverage(frame, c.src_w, c.src_h, Scaled(scaler, frame, c.src_w, c.src_h, c.dst_w, c.dst_h),
                      c.dst_w, c.dst_h);
  }
}

// One-dot stripes, as in the finest glyphs: each dot column has a window
// column of its own that shows it more than its neighbours, in order.
TEST(PictureScaler, KeepsEveryDotColumnOfFineStripes) {
  for (const int dst_w : {720, 960, 1440, 1000}) {
    std::vector<uint32_t> frame(720 * 2);
    for (int x = 0; x < 720; ++x) frame[x] = frame[720 + x] = x % 2 ? 0xFFFFFFFF : 0xFF000000;
    host::PictureScaler scaler;
    const std::vector<uint32_t> row = Scaled(scaler, frame, 720, 2, dst_w, 2);
    int column = -1;  // the window column that last showed a dot
    std::string lost;
    for (int x = 0; x < 720; ++x) {
      const bool white = x % 2;
      // The window columns whose middle lies on this dot.
      const int first = static_cast<int>(std::ceil(x * dst_w / 720.0 - 0.5));
      const int last = static_cast<int>(std::ceil((x + 1) * dst_w / 720.0 - 0.5)) - 1;
      bool shown = false;
      for (int wx = std::max(first, column + 1); wx <= last && wx < dst_w && !shown; ++wx) {
        const int grey = row[wx] & 0xFF;
        if (white ? grey > 128 : grey < 128) {
          shown = true;
          column = wx;
        }
      }
      if (!shown) lost += " " + std::to_string(x);
    }
    EXPECT_EQ(lost, "") << "dot columns without a window column of their own at width " << dst_w;
  }
}

// A scroll: the frame before, kept by the caller, lends the rows that only
// moved; rows that changed, and every row when the guess is wrong, are
// scaled anew, so the picture is always the one scaled from nothing.
TEST(PictureScaler, RowsKeptFromTheFrameBeforeGiveTheSamePicture) {
  const struct {
    int moved_up;
    int changed_row;  // -1: none
  } cases[] = {{1, -1}, {1, 200}, {-3, 0}, {0, 399}, {7, -1}, {400, -1}};
  for (const auto& c : cases) {
    const std::vector<uint32_t> before = RandomFrame(720, 400, 1);
    std::vector<uint32_t> after(before.size(), 0xFF000000);
    for (int r = 0; r < 400; ++r)
      if (r + c.moved_up >= 0 && r + c.moved_up < 400)
        std::copy_n(&before[(r + c.moved_up) * 720], 720, &after[r * 720]);
    if (c.changed_row >= 0) after[c.changed_row * 720 + 5] ^= 0x00FFFFFF;
    for (const int moved_up_told : {c.moved_up, c.moved_up + 2}) {
      host::PictureScaler kept;
      Scaled(kept, before, 720, 400, 960, 720);
      std::vector<uint32_t> out(960 * 720);
      kept.Scale(after.data(), reinterpret_cast<uint8_t*>(out.data()), 960 * 4, before.data(), moved_up_told);
      host::PictureScaler fresh;
      EXPECT_TRUE(out == Scaled(fresh, after, 720, 400, 960, 720))
          << "moved up " << c.moved_up << ", told " << moved_up_told << ", changed row " << c.changed_row;
    }
  }
}

}  // namespace
