// The RAD version 1 layout: a 16-byte signature and the version byte 10h,
// the flags byte, an optional description ending in a zero byte, the
// instrument list, the order list, 32 pattern offsets from the file's start,
// then the patterns' stored lines.
#include "rad_reader.h"

#include <algorithm>
#include <map>
#include <set>

namespace tunes {
namespace {

// The 16 signature characters; the array's closing zero is never compared, because Run checks
// exactly 16 bytes.
constexpr char kSignature[] = "RAD by REALiTY!!";
// Signature plus version byte; the body copied out starts at this offset, with the flags byte.
constexpr size_t kHeaderLength = 17;
// Each pattern offset takes two bytes, low byte first, so the offset table is 64 bytes long.
constexpr int kPatterns = 32;

// Makes one pass over a RAD file and fills a RadTune: problems that stop the tune go to faults,
// which keep the body from being copied, and things the engine skips go to unplayed. It also
// gathers the defined instruments, the first use of each instrument and each pattern's start,
// which the later checks read.
class Walker {
 public:
  // Holds references only, so the file and the RadTune must outlive the walker.
  explicit Walker(const std::vector<uint8_t>& file, RadTune& out) : f_(file), out_(out) {}

  // Returns at the first fault in the header, instrument list, order list or table, since each
  // later position depends on earlier lengths; a bad pattern offset is only cleared, so the order
  // list and the other patterns are still checked.
  void Run() {
    if (f_.size() < kHeaderLength || !std::equal(kSignature, kSignature + 16, f_.begin())) {
      Fault(0, "not a RAD file (it does not start with the tracker's signature)");
      return;
    }
    // The version is shown as two nibbles: byte 0x21 reads "2.1".
    if (f_[16] != 0x10) {
      Fault(16, "RAD version " + std::to_string(f_[16] >> 4) + "." + std::to_string(f_[16] & 15) +
                    "; only version 1 plays");
      return;
    }
    size_t p = kHeaderLength;
    if (!Has(p, 1, "the file ends before its flags byte")) return;
    const uint8_t flags = f_[p++];
    // Bit 7 of the flags marks a description; the scan stops on its zero byte, and Has then
    // confirms one was found before p steps past it.
    if (flags & 0x80) {
      while (p < f_.size() && f_[p] != 0) ++p;
      if (!Has(p++, 1, "the description has no end")) return;
    }
    for (;;) {
      if (!Has(p, 1, "the instrument list has no end")) return;
      const uint8_t n = f_[p];
      if (n == 0) break;
      // Each record is the number and 11 bytes, 12 in all; a repeated number is not refused, the
      // set just holds it once.
      if (n > 31) return Fault(p, "instrument number " + std::to_string(n) + " (they run from 1 to 31)");
      if (!Has(p + 1, 11, "instrument " + std::to_string(n) + " runs past the file's end")) return;
      defined_.insert(n);
      p += 12;
    }
    // Steps over the zero that ended the instrument list.
    ++p;
    if (!Has(p, 1, "the file ends before its order list")) return;
    const size_t length = f_[p];
    const size_t order = p + 1;
    if (length == 0) return Fault(p, "the order list is empty");
    if (!Has(order, length, "the order list runs past the file's end")) return;
    const size_t table = order + length;
    if (!Has(table, 2 * kPatterns, "the pattern offsets run past the file's end")) return;
    const size_t data = table + 2 * kPatterns;
    for (int k = 0; k < kPatterns; ++k) {
      const size_t at = table + 2 * static_cast<size_t>(k);
      // Little-endian: bytes 34h 12h give offset 1234h; zero means the pattern is absent.
      start_[k] = f_[at] | static_cast<size_t>(f_[at + 1]) << 8;
      // With the data starting at 100 and a 500-byte file, offsets 100 to 499 pass.
      if (start_[k] != 0 && (start_[k] < data || start_[k] >= f_.size())) {
        Fault(at, "pattern " + std::to_string(k) + " starts at byte " + std::to_string(start_[k]) +
                      ", outside the pattern data (bytes " + std::to_string(data) + " to " +
                      std::to_string(f_.size() - 1) + ")");
        // Zeroed so no pattern walk starts here; refused_ keeps CheckOrder from reporting it a
        // second time as absent.
        start_[k] = 0;
        refused_.insert(k);
      }
    }
    CheckOrder(order, length);
    for (int k = 0; k < kPatterns; ++k)
      if (start_[k] != 0) CheckPattern(k, start_[k]);
    for (const auto& [n, at] : used_) {
      if (!defined_.count(n)) Unplayed(at, "instrument " + std::to_string(n) + " is used but not defined");
    }
    // Only a file without faults yields a body; unplayed reports do not block it.
    if (out_.faults.empty()) out_.body.assign(f_.begin() + kHeaderLength, f_.end());
  }

 private:
  void Fault(size_t at, const std::string& m) { out_.faults.push_back({at, m}); }
  // Keeps at most 20 reports; later ones are dropped without notice.
  void Unplayed(size_t at, const std::string& m) {
    if (out_.unplayed.size() < 20) out_.unplayed.push_back({at, m});
  }

  // Fails when count bytes from at do not fit; the fault's offset is clamped to the file's size.
  bool Has(size_t at, size_t count, const std::string& m) {
    if (at + count <= f_.size()) return true;
    Fault(std::min(at, f_.size()), m);
    return false;
  }

  // An entry with bit 7 set jumps to the order position in its low seven bits; any other entry
  // names a pattern, which must have an offset unless that offset was already refused.
  void CheckOrder(size_t order, size_t length) {
    for (size_t i = 0; i < length; ++i) {
      const uint8_t e = f_[order + i];
      if (e & 0x80) {
        if (i == 0) Fault(order, "the order list starts with a jump, not a pattern");
        if ((e & 0x7F) >= length) {
          Fault(order + i, "a jump to order position " + std::to_string(e & 0x7F) + " of " +
                               std::to_string(length));
        }
        // A chain of jumps that comes back to itself never reaches a pattern.
        std::set<size_t> seen;
        // The walk follows jumps until it reaches a pattern entry, leaves the list or revisits a
        // position; only a revisit stops it on a jump inside the list.
        size_t at = i;
        while (at < length && (f_[order + at] & 0x80) && seen.insert(at).second) at = f_[order + at] & 0x7F;
        // With 0 = pattern, 1 = jump:2, 2 = jump:1, the walk from 1 visits 1, 2, then 1 again and
        // reports a loop.
        if (at < length && (f_[order + at] & 0x80)) {
          Fault(order + i, "the jumps from order position " + std::to_string(i) + " go round in a loop");
        }
      } else if (e >= kPatterns || (start_[e] == 0 && !refused_.count(e))) {
        Fault(order + i, "order position " + std::to_string(i) + " names pattern " + std::to_string(e) +
                             ", which the file does not hold");
      }
    }
  }

  // Each line is a line byte (number in bits 0 to 6, bit 7 on the last line) and entries of
  // channel, note and instrument/effect bytes, plus a parameter byte when the effect is nonzero;
  // bit 7 of the channel byte ends the line.
  void CheckPattern(int k, size_t p) {
    const std::string name = "pattern " + std::to_string(k);
    int last_line = -1;
    for (;;) {
      if (!Has(p, 1, name + " runs past the file's end")) return;
      const uint8_t line = f_[p];
      if ((line & 0x7F) > 63 || (line & 0x7F) <= last_line) {
        return Fault(p, name + ": line " + std::to_string(line & 0x7F) + " (lines run 0 to 63, ascending)");
      }
      last_line = line & 0x7F;
      ++p;
      for (;;) {
        if (!Has(p, 3, name + " runs past the file's end")) return;
        const uint8_t channel = f_[p], note = f_[p + 1], ie = f_[p + 2];
        const int effect = ie & 0x0F;
        if (effect != 0 && !Has(p + 3, 1, name + " runs past the file's end")) return;
        if ((channel & 0x0F) > 8) Unplayed(p, name + ": channel " + std::to_string(channel & 0x0F) + " (the chip has 0 to 8)");
        const int n = note & 0x0F;
        // A nonzero note byte whose low nibble is 0, 13 or 14 is reported; 15 is what the compiler
        // writes for "off".
        if (note != 0 && (n == 0 || n == 13 || n == 14)) Unplayed(p + 1, name + ": note value " + std::to_string(n));
        // Note bit 7 becomes instrument bit 4: note 85h with byte 3Ah gives 10h | 3 = 19.
        const int instrument = ((note & 0x80) >> 3) | (ie >> 4);
        // Only entries with a note select an instrument, and only the first use is kept as the
        // reported offset.
        if (note != 0 && instrument != 0 && !used_.count(instrument)) used_[instrument] = p + 2;
        // Indexed by effect number; effects 4, 6 to 9, B and E are reported as not played.
        static constexpr bool kPlayed[16] = {true, true, true, true, false, true, false, false,
                                             false, false, true, false, true, true, false, true};
        if (!kPlayed[effect]) Unplayed(p + 2, name + ": effect " + "0123456789ABCDEF"[effect] + std::string(" is not played"));
        // The parameter byte is present only for a nonzero effect, matching the check above.
        p += effect != 0 ? 4 : 3;
        if (channel & 0x80) break;
      }
      if (line & 0x80) return;
    }
  }

  const std::vector<uint8_t>& f_;
  RadTune& out_;
  // Instrument numbers from the list, 1 to 31.
  std::set<int> defined_;
  std::set<int> refused_;  // patterns whose offset was refused already
  // Each instrument that a note selects, mapped to the offset of its first use.
  std::map<int, size_t> used_;
  // Each pattern's offset from the file's start; zero when absent or refused.
  size_t start_[kPatterns] = {};
};

}  // namespace

// Callers read faults to decide whether body holds anything.
RadTune ReadRad(const std::vector<uint8_t>& file) {
  RadTune out;
  Walker(file, out).Run();
  return out;
}

}  // namespace tunes
