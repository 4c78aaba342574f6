// A small valid content set written to a scratch folder, for tests that
// break one of its sources at a time.
#pragma once

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace content_test {

// An RGB PNG of `width` x `height` whose pixels take `colours` different
// colours (the first `colours` pixels each have their own, the rest the last).
inline std::string PngFile(int width, int height, int colours) {
  // libpng writes through the callback below, which appends each chunk to `out`, so the file is
  // built in memory; no flush function is given.
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel n, counted row by row, takes colour min(n, colours - 1), stored as red from the low
      // byte, green from the next byte and blue fixed at 40h. In a 320x200 file of 4 colours,
      // pixels 0, 1 and 2 get colours 0 to 2 and the other 63,997 get colour 3; with 300 colours,
      // pixel 299 is red 43, green 1.
      const int c = std::min(y * width + x, colours - 1);
      row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(c);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = 0x40;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A RAD version 1 file: speed 6, one instrument, the order 0 1, pattern 0 of
// one note and pattern 1 of a key-off, each a line of one entry.
inline std::string RadFile() {
  std::string f = "RAD by REALiTY!!";
  f += '\x10';
  f += '\x06';                                  // 17: flags, speed 6
  f += '\x01' + std::string(11, '\x20');        // 18: instrument 1
  f += '\x00';                                  // 30: end of the instruments
  f += std::string("\x02\x00\x01", 3);            // 31: the order list
  // The 64 bytes run from offset 34 to 98, where pattern 0 begins; its 4 bytes end at 102, and
  // pattern 1 brings the file to 106 bytes.
  std::string table(64, '\0');                  // 34: pattern offsets
  table[0] = 98;                                // pattern 0 at 98
  table[2] = 102;                               // pattern 1 at 102
  f += table;
  f += std::string("\x80\x80\x41\x10", 4);        // 98: line 0: channel 0, C#4, instrument 1
  f += std::string("\x80\x80\x0F\x00", 4);        // 102: line 0: key off
  return f;
}

// A count of zero or less gives an empty string.
inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The line numbers noted on the manifest are the ones the content-set tests expect in their
// file:line messages, so adding or moving a line changes those tests.
inline std::map<std::string, std::string> FixtureFiles() {
  std::map<std::string, std::string> f;
  f["issue.zcm"] =
      "menu 0 screen=top.ans columns=2+2 first=2 left=2:10 right=20:10\n"  // 1
      "1 submenu\n"                                                        // 2
      "2 article a.zt\n"                                                   // 3
      "3 plain p.zt\n"                                                     // 4
      "4 back\n"                                                           // 5
      "menu 1 screen=sub.ans columns=6 first=2 left=2:10 right=20:10\n"    // 6
      "1 section4 w4.zt\n"                                                 // 7
      "2 section5 w5.zt\n"                                                 // 8
      "3 section6 w6.zt\n"                                                 // 9
      "4 section7 w7.zt\n"                                                 // 10
      "5 program $program\n"                                               // 11
      "6 back\n"                                                           // 12
      "logo logo.ans\n"                                                    // 13
      "quiz quiz.zt\n"                                                     // 14
      "ballot ballot.zt\n"                                                 // 15
      "title title.png\n"                                                  // 16
      "closing closing.png\n"                                              // 17
      "tune song.txt\n"                                                    // 18
      "tune song.rad\n";                                                   // 19
  // Three rows: with first=2, the two item rows are rows 2 and 3, the last on the screen.
  f["top.ans"] =
      "\x1b[1;33mTOP\x1b[0m\r\n"
      " Sub               Plain\r\n"
      " Article           Back\r\n";
  f["sub.ans"] = "SUB\n Week 4\n Week 3\n Week 2\n Week 1\n Program\n Back\n";
  f["a.zt"] = "# Title\n\nSome *text*.\n";
  f["p.zt"] = "Plain words.\n";
  // Four sections of seven labels, each within the 12-character limit and some ending in a space;
  // labels[0] goes to w4.zt and labels[3] to w7.zt.
  const char* labels[4][7] = {
      {"January 25 ", "January 26", "January 27", "January 28", "January 29", "January 30", "January 31"},
      {"January 18 ", "January 19", "January 20", "January 21", "January 22", "January 23", "January 24"},
      {"January 11 ", "January 12", "January 13", "January 14", "January 15", "January 16", "January 17"},
      {"January 4 ", "January 5 ", "January 6 ", "January 7 ", "January 8 ", "January 9 ", "January 10"}};
  for (int s = 0; s < 4; ++s) {
    std::string text;
    // Each day is an @day line and one line of text, so every section file has 14 lines.
    for (int d = 0; d < 7; ++d) text += "@day \"" + std::string(labels[s][d]) + "\"\nEntry.\n";
    f["w" + std::to_string(s + 4) + ".zt"] = text;
  }
  // 18 rows, the tallest the logo may be.
  f["logo.ans"] = Repeat("\x1b[36m\xDB\xDB LOGO\r\n", 18);  // raw code page 437
  std::string quiz = "Quiz\n";
  for (int q = 0; q < 10; ++q) {
    quiz += "@row " + std::to_string(31 + 7 * q + (q >= 7 ? 1 : 0)) + "\n@question C\nQuestion?\n\n";
    quiz += "@choice a\n@choice b\n@choice c\n@choice d\n";
  }
  quiz += "@row 102\n@questions-end\n@lines 107\n";
  f["quiz.zt"] = quiz;
  std::string ballot = "Ballot\n";
  // 28 boxes in all.
  const int sizes[5] = {4, 6, 4, 7, 7};
  for (int g = 0; g < 5; ++g) {
    ballot += "@group\n";
    for (int b = 0; b < sizes[g]; ++b) ballot += "@box choice\n";
  }
  ballot += "@lines 70\n";
  f["ballot.zt"] = ballot;
  // The title stays well inside 256 colours, while the closing picture uses exactly 256.
  f["title.png"] = PngFile(320, 200, 4);
  f["closing.png"] = PngFile(320, 200, 256);
  f["song.txt"] = "title Song\nspeed 6\ninstrument 1 20 20 20 20 20 20 20 20 20 20 20\norder 0\npattern 0\n00 | 0 C-4 01 ---\n";
  f["song.rad"] = RadFile();
  return f;
}

// The folder is emptied first, so no file from an earlier case stays behind; files are written in
// binary so that CR LF and raw bytes are kept.
inline void WriteFiles(const std::filesystem::path& dir, const std::map<std::string, std::string>& files) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
}

}  // namespace content_test
