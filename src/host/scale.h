// The adapter's frame scaled into a window's pixels, on the processor.
// Scaling is area-weighted along each axis: a window pixel that lies inside
// one dot has exactly that dot's colour, one across a dot edge mixes the two
// by the area each covers. Dots stay sharp at any size, with at most one
// mixed pixel at each edge, and no dot is dropped or doubled.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// Where the picture goes in an output of out_w x out_h pixels: all of it
// when that is a whole multiple of the 720x400 text frame (every dot then a
// square block), else the largest centred 4:3 rectangle, as on a monitor.
Rect PictureArea(int out_w, int out_h);

// Pixels are 32-bit words 0xFFRRGGBB, as the window surface holds them.
class PictureScaler {
 public:
  // Prepares for frames of src_w x src_h into dst_w x dst_h pixels; cheap
  // when the sizes have not changed.
  void Prepare(int src_w, int src_h, int dst_w, int dst_h);

  // `src`: the prepared frame, row after row. `dst`: the picture's first
  // pixel, `dst_pitch` bytes from one row to the next.
  void Scale(const uint32_t* src, uint8_t* dst, int dst_pitch);

 private:
  // One output pixel along an axis: source pixels first..first+count-1,
  // with weights (out of 256) from `weights`, starting at `weight`.
  struct Span {
    int first = 0;
    int count = 0;
    int weight = 0;
  };
  struct Axis {
    int source = 0;
    std::vector<Span> spans;
    std::vector<uint16_t> weights;
    bool identity = false;              // one source pixel to each output pixel
    bool two_taps = false;              // no output pixel touches more than two
    std::vector<uint16_t> byte_shares;  // with two_taps: the second's share, per output byte
    void Prepare(int src, int dst);
    int MaxCount() const;
  };

  const uint32_t* ScaledRow(const uint32_t* src, int row);
  void MixManyRows(const uint32_t* src, const Span& s, uint32_t* out);

  Axis across_, down_;
  // Source rows scaled across, the few that the rows being made need.
  std::vector<uint32_t> row_cache_;
  std::vector<int> cached_row_;
  std::vector<uint32_t> sums_;
  std::vector<uint32_t> gathered_;
};

}  // namespace host
