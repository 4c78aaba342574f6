// PNG pictures read through libpng from memory, with a median-cut reduction
// of their colours when it is asked for.
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <map>

namespace content {
namespace {

// Read cursor over the PNG bytes held in memory; at never passes the end of data.
struct Reader {
  const std::vector<uint8_t>& data;
  size_t at = 0;
};

// libpng calls this for its input. The subtraction cannot wrap because at never exceeds the size,
// and png_error jumps back to the setjmp in ReadPicture.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (count > r->data.size() - r->at) png_error(png, "the file ends too soon");
  std::copy_n(r->data.begin() + static_cast<std::ptrdiff_t>(r->at), count, out);
  r->at += count;
}

// Scales 0..255 to the 0..63 range of six bits with rounding: 255 gives 63, 128 gives 32 and 0
// gives 0.
uint8_t SixBits(int v) { return static_cast<uint8_t>((v * 63 + 127) / 255); }

using Rgb = std::array<uint8_t, 3>;

// Median cut: the box of colours with the widest channel is split at its
// weighted median until there are `count` boxes; each gives its mean.
std::vector<Rgb> MedianCut(const std::map<Rgb, int>& colours, size_t count) {
  using Box = std::vector<std::pair<Rgb, int>>;
  // Starts with a single box holding every distinct colour with its pixel count.
  std::vector<Box> boxes(1, Box(colours.begin(), colours.end()));
  // Returns the largest channel range in the box and sets channel to it; on a tie the lower
  // channel number wins.
  auto widest = [](const Box& b, int& channel) {
    int best = -1;
    for (int c = 0; c < 3; ++c) {
      auto [lo, hi] = std::minmax_element(b.begin(), b.end(),
                                          [c](const auto& x, const auto& y) { return x.first[c] < y.first[c]; });
      if (hi->first[c] - lo->first[c] > best) {
        best = hi->first[c] - lo->first[c];
        channel = c;
      }
    }
    return best;
  };
  // Each round splits the box with the widest range. Boxes of one colour, or with no range, are
  // never picked, so the loop can stop with fewer than count boxes.
  while (boxes.size() < count) {
    int channel = 0, best = 0;
    size_t pick = boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i) {
      int c = 0;
      const int range = boxes[i].size() > 1 ? widest(boxes[i], c) : 0;
      if (range > best) {
        best = range;
        pick = i;
        channel = c;
      }
    }
    if (pick == boxes.size()) break;
    Box& box = boxes[pick];
    std::sort(box.begin(), box.end(), [channel](const auto& x, const auto& y) { return x.first[channel] < y.first[channel]; });
    long total = 0;
    for (const auto& e : box) total += e.second;
    long seen = 0;
    // The cut moves forward until the weight before it reaches half the total, but stays between 1
    // and size - 1 so both halves keep at least one colour. Weights 1, 1, 8 (half is 5) split into
    // {1, 1} and {8}.
    size_t cut = 1;
    while (cut < box.size() - 1 && (seen += box[cut - 1].second) < total / 2) ++cut;
    boxes.emplace_back(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
    boxes[pick].resize(cut);
  }
  std::vector<Rgb> palette;
  for (const Box& box : boxes) {
    // Each palette colour is the count-weighted mean of its box, truncated.
    long sum[3] = {}, weight = 0;
    for (const auto& [rgb, n] : box) {
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<long>(rgb[c]) * n;
      weight += n;
    }
    palette.push_back({static_cast<uint8_t>(sum[0] / weight), static_cast<uint8_t>(sum[1] / weight),
                       static_cast<uint8_t>(sum[2] / weight)});
  }
  return palette;
}

// Squared RGB distance; on a tie the lower index is kept.
size_t Nearest(const std::vector<Rgb>& palette, const Rgb& c) {
  size_t best = 0;
  long best_d = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    long d = 0;
    for (int k = 0; k < 3; ++k) d += (palette[i][k] - c[k]) * (palette[i][k] - c[k]);
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

// Returns "" on success, or an error phrase that follows the file name. out is filled only after
// the whole image has been decoded.
std::string ReadPicture(const std::vector<uint8_t>& data, bool quantise, Picture& out) {
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return "is not a PNG file";
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "cannot be read (out of memory)";
  }
  Reader reader{data};
  std::vector<uint8_t> rows;
  std::vector<png_color> plte;
  bool indexed = false;
  png_uint_32 width = 0, height = 0;
  // libpng reports its errors by longjmp: the vectors above are declared
  // before it and are only resized after it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "is not a readable PNG file";
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  // libpng refuses images wider or taller than 4096 pixels before their rows are read.
  png_set_user_limits(png, 4096, 4096);
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  if (width != kPictureWidth || height != kPictureHeight) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "is " + std::to_string(width) + "x" + std::to_string(height) + " pixels; a picture is 320x200";
  }
  const int type = png_get_color_type(png, info);
  indexed = type == PNG_COLOR_TYPE_PALETTE;
  // Packing gives one byte per pixel for 1-, 2- and 4-bit images, so each byte is a palette index.
  if (indexed) {
    png_set_packing(png);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    plte.assign(colours, colours + count);
  } else {
    // These transforms make any other image 8-bit RGB, three bytes per pixel.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_expand(png);
  }
  png_read_update_info(png, info);
  const size_t row_bytes = png_get_rowbytes(png, info);
  rows.resize(row_bytes * height);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, &rows[y * row_bytes], nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  out.pixels.assign(kPicturePixels, 0);
  out.palette.assign(kPaletteBytes, 0);
  if (indexed) {
    for (size_t i = 0; i < kPicturePixels; ++i) {
      out.pixels[i] = rows[(i / kPictureWidth) * row_bytes + i % kPictureWidth];
      // An index beyond the file's palette is refused.
      if (out.pixels[i] >= plte.size()) return "uses colour " + std::to_string(out.pixels[i]) + ", which its palette lacks";
    }
    // Palette entries past the file's own stay 0.
    for (size_t i = 0; i < plte.size(); ++i) {
      out.palette[3 * i] = SixBits(plte[i].red);
      out.palette[3 * i + 1] = SixBits(plte[i].green);
      out.palette[3 * i + 2] = SixBits(plte[i].blue);
    }
    return "";
  }
  // Colours in the order they first appear, counted.
  std::map<Rgb, int> counts;
  std::vector<Rgb> order;
  std::vector<Rgb> pixels(kPicturePixels);
  for (size_t i = 0; i < kPicturePixels; ++i) {
    const uint8_t* p = &rows[(i / kPictureWidth) * row_bytes + (i % kPictureWidth) * 3];
    pixels[i] = {p[0], p[1], p[2]};
    if (counts[pixels[i]]++ == 0) order.push_back(pixels[i]);
  }
  if (order.size() > 256 && !quantise) {
    return "has " + std::to_string(order.size()) +
           " colours; a picture has at most 256 (write `quantise` after it to reduce them)";
  }
  const std::vector<Rgb> palette = order.size() > 256 ? MedianCut(counts, 256) : order;
  std::map<Rgb, uint8_t> index;
  // Each distinct colour is matched once. Within an exact palette the match has distance 0, so a
  // colour maps to its own position.
  for (const Rgb& c : order) index[c] = static_cast<uint8_t>(Nearest(palette, c));
  for (size_t i = 0; i < kPicturePixels; ++i) out.pixels[i] = index[pixels[i]];
  for (size_t i = 0; i < palette.size(); ++i) {
    for (int c = 0; c < 3; ++c) out.palette[3 * i + static_cast<size_t>(c)] = SixBits(palette[i][static_cast<size_t>(c)]);
  }
  return "";
}

}  // namespace content
