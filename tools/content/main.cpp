// zul-content: builds the magazine's content region, tables and pages from
// their sources, and appends the region to a built program.
//
//   zul-content build MANIFEST [--input NAME=PATH]... [--closing FILE]
//                     [--region OUT] [--tables OUT.cpp] [--pages OUT.cpp]
//   zul-content append EXE REGION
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

bool ReadBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

int Usage() {
  std::cerr << "usage: zul-content build MANIFEST [--input NAME=PATH]... [--closing FILE]\n"
               "                         [--region OUT] [--tables OUT.cpp] [--pages OUT.cpp]\n"
               "       zul-content append EXE REGION\n"
               "       zul-content preview FILE.zt|FILE.ans [CELLS.bin]\n";
  return 2;
}

int Preview(const std::string& path, const std::string& cells_out) {
  std::vector<uint8_t> data;
  if (!ReadBytes(path, data)) {
    std::cerr << path << ": cannot read\n";
    return 1;
  }
  std::string text(data.begin(), data.end());
  content::Diagnostics diagnostics;
  content::CellRows cells;
  bool ans = path.size() > 4 && path.substr(path.size() - 4) == ".ans";
  if (ans) {
    cells = content::ParseAnsi(text, path, 200, diagnostics);
  } else {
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
      uint8_t ch = cells.bytes[static_cast<size_t>(r * content::kRowBytes + c * 2)];
      line += cp437::EncodeUtf8(ch < 32 ? U' ' : cp437::kToUnicode[ch]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    char number[16];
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

int Append(const std::string& exe, const std::string& region_path) {
  std::vector<uint8_t> region;
  if (!ReadBytes(region_path, region)) {
    std::cerr << region_path << ": cannot read\n";
    return 1;
  }
  std::ofstream out(exe, std::ios::binary | std::ios::app);
  out.write(reinterpret_cast<const char*>(region.data()), static_cast<std::streamsize>(region.size()));
  if (!out) {
    std::cerr << exe << ": cannot append the content region\n";
    return 1;
  }
  return 0;
}

int Build(const std::vector<std::string>& args) {
  std::string manifest, closing_path, region_path, tables_path, pages_path;
  content::Inputs inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : ""; };
    if (a == "--input") {
      std::string v = value();
      auto eq = v.find('=');
      if (eq == std::string::npos) return Usage();
      inputs[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--closing") closing_path = value();
    else if (a == "--region") region_path = value();
    else if (a == "--tables") tables_path = value();
    else if (a == "--pages") pages_path = value();
    else if (manifest.empty() && a[0] != '-') manifest = a;
    else return Usage();
  }
  if (manifest.empty()) return Usage();

  content::Diagnostics diagnostics;
  content::ContentSet set;
  content::BuildContentSet(manifest, inputs, set, diagnostics);
  std::vector<uint8_t> closing;
  if (!closing_path.empty()) {
    if (!ReadBytes(closing_path, closing) || closing.size() != content::kClosingBytes) {
      diagnostics.Error(closing_path, 0, "the closing picture is 64,000 pixel bytes and a 768-byte palette");
    } else {
      for (size_t i = 64000; i < closing.size(); ++i) {
        if (closing[i] > 63) {
          diagnostics.Error(closing_path, 0, "palette values are 6-bit (0 to 63)");
          break;
        }
      }
    }
  } else if (!region_path.empty()) {
    diagnostics.Error(manifest, 0, "a region needs --closing FILE");
  }
  if (!diagnostics.Ok()) {
    for (const auto& m : diagnostics.messages) std::cerr << m << "\n";
    std::cerr << "zul-content: the content set is refused (" << diagnostics.messages.size() << " error"
              << (diagnostics.messages.size() == 1 ? "" : "s") << ")\n";
    return 1;
  }
  auto region = content::MakeRegion(set, closing);
  bool ok = true;
  if (!region_path.empty()) {
    std::ofstream out(region_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(region.data()), static_cast<std::streamsize>(region.size()));
    ok = ok && static_cast<bool>(out);
  }
  if (!tables_path.empty()) { ok = ok && WriteText(tables_path, content::TablesSource(set, region)); }
  if (!pages_path.empty()) ok = ok && WriteText(pages_path, content::PagesSource(set));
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
  if (args[0] == "append" && args.size() == 3) return Append(args[1], args[2]);
  if (args[0] == "build") return Build({args.begin() + 1, args.end()});
  if (args[0] == "preview" && (args.size() == 2 || args.size() == 3)) {
    return Preview(args[1], args.size() == 3 ? args[2] : "");
  }
  return Usage();
}
