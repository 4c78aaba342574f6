// Area-weighted scaling: each axis is worked out once per size as a list of
// spans (the source pixels under each output pixel, and their shares), then
// a frame is scaled across one source row at a time and down from those rows.
#include "host/scale.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

constexpr int kTextWidth = 720, kTextHeight = 400;
constexpr uint32_t kOpaque = 0xFF000000;

uint32_t MixMany(const uint32_t* p, int count, const uint16_t* weights) {
  uint32_t r = 128, g = 128, b = 128;  // rounded to the nearest
  for (int k = 0; k < count; ++k) {
    const uint32_t c = p[k];
    r += (c >> 16 & 0xFF) * weights[k];
    g += (c >> 8 & 0xFF) * weights[k];
    b += (c & 0xFF) * weights[k];
  }
  return kOpaque | (r >> 8) << 16 | (g >> 8) << 8 | b >> 8;
}

// Byte by byte, so that the compiler can do many pixels at once.
void MixRows(const uint32_t* a, const uint32_t* b, int w, uint32_t* out, int n) {
  const auto* pa = reinterpret_cast<const uint8_t*>(a);
  const auto* pb = reinterpret_cast<const uint8_t*>(b);
  auto* po = reinterpret_cast<uint8_t*>(out);
  const int wa = 256 - w;
  for (int i = 0; i < 4 * n; ++i) po[i] = static_cast<uint8_t>((pa[i] * wa + pb[i] * w + 128) >> 8);
}

// The same with a share for every byte of the output.
void MixRowsBy(const uint32_t* a, const uint32_t* b, const uint16_t* shares, uint32_t* out, int n) {
  const auto* pa = reinterpret_cast<const uint8_t*>(a);
  const auto* pb = reinterpret_cast<const uint8_t*>(b);
  auto* po = reinterpret_cast<uint8_t*>(out);
  for (int i = 0; i < 4 * n; ++i)
    po[i] = static_cast<uint8_t>((pa[i] * (256 - shares[i]) + pb[i] * shares[i] + 128) >> 8);
}

}  // namespace

Rect PictureArea(int out_w, int out_h) {
  const int k = out_w / kTextWidth;
  if (k >= 1 && out_w == k * kTextWidth && out_h == k * kTextHeight) return {0, 0, out_w, out_h};
  int w = out_w, h = out_w * 3 / 4;
  if (h > out_h) {
    h = out_h;
    w = out_h * 4 / 3;
  }
  return {(out_w - w) / 2, (out_h - h) / 2, std::max(w, 1), std::max(h, 1)};
}

// Output pixel i covers source [i*src/dst, (i+1)*src/dst). Measured in
// 1/dst of a source pixel, all the edges are whole numbers.
void PictureScaler::Axis::Prepare(int src, int dst) {
  source = src;
  spans.assign(dst, {});
  weights.clear();
  for (int i = 0; i < dst; ++i) {
    const int64_t begin = int64_t{i} * src, end = begin + src;
    Span& span = spans[i];
    span.first = static_cast<int>(begin / dst);
    span.weight = static_cast<int>(weights.size());
    // Shares rounded so that they add up to exactly 256.
    int64_t covered = 0;
    int given = 0;
    for (int j = span.first; int64_t{j} * dst < end; ++j) {
      const int64_t overlap = std::min(end, int64_t{j + 1} * dst) - std::max(begin, int64_t{j} * dst);
      covered += overlap;
      const int share = static_cast<int>((covered * 256 + src / 2) / src) - given;
      given += share;
      weights.push_back(static_cast<uint16_t>(share));
      ++span.count;
    }
    // A sliver that rounds to nothing is no part of the pixel.
    while (span.count > 1 && weights[span.weight] == 0) {
      ++span.weight;
      ++span.first;
      --span.count;
    }
    while (span.count > 1 && weights[span.weight + span.count - 1] == 0) --span.count;
  }
  identity = src == dst;
  two_taps = src >= 2 && MaxCount() <= 2;
  pair_first.clear();
  byte_shares.clear();
  if (!two_taps) return;
  // As a dot and the next one, the last dot as the one before it and itself.
  for (const Span& s : spans) {
    const bool last = s.first == src - 1;
    pair_first.push_back(last ? src - 2 : s.first);
    const uint16_t share = last ? 256 : s.count == 2 ? weights[s.weight + 1] : 0;
    byte_shares.insert(byte_shares.end(), 4, share);
  }
}

int PictureScaler::Axis::MaxCount() const {
  int most = 1;
  for (const Span& s : spans) most = std::max(most, s.count);
  return most;
}

void PictureScaler::Prepare(int src_w, int src_h, int dst_w, int dst_h) {
  if (across_.source == src_w && down_.source == src_h && static_cast<int>(across_.spans.size()) == dst_w &&
      static_cast<int>(down_.spans.size()) == dst_h)
    return;
  across_.Prepare(src_w, dst_w);
  down_.Prepare(src_h, dst_h);
  rows_.assign(across_.identity ? 0 : static_cast<size_t>(src_h) * dst_w, 0);
  gathered_.assign(2 * static_cast<size_t>(dst_w), 0);
  slot_of_.assign(src_h, 0);
  last_src_ = nullptr;
}

const uint32_t* PictureScaler::Row(const uint32_t* src, int row) const {
  if (across_.identity) return src + static_cast<size_t>(row) * across_.source;
  return &rows_[static_cast<size_t>(slot_of_[row]) * across_.spans.size()];
}

void PictureScaler::ScaleAcross(const uint32_t* line, uint32_t* out) {
  const int width = static_cast<int>(across_.spans.size());
  if (across_.two_taps) {
    // Every pixel as a mix of a dot and the next (a share of 0 or 256 for
    // one dot alone): the two dots gathered, then mixed many bytes at once.
    uint32_t* left = gathered_.data();
    uint32_t* right = left + width;
    for (int x = 0; x < width; ++x) {
      left[x] = line[across_.pair_first[x]];
      right[x] = line[across_.pair_first[x] + 1];
    }
    MixRowsBy(left, right, across_.byte_shares.data(), out, width);
    return;
  }
  const uint16_t* weights = across_.weights.data();
  for (int x = 0; x < width; ++x) {
    const Span& s = across_.spans[x];
    out[x] = MixMany(line + s.first, s.count, weights + s.weight);
  }
}

// Every source row scaled across into a slot of rows_. A row that the last
// frame had too, `moved_up` rows further down, keeps the slot it had.
void PictureScaler::ScaleRowsAcross(const uint32_t* src, const uint32_t* previous, int moved_up) {
  if (across_.identity) return;
  const int height = down_.source;
  const size_t width = across_.source;
  const bool reuse = previous && previous == last_src_;
  last_src_ = src;
  new_slot_of_.assign(height, -1);
  slot_taken_.assign(height, false);
  for (int r = 0; r < height && reuse; ++r) {
    const int old = r + moved_up;
    if (old < 0 || old >= height) continue;
    if (std::memcmp(src + r * width, previous + old * width, width * sizeof(uint32_t)) != 0) continue;
    new_slot_of_[r] = slot_of_[old];
    slot_taken_[slot_of_[old]] = true;
  }
  int free_slot = 0;
  for (int r = 0; r < height; ++r) {
    if (new_slot_of_[r] >= 0) continue;
    while (slot_taken_[free_slot]) ++free_slot;
    slot_taken_[free_slot] = true;
    new_slot_of_[r] = free_slot;
    ScaleAcross(src + r * width, &rows_[static_cast<size_t>(free_slot) * across_.spans.size()]);
  }
  slot_of_.swap(new_slot_of_);
}

// A picture made much smaller than the frame: several rows to a pixel.
void PictureScaler::MixManyRows(const uint32_t* src, const Span& s, uint32_t* out) {
  const int width = static_cast<int>(across_.spans.size());
  sums_.assign(3 * static_cast<size_t>(width), 128);  // rounded to the nearest
  for (int k = 0; k < s.count; ++k) {
    const uint32_t* row = Row(src, s.first + k);
    const uint32_t w = down_.weights[s.weight + k];
    for (int x = 0; x < width; ++x) {
      sums_[3 * x] += (row[x] >> 16 & 0xFF) * w;
      sums_[3 * x + 1] += (row[x] >> 8 & 0xFF) * w;
      sums_[3 * x + 2] += (row[x] & 0xFF) * w;
    }
  }
  for (int x = 0; x < width; ++x)
    out[x] = kOpaque | (sums_[3 * x] >> 8) << 16 | (sums_[3 * x + 1] >> 8) << 8 | sums_[3 * x + 2] >> 8;
}

void PictureScaler::Scale(const uint32_t* src, uint8_t* dst, int dst_pitch, const uint32_t* previous,
                          int moved_up) {
  ScaleRowsAcross(src, previous, moved_up);
  const int width = static_cast<int>(across_.spans.size());
  const uint16_t* weights = down_.weights.data();
  for (const Span& s : down_.spans) {
    auto* out = reinterpret_cast<uint32_t*>(dst);
    if (s.count == 1) {
      std::memcpy(out, Row(src, s.first), width * sizeof(uint32_t));
    } else if (s.count == 2) {
      MixRows(Row(src, s.first), Row(src, s.first + 1), weights[s.weight + 1], out, width);
    } else {
      MixManyRows(src, s, out);
    }
    dst += dst_pitch;
  }
}

}  // namespace host
