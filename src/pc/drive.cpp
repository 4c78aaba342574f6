// The child's drive: DOS names resolved one component at a time against the
// host's entries, each directory on the way a real directory (never a link)
// reached from the root.
#include "pc/drive.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "pc/clock.h"
#include "pc/dos.h"

namespace pc::drive {
namespace {

struct DeviceName {
  std::string_view name;
  Device device;
};
constexpr std::array<DeviceName, 12> kDevices = {{
    {"CON", Device::Console},
    {"NUL", Device::Null},
    {"AUX", Device::Null},
    {"PRN", Device::Printer},
    {"COM1", Device::Null},
    {"COM2", Device::Null},
    {"COM3", Device::Null},
    {"COM4", Device::Null},
    {"LPT1", Device::Printer},
    {"LPT2", Device::Null},
    {"LPT3", Device::Null},
    {"CLOCK$", Device::Null},
}};

constexpr size_t kLongestPath = 63;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool Separator(char c) { return c == '\\' || c == '/'; }

// Characters DOS takes in a name; `wildcards` lets ? and * through.
bool NameCharacter(char c, bool wildcards) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return false;
  if (c == '?' || c == '*') return wildcards;
  return std::string_view(R"("+,./:;<=>[\]|)").find(c) == std::string_view::npos;
}

// The name cut to 8.3 and upper-cased, or nothing when DOS would refuse it.
std::optional<std::string> Form(const std::string& name, bool wildcards) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty()) return std::nullopt;
  for (const std::string* part : {&base, &ext}) {
    for (char c : *part) {
      if (!NameCharacter(c, wildcards)) return std::nullopt;
    }
  }
  std::string form = base.substr(0, 8);
  if (!ext.empty()) form += "." + ext.substr(0, 3);
  std::transform(form.begin(), form.end(), form.begin(), Upper);
  return form;
}

std::optional<Device> DeviceOf(std::string component) {
  if (!component.empty() && component.back() == ':') component.pop_back();  // "PRN:"
  std::string base = component.substr(0, component.find('.'));
  std::transform(base.begin(), base.end(), base.begin(), Upper);
  for (const DeviceName& d : kDevices) {
    if (d.name == base) return d.device;
  }
  return std::nullopt;
}

std::vector<DirEntry> Entries(const Directory& directory) {
  std::vector<DirEntry> entries;
  HostFiles* files = CurrentConfig().files;
  if (files == nullptr || files->List(HostPath(directory), entries) != 0) entries.clear();
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

// The entry whose DOS name is `dos_name`: the one of exactly that name
// first, then the first by host name.
std::optional<DirEntry> Find(const Directory& directory, const std::string& dos_name) {
  const std::vector<DirEntry> entries = Entries(directory);
  for (const DirEntry& e : entries) {
    if (e.name == dos_name) return e;
  }
  for (const DirEntry& e : entries) {
    if (DosName(e.name) == dos_name) return e;
  }
  return std::nullopt;
}

Resolved Failed(uint16_t error) {
  Resolved r;
  r.error = error;
  return r;
}

// The components of a name after its drive, and where they start from;
// false when the drive is not C: or there is no drive at all.
bool Split(const std::string& dos_name, const Directory& current, Directory& start,
           std::vector<std::string>& parts) {
  if (CurrentConfig().child_drive.empty()) return false;
  std::string_view s = dos_name;
  if (s.size() >= 2 && s[1] == ':') {
    if (Upper(s[0]) != 'C') return false;
    s.remove_prefix(2);
  }
  start = (!s.empty() && Separator(s[0])) ? Directory{} : current;
  if (!s.empty() && Separator(s[0])) s.remove_prefix(1);
  parts.clear();
  size_t at = 0;
  for (;;) {
    const size_t end = std::min(s.find('\\', at), s.find('/', at));
    parts.emplace_back(s.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return true;
}

// Walks `parts` down from `directory`: "." stays, ".." goes up but never
// above the root, anything else must be a real directory.
bool Walk(Directory& directory, const std::vector<std::string>& parts, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const std::string& part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      if (directory.empty()) return false;
      directory.pop_back();
      continue;
    }
    const std::optional<std::string> form = DosName(part);
    if (!form) return false;
    const std::optional<DirEntry> entry = Find(directory, *form);
    if (!entry || entry->kind != DirEntry::Kind::Directory) return false;
    directory.push_back(entry->name);
  }
  return true;
}

// Resolves all but the last component; the last is left in `last`.
std::optional<Resolved> Parent(const std::string& dos_name, const Directory& current, std::string& last) {
  Directory directory;
  std::vector<std::string> parts;
  if (!Split(dos_name, current, directory, parts)) return std::nullopt;
  if (!Walk(directory, parts, parts.size() - 1)) return std::nullopt;
  last = parts.back();
  Resolved r;
  r.directory = std::move(directory);
  return r;
}

}  // namespace

std::optional<std::string> DosName(const std::string& name) { return Form(name, false); }

std::string DosPath(const Directory& directory) {
  std::string path;
  for (const std::string& d : directory) {
    if (!path.empty()) path += '\\';
    path += DosName(d).value_or(d);
  }
  return path;
}

std::string HostPath(const Directory& directory) {
  std::string path = CurrentConfig().child_drive;
  for (const std::string& d : directory) path += "/" + d;
  return path;
}

Resolved Resolve(const std::string& dos_name, const Directory& current) {
  std::string last;
  std::optional<Resolved> r = Parent(dos_name, current, last);
  if (!r) return Failed(dos::kPathNotFound);
  if (const auto device = DeviceOf(last)) {
    r->device = device;
    return *r;
  }
  // "." and ".." name directories, never files; above the root is nowhere.
  if (last == "..") return Failed(r->directory.empty() ? dos::kPathNotFound : dos::kAccessDenied);
  if (last == ".") return Failed(dos::kAccessDenied);
  const std::optional<std::string> form = DosName(last);
  if (!form) return Failed(dos::kPathNotFound);
  r->entry = Find(r->directory, *form);
  r->name = r->entry ? r->entry->name : *form;
  r->host_path = HostPath(r->directory) + "/" + r->name;
  return *r;
}

Resolved ResolveDirectory(const std::string& dos_name, const Directory& current) {
  Directory directory;
  std::vector<std::string> parts;
  if (!Split(dos_name, current, directory, parts)) return Failed(dos::kPathNotFound);
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();  // "SUB\" is SUB
  // An empty name is the current directory only after a drive ("C:").
  if (parts.size() == 1 && parts[0].empty()) {
    if (dos_name.empty()) return Failed(dos::kPathNotFound);
    parts.clear();
  }
  // DOS keeps a current directory of at most 63 characters.
  if (!Walk(directory, parts, parts.size()) || DosPath(directory).size() > kLongestPath) {
    return Failed(dos::kPathNotFound);
  }
  Resolved r;
  r.directory = std::move(directory);
  r.host_path = HostPath(r.directory);
  return r;
}

Resolved ResolvePattern(const std::string& dos_name, const Directory& current) {
  std::string last;
  std::optional<Resolved> r = Parent(dos_name, current, last);
  if (!r) return Failed(dos::kPathNotFound);
  const std::optional<std::string> form = Form(last, true);
  if (!form) return Failed(dos::kPathNotFound);
  r->name = *form;
  return *r;
}

std::vector<Match> Search(const Directory& directory, const std::string& pattern) {
  // Both sides as the 11 characters of a directory entry: ? matches any,
  // * fills the rest of its field with ?.
  const auto fields = [](const std::string& name) {
    std::string fcb(11, ' ');
    const size_t dot = name.find('.');
    const std::string parts[2] = {name.substr(0, dot), dot == std::string::npos ? "" : name.substr(dot + 1)};
    for (int f = 0; f < 2; ++f) {
      const size_t at = f == 0 ? 0 : 8, width = f == 0 ? 8 : 3;
      for (size_t i = 0; i < width && i < parts[f].size(); ++i) {
        if (parts[f][i] == '*') {
          std::fill(fcb.begin() + static_cast<ptrdiff_t>(at + i),
                    fcb.begin() + static_cast<ptrdiff_t>(at + width), '?');
          break;
        }
        fcb[at + i] = parts[f][i];
      }
    }
    return fcb;
  };
  const std::string want = fields(pattern);
  std::vector<Match> matches;
  for (const DirEntry& e : Entries(directory)) {
    if (e.kind == DirEntry::Kind::Other) continue;
    const std::optional<std::string> name = DosName(e.name);
    if (!name) continue;
    const std::string have = fields(*name);
    bool match = true;
    for (size_t i = 0; i < 11 && match; ++i) match = want[i] == '?' || want[i] == have[i];
    if (match) matches.push_back({*name, e});
  }
  return matches;
}

}  // namespace pc::drive
