// fuzz_seeds DIR TUNE...: the bodies of the tune sources, one file each.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tune_compiler.h"

int main(int argc, char** argv) {
  // Fewer than two arguments (an output directory and at least one tune source) exits with code 2
  // before anything is created.
  if (argc < 3) return 2;
  std::filesystem::create_directories(argv[1]);
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i]);
    std::stringstream text;
    text << in.rdbuf();
    const auto tune = tunes::CompileTune(text.str());
    // Each output file is named after the stem of its source, so tunes/intro.txt becomes
    // DIR/intro; two sources with the same stem write the same file, and the later one replaces
    // the earlier.
    const std::string name = std::filesystem::path(argv[i]).stem().string();
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(tune.body.data()),
              static_cast<std::streamsize>(tune.body.size()));
  }
  return 0;
}
