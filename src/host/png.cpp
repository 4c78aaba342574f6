// Frames saved as PNG files (8-bit RGB) through libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "host/capture.h"

namespace host {

// The unique_ptr closes the file on every return, including a failed write; false when fopen
// fails.
bool WritePng(const std::string& path, const Frame& frame) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  return file && WritePng(file.get(), frame);
}

bool WritePng(std::FILE* file, const Frame& frame) {
  // Rows are read straight from rgb, so a buffer that is not exactly width*height*3 bytes (768000
  // for 640x400) is refused before libpng sees it.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgb.size() != static_cast<size_t>(frame.width) * frame.height * 3)
    return false;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports its errors by longjmp; nothing here needs unwinding.
  if (setjmp(png_jmpbuf(png))) {
    // Frees both structs; the FILE stays open and belongs to the caller.
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);  // captures are many; size matters less
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y)
    png_write_row(png, &frame.rgb[static_cast<size_t>(y) * frame.width * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // libpng writes through stdio, so a disk error may only show at the flush or in the stream's
  // error flag.
  return std::fflush(file) == 0 && !std::ferror(file);
}

}  // namespace host
