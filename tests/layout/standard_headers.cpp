// A module's use of the standard library: with pc/forbidden.h force-included,
// any standard header may still be included, and the names the guard takes
// away for the host's calls stay usable where they mean something else.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

int UseTheStandardLibrary() {
  std::vector<int> marks = {1, 2, 3, 2};
  marks.erase(std::remove(marks.begin(), marks.end(), 2), marks.end());
  std::list<int> items = {1, 2};
  items.remove(1);
  std::ostringstream text;
  text.write("Thank you", 9);
  text << std::setw(4) << std::hex << 255;
  std::mt19937 noise(1993);
  const std::regex name("[A-Z]{1,8}\\.ZUL");
  const std::filesystem::path file = std::filesystem::path("VOTING.ZUL").filename();
  const std::chrono::milliseconds delay_ms(250);
  return static_cast<int>(marks.size() + items.size() + text.str().size() + noise() % 2 + delay_ms.count()) +
         std::regex_match(file.string(), name);
}
