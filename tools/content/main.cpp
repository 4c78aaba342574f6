// zul-content: writes the C++ sources of an issue's tables, built-in pages,
// tunes and title picture, which the program and its unit tests are compiled
// with (zulander-kit gives a built program other ones), and its content region
// alone for the tests; and previews a source as it will show.
//
//   zul-content build MANIFEST [--input NAME=PATH]... [--region OUT]
//                     [--tables OUT.cpp] [--pages OUT.cpp] [--media OUT.cpp]
//   zul-content preview FILE.zt|FILE.ans [CELLS.bin]   (numbered UTF-8 lines;
//                       CELLS.bin receives the cells themselves)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ansi.h"
#include "charset/cp437.h"
#include "content_set.h"
#include "markup.h"

namespace {

// Reads the whole file as raw bytes. Reaching the end of the file sets eof and fail, which is
// expected here, so only bad() (a real read error) or a failed open makes it return false.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Binary mode keeps the text's newlines exactly as given, and trunc replaces any earlier file. The
// result is the stream state after the write, so a failed open or write gives false.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Returns 2 so that every caller can end with "return Usage()", and a usage mistake exits with a
// different status from a refused content set (1).
int Usage() {
  std::cerr << "usage: zul-content build MANIFEST [--input NAME=PATH]... [--region OUT]\n"
               "                         [--tables OUT.cpp] [--pages OUT.cpp] [--media OUT.cpp]\n"
               "       zul-content preview FILE.zt|FILE.ans [CELLS.bin]\n";
  return 2;
}

// A .ans file is read as ANSI art and anything else as markup with default options, so markup
// previews start with the blank status row. Only errors are printed and warnings are not. The rows
// and the cells file are written even when there are errors, and the exit status is then 1.
int Preview(const std::string& path, const std::string& cells_out) {
  std::vector<uint8_t> data;
  if (!ReadBytes(path, data)) {
    std::cerr << path << ": cannot read\n";
    return 1;
  }
  std::string text(data.begin(), data.end());
  content::Diagnostics diagnostics;
  content::CellRows cells;
  // The name must be longer than the suffix, so "x.ans" counts as ANSI but a file named just
  // ".ans" is read as markup.
  bool ans = path.size() > 4 && path.substr(path.size() - 4) == ".ans";
  if (ans) {
    cells = content::ParseAnsi(text, path, 200, diagnostics);
  } else {
    // Files named by @art are looked up next to the previewed file. For example "issue/a.zt" gives
    // "issue", and a bare "a.zt" gives ".".
    std::string dir = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));
    content::FileLoader loader = [&](const std::string& name) -> std::optional<std::string> {
      std::vector<uint8_t> bytes;
      if (!ReadBytes(dir + "/" + name, bytes)) return std::nullopt;
      return std::string(bytes.begin(), bytes.end());
    };
    cells = content::ParseMarkup(text, path, {}, loader, diagnostics).cells;
  }
  for (int r = 0; r < cells.Rows(); ++r) {
    std::string line;
    for (int c = 0; c < content::kColumns; ++c) {
      // Each cell is two bytes, the character then its attribute, so only the even bytes of a row
      // are read. Control codes below 32 are shown as spaces.
      uint8_t ch = cells.bytes[static_cast<size_t>(r * content::kRowBytes + c * 2)];
      line += cp437::EncodeUtf8(ch < 32 ? U' ' : cp437::kToUnicode[ch]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    char number[16];
    // The row number is right-aligned in four characters and counts from 0.
    snprintf(number, sizeof number, "%4d ", r);
    std::cout << number << line << "\n";
  }
  if (!cells_out.empty()) {
    std::ofstream out(cells_out, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(cells.bytes.data()),
              static_cast<std::streamsize>(cells.bytes.size()));
  }
  for (const auto& m : diagnostics.messages) std::cerr << m << "\n";
  return diagnostics.Ok() ? 0 : 1;
}

// Options may come in any order. value() consumes the next argument and gives "" when there is
// none. --input is split at its first '=', and a repeated NAME keeps its last PATH. A second bare
// argument or an unknown flag shows the usage.
int Build(const std::vector<std::string>& args) {
  std::string manifest, region_path, tables_path, pages_path, media_path;
  content::Inputs inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : ""; };
    if (a == "--input") {
      std::string v = value();
      auto eq = v.find('=');
      if (eq == std::string::npos) return Usage();
      inputs[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--region") region_path = value();
    else if (a == "--tables") tables_path = value();
    else if (a == "--pages") pages_path = value();
    else if (a == "--media") media_path = value();
    else if (manifest.empty() && a[0] != '-') manifest = a;
    else return Usage();
  }
  if (manifest.empty()) return Usage();

  content::Diagnostics diagnostics;
  content::ContentSet set;
  // The return value is not used: diagnostics.Ok() decides whether to go on. Warnings are printed
  // whether or not the set is refused.
  content::BuildContentSet(manifest, inputs, set, diagnostics);
  for (const auto& w : diagnostics.warnings) std::cerr << w << "\n";
  if (!diagnostics.Ok()) {
    for (const auto& m : diagnostics.messages) std::cerr << m << "\n";
    std::cerr << "zul-content: the content set is refused (" << diagnostics.messages.size() << " error"
              << (diagnostics.messages.size() == 1 ? "" : "s") << ")\n";
    return 1;
  }
  // The region is made once and also passed to TablesSource, so the tables are made from the same
  // region bytes that --region writes.
  const auto region = content::MakeRegion(set);
  bool ok = true;
  if (!region_path.empty()) ok = WriteText(region_path, std::string(region.begin(), region.end()));
  // Because of the short-circuit, the outputs are written in the order given and stop at the first
  // one that fails.
  if (!tables_path.empty()) ok = ok && WriteText(tables_path, content::TablesSource(set, region));
  if (!pages_path.empty()) ok = ok && WriteText(pages_path, content::PagesSource(set));
  if (!media_path.empty()) ok = ok && WriteText(media_path, content::MediaSource(set));
  if (!ok) {
    std::cerr << "zul-content: cannot write the outputs\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  if (args[0] == "build") return Build({args.begin() + 1, args.end()});
  if (args[0] == "preview" && (args.size() == 2 || args.size() == 3)) {
    return Preview(args[1], args.size() == 3 ? args[2] : "");
  }
  return Usage();
}
