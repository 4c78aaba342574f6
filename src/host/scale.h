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
  // pixel, `dst_pitch` bytes from one row to the next. `previous`: the frame
  // that the last Scale was given, unchanged since, if the caller kept it;
  // its row r + moved_up is likely this frame's row r (a scroll), and rows
  // that are indeed the same are not scaled across again.
  void Scale(const uint32_t* src, uint8_t* dst, int dst_pitch, const uint32_t* previous = nullptr,
             int moved_up = 0);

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
    // With two_taps, each output pixel as a source pixel and the next, and
    // the next one's share for each output byte.
    std::vector<int> pair_first;
    std::vector<uint16_t> byte_shares;
    void Prepare(int src, int dst);
    int MaxCount() const;
  };

  void ScaleRowsAcross(const uint32_t* src, const uint32_t* previous, int moved_up);
  void ScaleAcross(const uint32_t* line, uint32_t* out);
  const uint32_t* Row(const uint32_t* src, int row) const;
  void MixManyRows(const uint32_t* src, const Span& s, uint32_t* out);

  Axis across_, down_;
  // Every source row scaled across, each in a slot of its own.
  std::vector<uint32_t> rows_;
  std::vector<int> slot_of_, new_slot_of_;
  std::vector<bool> slot_taken_;
  const uint32_t* last_src_ = nullptr;
  std::vector<uint32_t> sums_;
  std::vector<uint32_t> gathered_;
};

}  // namespace host
