// The child's drive C:: a host directory of its own (pc::Config's
// child_drive), in which every DOS name the child gives is resolved in DOS
// terms. Names are upper-case 8.3, matched case-insensitively to the host's
// entries; `..` never climbs above the root; a link is never a way through;
// device names are devices wherever they stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/host_files.h"

namespace pc::drive {

enum class Device : uint8_t { Console, Null, Printer };

// A directory of the drive: the host names of its path from the root.
using Directory = std::vector<std::string>;

// What a name resolves to: a device, or an entry of a directory of the
// drive (which may not exist yet), or a DOS error.
struct Resolved {
  uint16_t error = 0;  // 3 (path not found) or 5 (access denied); 0 when resolved
  std::optional<Device> device;
  Directory directory;            // where the entry is
  std::string name;               // its host name: the existing entry's, else the DOS name
  std::string host_path;          // the drive's root, the directory and the name
  std::optional<DirEntry> entry;  // the existing entry
};

// `dos_name` (an optional "C:", "\" or "/" as separators) from the child's
// current directory. The entry may be of any kind: the caller tells a file
// from a directory or a link.
Resolved Resolve(const std::string& dos_name, const Directory& current);

// A directory for chdir: error 3 unless it exists as a directory.
Resolved ResolveDirectory(const std::string& dos_name, const Directory& current);

// The DOS form of a name: upper-case, the name cut to 8 characters and the
// extension to 3; nothing when DOS would not take it (a control character,
// a separator, a wildcard, a second dot, a character above 7Fh).
std::optional<std::string> DosName(const std::string& name);

// `directory` as DOS shows it, without the drive and the leading "\".
std::string DosPath(const Directory& directory);

// The host path of a directory of the drive.
std::string HostPath(const Directory& directory);

// A find-first pattern: its directory resolved as for Resolve, and the last
// component (? and * as DOS takes them) in `name`.
Resolved ResolvePattern(const std::string& dos_name, const Directory& current);

// The entries of a directory whose DOS names match a pattern, in the host's
// order, each with its DOS name.
struct Match {
  std::string dos_name;
  DirEntry entry;
};
std::vector<Match> Search(const Directory& directory, const std::string& pattern);

}  // namespace pc::drive
