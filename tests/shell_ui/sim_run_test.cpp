// A whole run of zulander-sim through the menus and the viewer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SimRun, MenusSubMenuArticleAndOutWithEsc) {
  const fs::path out = fs::temp_directory_path() / ("zul-menus-run-" + std::to_string(::getpid()));
  const std::string command = std::string(ZUL_BUILD_DIR) + "/bin/zulander-sim --max-time 60" +
                              " --exe " + ZUL_BUILD_DIR + "/data/content/region.bin" +
                              " --script " + ZUL_SOURCE_DIR + "/tests/scripts/menus.zsim" +
                              " --out " + out.string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  std::stringstream final_text;
  final_text << std::ifstream(out / "final.txt").rdbuf();
  fs::remove_all(out);

  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_TRUE(final_text.str().starts_with("Thank you for your interest in Zulander.\n"
                                           "Send comments to "))
      << final_text.str();
}

}  // namespace
