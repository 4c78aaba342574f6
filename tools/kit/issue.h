// An issue folder as the kit reads it: its manifest (issue.zcm) and every
// source it names, checked, with the region and the tables they give.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "content_set.h"

namespace kit {

struct Issue {
  content::ContentSet set;
  std::vector<uint8_t> region;
  std::map<std::string, std::vector<uint8_t>> tables;  // by table name
};

// Reads DIR/issue.zcm. Prints every warning and fault to standard error;
// returns false when there is a fault.
bool LoadIssue(const std::string& dir, const content::Inputs& inputs, Issue& out);

// The program `player` (a zulander of this version) with the issue's tables
// and region, written to `path` (through a temporary file beside it). Returns
// the reason when it cannot, else an empty string.
std::string WriteMagazine(const Issue& issue, const std::string& player, const std::string& path);

// Writes the parts one after the other to `path` (through a temporary file
// beside it) with the permissions `mode`. Returns the reason when it cannot,
// else an empty string.
std::string WriteFile(const std::string& path, std::initializer_list<const std::vector<uint8_t>*> parts,
                      unsigned mode);

// A program installed beside this one (zulander, zulander-sim).
std::string Beside(const std::string& name);

// Runs the program args[0] in the folder `dir` and waits for it: its exit
// status, or -1 when it could not run or ended by a signal.
int RunProgram(const std::string& dir, std::vector<std::string> args);

}  // namespace kit
