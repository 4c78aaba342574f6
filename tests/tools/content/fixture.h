// A small valid content set written to a scratch folder, for tests that
// break one of its sources at a time.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace content_test {

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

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
      "ballot ballot.zt\n";                                                // 15
  f["top.ans"] =
      "\x1b[1;33mTOP\x1b[0m\r\n"
      " Sub               Plain\r\n"
      " Article           Back\r\n";
  f["sub.ans"] = "SUB\n Week 4\n Week 3\n Week 2\n Week 1\n Program\n Back\n";
  f["a.zt"] = "# Title\n\nSome *text*.\n";
  f["p.zt"] = "Plain words.\n";
  const char* labels[4][7] = {
      {"January 25 ", "January 26", "January 27", "January 28", "January 29", "January 30", "January 31"},
      {"January 18 ", "January 19", "January 20", "January 21", "January 22", "January 23", "January 24"},
      {"January 11 ", "January 12", "January 13", "January 14", "January 15", "January 16", "January 17"},
      {"January 4 ", "January 5 ", "January 6 ", "January 7 ", "January 8 ", "January 9 ", "January 10"}};
  for (int s = 0; s < 4; ++s) {
    std::string text;
    for (int d = 0; d < 7; ++d) text += "@day \"" + std::string(labels[s][d]) + "\"\nEntry.\n";
    f["w" + std::to_string(s + 4) + ".zt"] = text;
  }
  f["logo.ans"] = Repeat("\x1b[36m\xDB\xDB LOGO\r\n", 18);  // raw code page 437
  std::string quiz = "Quiz\n";
  for (int q = 0; q < 10; ++q) {
    quiz += "@row " + std::to_string(31 + 7 * q + (q >= 7 ? 1 : 0)) + "\n@question C\nQuestion?\n\n";
    quiz += "@choice a\n@choice b\n@choice c\n@choice d\n";
  }
  quiz += "@row 102\n@questions-end\n@lines 107\n";
  f["quiz.zt"] = quiz;
  std::string ballot = "Ballot\n";
  const int sizes[5] = {4, 6, 4, 7, 7};
  for (int g = 0; g < 5; ++g) {
    ballot += "@group\n";
    for (int b = 0; b < sizes[g]; ++b) ballot += "@box choice\n";
  }
  ballot += "@lines 70\n";
  f["ballot.zt"] = ballot;
  return f;
}

inline void WriteFiles(const std::filesystem::path& dir, const std::map<std::string, std::string>& files) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
}

}  // namespace content_test
