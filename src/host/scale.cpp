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
  uint32_t r = 0, g = 0, b = 0;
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
  for (int i = 0; i < 4 * n; ++i) po[i] = static_cast<uint8_t>((pa[i] * wa + pb[i] * w) >> 8);
}

// The same with a share for every byte of the output.
void MixRowsBy(const uint32_t* a, const uint32_t* b, const uint16_t* shares, uint32_t* out, int n) {
  const auto* pa = reinterpret_cast<const uint8_t*>(a);
  const auto* pb = reinterpret_cast<const uint8_t*>(b);
  auto* po = reinterpret_cast<uint8_t*>(out);
  for (int i = 0; i < 4 * n; ++i)
    po[i] = static_cast<uint8_t>((pa[i] * (256 - shares[i]) + pb[i] * shares[i]) >> 8);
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
  byte_shares.clear();
  if (!two_taps) return;
  // As a dot and the next one, the last dot as the one before it and itself.
  for (Span& s : spans) {
    uint16_t share = s.count == 2 ? weights[s.weight + 1] : 0;
    if (s.first == src - 1) {
      s.first = src - 2;
      share = 256;
    }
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
  const int slots = down_.MaxCount() + 1;
  row_cache_.assign(static_cast<size_t>(slots) * dst_w, 0);
  gathered_.assign(2 * static_cast<size_t>(dst_w), 0);
  cached_row_.assign(slots, -1);
}

const uint32_t* PictureScaler::ScaledRow(const uint32_t* src, int row) {
  const uint32_t* line = src + static_cast<size_t>(row) * across_.source;
  if (across_.identity) return line;
  const int slot = row % static_cast<int>(cached_row_.size());
  const int width = static_cast<int>(across_.spans.size());
  uint32_t* out = &row_cache_[static_cast<size_t>(slot) * width];
  if (cached_row_[slot] == row) return out;
  cached_row_[slot] = row;
  if (across_.two_taps) {
    // Every pixel as a mix of a dot and the next (a share of 0 or 256 for
    // one dot alone): the two dots gathered, then mixed many bytes at once.
    uint32_t* left = gathered_.data();
    uint32_t* right = left + width;
    for (int x = 0; x < width; ++x) {
      left[x] = line[across_.spans[x].first];
      right[x] = line[across_.spans[x].first + 1];
    }
    MixRowsBy(left, right, across_.byte_shares.data(), out, width);
    return out;
  }
  const uint16_t* weights = across_.weights.data();
  for (int x = 0; x < width; ++x) {
    const Span& s = across_.spans[x];
    out[x] = MixMany(line + s.first, s.count, weights + s.weight);
  }
  return out;
}

// A picture made much smaller than the frame: several rows to a pixel.
void PictureScaler::MixManyRows(const uint32_t* src, const Span& s, uint32_t* out) {
  const int width = static_cast<int>(across_.spans.size());
  sums_.assign(3 * static_cast<size_t>(width), 0);
  for (int k = 0; k < s.count; ++k) {
    const uint32_t* row = ScaledRow(src, s.first + k);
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

void PictureScaler::Scale(const uint32_t* src, uint8_t* dst, int dst_pitch) {
  std::fill(cached_row_.begin(), cached_row_.end(), -1);
  const int width = static_cast<int>(across_.spans.size());
  const uint16_t* weights = down_.weights.data();
  for (const Span& s : down_.spans) {
    auto* out = reinterpret_cast<uint32_t*>(dst);
    if (s.count == 1) {
      std::memcpy(out, ScaledRow(src, s.first), width * sizeof(uint32_t));
    } else if (s.count == 2) {
      MixRows(ScaledRow(src, s.first), ScaledRow(src, s.first + 1), weights[s.weight + 1], out, width);
    } else {
      MixManyRows(src, s, out);
    }
    dst += dst_pitch;
  }
}

}  // namespace host
