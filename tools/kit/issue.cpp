// Loading an issue and writing a magazine over a player.
#include "issue.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "elf_image.h"

namespace kit {

// Warnings and messages are printed even when loading succeeds. The region is made first because
// TableImages takes it.
bool LoadIssue(const std::string& dir, const content::Inputs& inputs, Issue& out) {
  content::Diagnostics d;
  content::BuildContentSet(dir + "/issue.zcm", inputs, out.set, d);
  for (const auto& w : d.warnings) std::cerr << w << "\n";
  for (const auto& m : d.messages) std::cerr << m << "\n";
  if (!d.Ok()) return false;
  out.region = content::MakeRegion(out.set);
  out.tables = content::TableImages(out.set, out.region);
  return true;
}

std::string WriteMagazine(const Issue& issue, const std::string& player, const std::string& path) {
  std::ifstream in(player, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  // A file that cannot be opened leaves the stream failed without eof and ends here. A file that
  // opens but is empty ends at the next check.
  if (!in && !in.eof()) return player + ": cannot be read";
  if (file.empty()) return player + ": cannot be read (is zulander installed beside zulander-kit?)";
  ElfImage image;
  std::string refused = ReadElf(file, image);
  if (refused.empty()) refused = PatchTables(image, issue.tables);
  if (!refused.empty()) return player + " " + refused;
  // The magazine is the patched image followed by the region, made executable.
  return WriteFile(path, {&image.bytes, &issue.region}, 0755);
}

// Writes to path.part and renames it over `path`, so `path` never holds a half-written file. On
// any failure the .part file is removed.
std::string WriteFile(const std::string& path, std::initializer_list<const std::vector<uint8_t>*> parts,
                      unsigned mode) {
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const auto* part : parts) {
      out.write(reinterpret_cast<const char*>(part->data()), static_cast<std::streamsize>(part->size()));
    }
    if (!out.flush()) {
      std::remove(temp.c_str());
      return path + ": cannot be written";
    }
  }
  if (::chmod(temp.c_str(), mode) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return path + ": cannot be written";
  }
  return "";
}

// Uses /proc/self/exe. When it cannot be read, the bare name is returned. Beside("") yields this
// program's folder with a trailing separator.
std::string Beside(const std::string& name) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? name : (self.parent_path() / name).string();
}

// `argv` points into the strings of `args`, which is held by value until return. execv does not
// search PATH, so args[0] must be a path. A child that fails chdir or execv exits with 127, and
// the parent returns that as an ordinary status, not -1.
int RunProgram(const std::string& dir, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) == 0) execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kit
