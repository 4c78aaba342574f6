// The tune text form: a header of keywords, instrument records, an order
// list and patterns of tracker-style lines.
#include "tune_compiler.h"

#include "rad_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tunes {
namespace {

// Signature and version byte, which the body leaves out; pattern offsets count from the RAD file's
// start, so this is added to positions in the body.
constexpr uint32_t kHeaderLength = 17;

// One channel's cell on a pattern line, held as the values the RAD bytes store.
struct Entry {
  int channel = 0;
  int note = 0;  // note byte value without the instrument bit; 0 = none
  int instrument = 0;
  // Effect 0 to 15; the parameter, 0 to 255, is written only when the effect is nonzero.
  int effect = 0;
  int param = 0;
};

// A pattern line number, 0 to 63, and its cells that hold something.
struct Line {
  int number = 0;
  std::vector<Entry> entries;
};

// Every parse error names the line of the text it came from.
[[noreturn]] void Fail(int line_no, const std::string& what) {
  throw std::runtime_error("line " + std::to_string(line_no) + ": " + what);
}

// The whole string must parse in the given base and fall within lo to hi; a stoi exception,
// trailing characters and range errors all give the same message. Leading spaces and a sign are
// accepted, so "+5" reads as 5.
int ParseInt(const std::string& s, int base, int lo, int hi, int line_no, const char* what) {
  size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(s, &used, base);
  } catch (const std::exception&) { Fail(line_no, std::string("bad ") + what + " '" + s + "'"); }
  if (used != s.size() || v < lo || v > hi) { Fail(line_no, std::string("bad ") + what + " '" + s + "'"); }
  return v;
}

// Strips spaces, tabs and carriage returns from both ends; an all-blank string gives "".
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// "C-4", "C#4" ... "B-7", "C-8"; or "off"; or "---". A C is the top note
// (12) of the octave below, as the format counts notes from C sharp.
int ParseNote(const std::string& s, int line_no) {
  if (s == "---") return 0;
  if (s == "off") return 0x0F;
  static const std::map<std::string, int> names = {{"C-", 0}, {"C#", 1}, {"D-", 2},  {"D#", 3},
                                                   {"E-", 4}, {"F-", 5}, {"F#", 6},  {"G-", 7},
                                                   {"G#", 8}, {"A-", 9}, {"A#", 10}, {"B-", 11}};
  if (s.size() != 3) Fail(line_no, "bad note '" + s + "'");
  const auto it = names.find(s.substr(0, 2));
  if (it == names.end() || s[2] < '0' || s[2] > '8') Fail(line_no, "bad note '" + s + "'");
  int octave = s[2] - '0';
  int note = it->second;
  // "C-5" becomes note 12 of octave 4, byte 4Ch; "C-0" drops to octave -1 and is refused, while
  // "C-8" gives 7Ch.
  if (note == 0) {
    note = 12;
    --octave;
  }
  if (octave < 0 || octave > 7) Fail(line_no, "note out of range '" + s + "'");
  // Octave in bits 4 to 6, note in the low nibble: "A-3" gives 39h.
  return (octave << 4) | note;
}

// A cell is exactly four words; "--" means no instrument, and an effect is one hex digit and two
// more for the parameter, so "A05" gives effect 10, parameter 5.
Entry ParseEntry(const std::string& field, int line_no) {
  std::istringstream in(field);
  std::string ch, note, inst, effect, extra;
  if (!(in >> ch >> note >> inst >> effect) || (in >> extra)) {
    Fail(line_no, "an entry is: channel note instrument effect, not '" + field + "'");
  }
  Entry e;
  e.channel = ParseInt(ch, 10, 0, 8, line_no, "channel");
  e.note = ParseNote(note, line_no);
  e.instrument = inst == "--" ? 0 : ParseInt(inst, 10, 0, 31, line_no, "instrument");
  if (effect != "---") {
    if (effect.size() != 3) Fail(line_no, "bad effect '" + effect + "'");
    e.effect = ParseInt(effect.substr(0, 1), 16, 0, 15, line_no, "effect");
    e.param = ParseInt(effect.substr(1), 16, 0, 255, line_no, "effect parameter");
  }
  // Without a note the instrument is stored but ignored; bit 4 would need the note byte.
  if (e.note == 0 && e.instrument > 15) Fail(line_no, "instrument 16-31 needs a note");
  return e;
}

// Writes a 16-bit value low byte first at a position already allocated.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Reads the whole file as bytes, in binary mode so no line endings change.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Only the first fault is reported; unplayed reports are ignored.
std::vector<uint8_t> RadBody(const std::vector<uint8_t>& file) {
  RadTune rad = ReadRad(file);
  if (!rad.faults.empty()) {
    throw std::runtime_error("byte " + std::to_string(rad.faults[0].offset) + ": " + rad.faults[0].message);
  }
  return rad.body;
}

// Reads the text a line at a time, gathering header values, instruments, order entries and
// patterns; lines of a pattern attach to the latest "pattern" keyword. Then a "rad" line supplies
// the whole body; otherwise the body is written as flags, description, instruments in ascending
// number, a zero, order length and entries, the 64-byte offset table, and the patterns in
// ascending number.
CompiledTune CompileTune(const std::string& text, const std::string& directory) {
  CompiledTune tune;
  std::string description;
  bool has_description = false;
  // -1 means no speed was given, which is refused only when no RAD file is named.
  int speed = -1;
  bool slow = false;
  std::map<int, std::array<uint8_t, 11>> instruments;
  std::vector<uint8_t> order;
  std::map<int, std::vector<Line>> patterns;
  // Points into patterns; std::map nodes do not move when other patterns are added, so the pointer
  // stays valid.
  std::vector<Line>* pattern = nullptr;
  std::string rad_path;

  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  while (std::getline(in, raw)) {
    ++line_no;
    const std::string s = Trim(raw);
    if (s.empty() || s[0] == '#') continue;  // '#' also writes sharps, so only whole lines
    std::istringstream words(s);
    std::string key;
    words >> key;
    // For "instrument" and "order" the words stream is read instead of rest.
    const std::string rest = Trim(s.substr(key.size()));
    if (key == "title") {
      tune.title = rest;
      if (rest.empty() || rest.size() > 29) Fail(line_no, "a title has 1 to 29 characters");
    } else if (key == "description") {
      description = rest;
      has_description = true;
    } else if (key == "speed") {
      // Speed fills the low five bits of the flags byte, hence 0 to 31.
      speed = ParseInt(rest, 10, 0, 31, line_no, "speed");
    } else if (key == "timer") {
      if (rest != "normal" && rest != "slow") Fail(line_no, "timer is normal or slow");
      slow = rest == "slow";
    } else if (key == "rad") {
      if (rest.empty() || rest.find('/') != std::string::npos) Fail(line_no, "rad names a file next to this one");
      // The check above keeps the file in directory, which the error message below relies on to
      // strip the prefix.
      rad_path = directory + "/" + rest;
    } else if (key == "instrument") {
      std::string n;
      words >> n;
      const int number = ParseInt(n, 10, 1, 31, line_no, "instrument number");
      std::array<uint8_t, 11> record{};
      for (auto& b : record) {
        std::string hex;
        if (!(words >> hex)) Fail(line_no, "an instrument has 11 bytes");
        b = static_cast<uint8_t>(ParseInt(hex, 16, 0, 255, line_no, "instrument byte"));
      }
      if (instruments.count(number)) Fail(line_no, "instrument defined twice");
      instruments[number] = record;
    } else if (key == "order") {
      std::string w;
      // Each word is a pattern number or "jump:N"; several order lines append to one list.
      while (words >> w) {
        if (w.rfind("jump:", 0) == 0) {
          // A jump carries bit 7: jump:3 is stored as 83h.
          order.push_back(
              static_cast<uint8_t>(0x80 | ParseInt(w.substr(5), 10, 0, 127, line_no, "jump target")));
        } else {
          order.push_back(static_cast<uint8_t>(ParseInt(w, 10, 0, 31, line_no, "pattern")));
        }
      }
    } else if (key == "pattern") {
      const int p = ParseInt(rest, 10, 0, 31, line_no, "pattern number");
      if (patterns.count(p)) Fail(line_no, "pattern defined twice");
      pattern = &patterns[p];
    } else {
      // A pattern line: "LL | ch note inst effect | ...".
      if (!pattern) Fail(line_no, "unknown keyword '" + key + "'");
      std::vector<std::string> fields;
      std::string field;
      std::istringstream parts(s);
      while (std::getline(parts, field, '|')) fields.push_back(Trim(field));
      Line line;
      line.number = ParseInt(fields[0], 10, 0, 63, line_no, "line number");
      if (!pattern->empty() && pattern->back().number >= line.number) { Fail(line_no, "lines must ascend"); }
      for (size_t k = 1; k < fields.size(); ++k) {
        // Empty cells, from "||" or a trailing bar, are skipped.
        if (fields[k].empty()) continue;
        Entry e = ParseEntry(fields[k], line_no);
        // Cells with no note, instrument or effect are dropped, and a line left with none is not
        // stored, so it takes no part in the ascending check.
        if (e.note != 0 || e.instrument != 0 || e.effect != 0) line.entries.push_back(e);
      }
      if (!line.entries.empty()) pattern->push_back(line);
    }
  }
  // A title is needed even when the body comes from a RAD file.
  if (tune.title.empty()) throw std::runtime_error("the tune has no title");
  if (!rad_path.empty()) {
    try {
      tune.body = RadBody(ReadFile(rad_path));
    } catch (const std::exception& e) {
      throw std::runtime_error(rad_path.substr(directory.size() + 1) + ": " + e.what());
    }
    // The text's speed, order, instruments and patterns are ignored once a RAD file gives the
    // body.
    return tune;
  }
  if (speed < 0) throw std::runtime_error("the tune has no speed");
  // The order length is stored as a single byte.
  if (order.empty() || order.size() > 255) throw std::runtime_error("the order list has 1 to 255 entries");
  if (order[0] & 0x80) throw std::runtime_error("the order list starts with a pattern");
  // Jump targets are not checked against the list length here.
  for (uint8_t o : order) {
    if (!(o & 0x80) && !patterns.count(o)) {
      throw std::runtime_error("the order list names absent pattern " + std::to_string(o));
    }
  }

  std::vector<uint8_t>& b = tune.body;
  // Speed 6 with a slow timer and a description gives C6h.
  b.push_back(static_cast<uint8_t>((has_description ? 0x80 : 0) | (slow ? 0x40 : 0) | speed));
  if (has_description) {
    b.insert(b.end(), description.begin(), description.end());
    b.push_back(0);
  }
  for (const auto& [n, record] : instruments) {
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), record.begin(), record.end());
  }
  b.push_back(0);
  b.push_back(static_cast<uint8_t>(order.size()));
  b.insert(b.end(), order.begin(), order.end());
  const size_t table = b.size();
  // Every pattern not written keeps a zero offset, which the reader treats as absent.
  b.resize(b.size() + 64, 0);
  // Patterns are written in ascending number, including ones the order list never names.
  for (const auto& [p, lines] : patterns) {
    if (lines.empty()) throw std::runtime_error("pattern " + std::to_string(p) + " is empty");
    // Only each pattern's start must fit the 16-bit offset; a body of 200 bytes puts the next
    // pattern at 217.
    if (b.size() + kHeaderLength > 0xFFFF) throw std::runtime_error("the tune is too long");
    Put16(b, table + 2 * static_cast<size_t>(p), static_cast<uint32_t>(b.size() + kHeaderLength));
    for (size_t li = 0; li < lines.size(); ++li) {
      const Line& line = lines[li];
      b.push_back(static_cast<uint8_t>(line.number | (li + 1 == lines.size() ? 0x80 : 0)));
      for (size_t ei = 0; ei < line.entries.size(); ++ei) {
        const Entry& e = line.entries[ei];
        b.push_back(static_cast<uint8_t>(e.channel | (ei + 1 == line.entries.size() ? 0x80 : 0)));
        // Instrument bit 4 moves to note bit 7: instrument 19 with note 45h gives C5h here and 30h
        // | effect next.
        b.push_back(static_cast<uint8_t>(e.note | ((e.instrument & 0x10) << 3)));
        b.push_back(static_cast<uint8_t>(((e.instrument & 0x0F) << 4) | e.effect));
        if (e.effect != 0) b.push_back(static_cast<uint8_t>(e.param));
      }
    }
  }
  return tune;
}

// Builds the shared body pool and one TuneRow per program slot, repeating the given tunes in turn.
TunePool MakeTunePool(const std::vector<CompiledTune>& tunes) {
  if (tunes.empty() || tunes.size() > music::kTuneCount) {
    throw std::runtime_error("an issue has 1 to 11 tunes");
  }
  TunePool pool;
  std::vector<uint32_t> offsets;
  for (const CompiledTune& tune : tunes) {
    // A body found anywhere in the pool so far, even spanning two earlier bodies, reuses that
    // offset instead of being stored again.
    const auto found = std::search(pool.bodies.begin(), pool.bodies.end(), tune.body.begin(), tune.body.end());
    // An empty body would match at the pool's start; it takes the pool's current end as its offset
    // instead.
    if (found != pool.bodies.end() && !tune.body.empty()) {
      offsets.push_back(static_cast<uint32_t>(found - pool.bodies.begin()));
      continue;
    }
    offsets.push_back(static_cast<uint32_t>(pool.bodies.size()));
    pool.bodies.insert(pool.bodies.end(), tune.body.begin(), tune.body.end());
  }
  if (pool.bodies.size() > music::kTuneBodyBytes) {
    throw std::runtime_error("the tunes have " + std::to_string(pool.bodies.size()) +
                             " bytes together; the program holds at most " +
                             std::to_string(music::kTuneBodyBytes));
  }
  // Every row is filled: with three tunes, row 4 plays tune 1, since 4 mod 3 is 1.
  for (size_t k = 0; k < music::kTuneCount; ++k) {
    const CompiledTune& tune = tunes[k % tunes.size()];
    music::TuneRow row{};
    row.BodyOffset = offsets[k % tunes.size()];
    row.BodySize = static_cast<uint32_t>(tune.body.size());
    // The title is stored as a length byte followed by at most 29 characters.
    const size_t length = std::min<size_t>(tune.title.size(), 29);
    row.TuneTitle[0] = static_cast<uint8_t>(length);
    std::memcpy(row.TuneTitle + 1, tune.title.data(), length);
    pool.rows.push_back(row);
  }
  return pool;
}

}  // namespace tunes
