// The replay engine: plays a tune body on the nine melodic OPL2 channels.
// Bodies are trusted as the built-in ones deserve, except that nothing is
// ever read outside the body: bytes past its end read as zero, and a walk
// that would leave it stops.
#include "music/engine.h"

#include <cstddef>

#include "pc/ports.h"

namespace music {
namespace {

// Reads past the body's end give 0, which the parsers below treat as list terminators or empty
// values.
uint8_t BodyByte(uint32_t pos) { return pos < state.Body.size() ? state.Body[pos] : 0; }

bool InBody(uint32_t pos) { return pos < state.Body.size(); }

// Where pattern p starts in the body, or kNoLine when it is absent.
int32_t PatternPosition(uint8_t p) {
  if (p >= 32) return kNoLine;
  // Each pattern has a little-endian word counted from a 17-byte header that is not in the body: a
  // word of 273 gives position 256, and a word under 17 or past the end gives kNoLine.
  const uint32_t at = state.PatternTableStart + 2u * p;
  const uint32_t word = BodyByte(at) | (BodyByte(at + 1) << 8);
  if (word < PublishedHeaderLength || !InBody(word - PublishedHeaderLength)) { return kNoLine; }
  return static_cast<int32_t>(word - PublishedHeaderLength);
}

// Order entry p; positions past the list's end hold no pattern.
bool OrderEntry(uint16_t p, uint8_t& entry) {
  if (p >= state.OrderLength) return false;
  entry = BodyByte(state.OrderStart + p);
  return true;
}

void OplWriteWithDelay(uint8_t index, uint8_t value, int after_reads) {
  // The index and data writes form one indivisible register write.
  const bool guard = !state.InTimerInterrupt;
  if (guard) pc::DisableInterrupts();
  pc::OutByte(OplPort, index);
  // The six reads after the index and the after_reads reads after the data give the chip time
  // between writes.
  for (int i = 0; i < 6; ++i) (void)pc::InByte(OplPort);
  pc::OutByte(OplPort + 1, value);
  for (int i = 0; i < after_reads; ++i) (void)pc::InByte(OplPort);
  if (guard) pc::EnableInterrupts();
}

void OplWriteSlow(uint8_t index, uint8_t value) { OplWriteWithDelay(index, value, 35); }

uint8_t StatusByte() { return pc::InByte(OplPort); }

void RefreshChannelVolume(int ch) {
  // The low six bits of CarLevel are attenuation, so CarLevel 0x10 is volume 47.
  SetChannelVolume(ch, static_cast<uint8_t>(63 - (state.Channels[ch].CarLevel & 0x3F)));
}

void LoadInstrument(int ch, int i) {
  const InstrumentSlot& slot = state.InstrumentSlots[i];
  // An undefined slot leaves the channel's previous instrument in place.
  if (!slot.Defined) return;
  const auto& r = slot.Record;
  ChannelState& c = state.Channels[ch];
  // The levels and connection are cached so SetChannelVolume can rewrite them with the master
  // volume.
  c.CarLevel = r[2];
  c.ModLevel = r[3];
  c.Connection = r[8];
  const uint8_t m = OperatorOffsets[ch];
  OplWrite(static_cast<uint8_t>(0x20 + m), r[1]);
  OplWrite(static_cast<uint8_t>(0x23 + m), r[0]);
  OplWrite(static_cast<uint8_t>(0x40 + m), r[3]);
  OplWrite(static_cast<uint8_t>(0x43 + m), r[2]);
  OplWrite(static_cast<uint8_t>(0x60 + m), r[5]);
  OplWrite(static_cast<uint8_t>(0x63 + m), r[4]);
  OplWrite(static_cast<uint8_t>(0x80 + m), r[7]);
  OplWrite(static_cast<uint8_t>(0x83 + m), r[6]);
  OplWrite(static_cast<uint8_t>(0xE0 + m), r[10]);
  OplWrite(static_cast<uint8_t>(0xE3 + m), r[9]);
  OplWrite(static_cast<uint8_t>(0xC0 + ch), r[8]);
}

// Values under 50 slide down by that much per tick; 50 and up slide up, so 53 gives -3, which
// raises the volume by 3.
uint8_t VolumeSlideFor(uint8_t p) { return p < 50 ? p : static_cast<uint8_t>(-(p - 50)); }

// Plays one channel entry; returns the line a pattern break asks for, or -1.
int PlayChannelEntry(uint8_t channel, uint8_t n, uint8_t ie, uint8_t p) {
  const int ch = channel & 0x0F;
  if (ch > 8) return -1;  // no such channel: the entry is skipped whole
  ChannelState& c = state.Channels[ch];
  const int e = ie & 0x0F;
  // Bit 7 of the note byte becomes bit 4 of the instrument number: n = 0x95 and ie = 0x23 give
  // instrument 18, note 5, octave 1, effect 3.
  const int i = ((n & 0x80) >> 3) | (ie >> 4);
  const int note = n & 0x0F;
  const int octave = (n >> 4) & 7;

  if (n != 0) {
    if (e == 3) {
      if (note == 0 || note > 12) return -1;
      // With effect 3 the note is not sounded; it becomes the slide target in PitchValue's units:
      // octave 4 note 1 is 4 x 344 + 363 - 342 = 1,397.
      c.ToneSlideTarget = static_cast<uint16_t>(octave * 344 + FNumberTable[note] - 342);
      c.ToneSlideOn = true;
      if (p != 0) c.ToneSlideSpeed = p;
      return -1;
    }
    // Clears bit 0x20 (key on) so the old note is released before a new instrument or note is
    // written.
    c.KeyBlock &= 0xDF;
    OplWrite(static_cast<uint8_t>(0xB0 + ch), c.KeyBlock);
    if (i != 0) LoadInstrument(ch, i);
    // Key off (15); notes 0, 13 and 14 have no F-number and leave the key off too.
    if (note >= 1 && note <= 12) {
      RefreshChannelVolume(ch);
      const uint16_t f = FNumberTable[note];
      c.FreqLow = static_cast<uint8_t>(f & 0xFF);
      // Bit 0x20 keys the note on, bits 2-4 hold the octave and bits 0-1 the top of the F-number:
      // note 12 in octave 3 gives 0x2E with FreqLow 0xAE.
      c.KeyBlock = static_cast<uint8_t>(0x20 | (octave << 2) | (f >> 8));
      OplWrite(static_cast<uint8_t>(0xA0 + ch), c.FreqLow);
      OplWrite(static_cast<uint8_t>(0xB0 + ch), c.KeyBlock);
    }
  }

  switch (e) {
    case 0x1: c.PitchSlide = static_cast<int8_t>(p); break;
    case 0x2: c.PitchSlide = static_cast<int8_t>(-p); break;
    case 0x3:
      if (p != 0) c.ToneSlideSpeed = p;
      c.ToneSlideOn = true;
      break;
    case 0x5:
      c.VolumeSlide = static_cast<int8_t>(VolumeSlideFor(p));
      c.ToneSlideOn = true;
      break;
    case 0xA: c.VolumeSlide = static_cast<int8_t>(VolumeSlideFor(p)); break;
    case 0xC: SetChannelVolume(ch, p); break;
    case 0xD: return p < 64 ? p : -1;
    case 0xF: state.Speed = p; break;
    default: break;
  }
  return -1;
}

// The position after the line whose line byte is at `pos`, or kNoLine when
// the line runs past the body's end.
int32_t SkipLine(uint32_t pos) {
  // A line is its line byte (bit 7 marks the pattern's last line) then entries of a channel byte
  // (bit 7 marks the last entry), note byte and instrument/effect byte, with a parameter byte only
  // when the effect nibble is non-zero.
  uint32_t q = pos + 1;
  for (;;) {
    if (!InBody(q)) return kNoLine;
    const uint8_t cb = BodyByte(q);
    q += (BodyByte(q + 2) & 0x0F) ? 4 : 3;
    if (cb & 0x80) break;
  }
  return InBody(q) ? static_cast<int32_t>(q) : kNoLine;
}

void NextOrder();

void DoPatternBreak(uint8_t b) {
  // Unlike ProcessLine's Speed - 1, the counter here waits one tick more before the next line.
  state.SpeedCounter = state.Speed;
  state.CurrentLine = b;
  NextOrder();
  while (state.LinePointer != kNoLine) {
    const uint8_t lb = BodyByte(static_cast<uint32_t>(state.LinePointer));
    // Lines are stored in rising order, so the walk stops at the first stored line at or past the
    // break target; passing the last line leaves the rest of the pattern empty.
    if ((lb & 0x7F) >= b) break;
    if (lb & 0x80) {
      state.LinePointer = kNoLine;
      break;
    }
    state.LinePointer = SkipLine(static_cast<uint32_t>(state.LinePointer));
  }
}

void ProcessLine() {
  // Slides last only for the line that sets them; entries below turn them on again.
  for (ChannelState& c : state.Channels) {
    c.PitchSlide = 0;
    c.VolumeSlide = 0;
    c.ToneSlideOn = false;
  }
  if (state.LinePointer != kNoLine) {
    const auto at = static_cast<uint32_t>(state.LinePointer);
    const uint8_t lb = BodyByte(at);
    // Stored lines are sparse: a line whose number is not CurrentLine waits, and this pass plays
    // nothing.
    if ((lb & 0x7F) == state.CurrentLine) {
      uint32_t q = at + 1;
      int brk = -1;
      bool cut = false;  // the line ran past the body's end
      for (;;) {
        const uint8_t cb = BodyByte(q);
        const uint8_t ie = BodyByte(q + 2);
        const uint32_t size = (ie & 0x0F) ? 4 : 3;
        // An entry that would reach past the body is not played, and the pattern stops there.
        if (!InBody(q + size - 1)) {
          cut = true;
          break;
        }
        brk = PlayChannelEntry(cb, BodyByte(q + 1), ie, size == 4 ? BodyByte(q + 3) : 0);
        q += size;
        if (brk >= 0 || (cb & 0x80)) break;
      }
      if (brk >= 0) {
        DoPatternBreak(static_cast<uint8_t>(brk));
        return;
      }
      state.LinePointer = (cut || (lb & 0x80) || !InBody(q)) ? kNoLine : static_cast<int32_t>(q);
    }
  }
  // The next line comes Speed ticks later: Speed 6 plays a line, then counts 5, 4 ... 0. Speed 0
  // wraps to 255, which gives 256 ticks.
  state.SpeedCounter = static_cast<uint8_t>(state.Speed - 1);
  // Every pattern is 64 lines long, whatever it stores.
  if (++state.CurrentLine == 64) {
    state.CurrentLine = 0;
    NextOrder();
  }
}

void NextOrder() {
  bool ended = false;
  uint16_t p = static_cast<uint16_t>(state.OrderPosition + 1);
  // Running off the end wraps to position 0 and counts as the tune's end.
  if (p >= state.OrderLength) {
    p = 0;
    ended = true;
  }
  uint8_t entry = 0;
  bool found = false;
  // A chain of jump markers visits each position at most once unless it loops.
  for (int hops = 0; hops <= 256; ++hops) {
    state.OrderPosition = p;
    found = OrderEntry(p, entry);
    // An entry with bit 7 set jumps to position entry & 0x7F and also counts as an end; after 257
    // hops with no pattern, found stays false and nothing plays.
    if (!found || !(entry & 0x80)) break;
    p = entry & 0x7F;
    ended = true;
    found = false;
  }
  state.LinePointer = found ? PatternPosition(entry) : kNoLine;
  // With rotation on, OnTuneEnd runs at the wrap or jump, after LinePointer is already set.
  if (ended && state.RotateMusic) OnTuneEnd();
}

void UpdateEffects() {
  for (int ch = 0; ch < 9; ++ch) {
    ChannelState& c = state.Channels[ch];
    if (c.PitchSlide != 0) { WritePitch(ch, static_cast<uint16_t>(PitchValue(ch) + c.PitchSlide)); }
    if (c.VolumeSlide != 0) {
      // Positive slides lower the volume each tick, because SetChannelVolume stores the new level
      // in CarLevel; the result is clamped to 0-63.
      int v = 63 - (c.CarLevel & 0x3F) - c.VolumeSlide;
      v = v < 0 ? 0 : v > 63 ? 63 : v;
      SetChannelVolume(ch, static_cast<uint8_t>(v));
    }
    if (c.ToneSlideOn) {
      uint16_t pitch = PitchValue(ch);
      const auto s = static_cast<uint16_t>(static_cast<int8_t>(c.ToneSlideSpeed));
      const uint16_t t = c.ToneSlideTarget;
      // The pitch moves toward the target by the speed each tick and snaps onto it once it reaches
      // or passes it, which ends the slide.
      bool reached = pitch == t;
      if (pitch > t) {
        pitch = static_cast<uint16_t>(pitch - s);
        reached = !(pitch > t);
      } else if (pitch < t) {
        pitch = static_cast<uint16_t>(pitch + s);
        reached = !(pitch < t);
      }
      if (reached) {
        WritePitch(ch, t);
        c.ToneSlideOn = false;
      } else {
        WritePitch(ch, pitch);
      }
    }
  }
}

}  // namespace

void OplWrite(uint8_t index, uint8_t value) { OplWriteWithDelay(index, value, 22); }

void DetectOpl() {
  // The usual OPL timer test: reset the timers, start timer 1 from 0xFF, wait, and expect its
  // overflow flags (0xC0) set where they were clear before.
  OplWriteSlow(0x04, 0x60);
  OplWriteSlow(0x04, 0x80);
  const uint8_t s1 = StatusByte();
  OplWriteSlow(0x02, 0xFF);
  OplWriteSlow(0x04, 0x21);
  pc::Delay(80);
  const uint8_t s2 = StatusByte();
  OplWriteSlow(0x04, 0x60);
  OplWriteSlow(0x04, 0x80);
  state.OplPresent = (s1 & 0xE0) == 0x00 && (s2 & 0xE0) == 0xC0;
  if (state.OplPresent) SilenceChip();
}

void SilenceChip() {
  for (int r = 0x20; r <= 0xF5; ++r) {
    // 0x3F is the largest 6-bit attenuation; every other register from 0x20 to 0xF5 is zeroed.
    OplWrite(static_cast<uint8_t>(r), (r >= 0x43 && r <= 0x54) ? 0x3F : 0x00);
  }
}

void StopMusic() {
  // Playing is cleared first so a timer tick cannot write a note between the silencing writes.
  state.Playing = false;
  SilenceChip();
}

uint8_t StartTune(std::span<const uint8_t> body) {
  if (!state.OplPresent) return 1;
  if (!state.TimerInstalled) return 2;
  StopMusic();
  // 0x01 = 0x20 allows the waveform-select registers, and 0xBD = 0 keeps rhythm mode off.
  OplWrite(0x01, 0x20);
  OplWrite(0x08, 0x00);
  OplWrite(0xBD, 0x00);

  state.Body = body;
  uint32_t pos = 0;
  // The low five bits are the speed, bit 6 set means not every interrupt ticks, and bit 7 means a
  // zero-terminated string follows, skipped with its terminator.
  const uint8_t flags = BodyByte(pos++);
  state.Speed = flags & 0x1F;
  state.TickEveryInterrupt = (flags & 0x40) == 0;
  if (flags & 0x80) {
    while (InBody(pos) && BodyByte(pos++) != 0) {}
  }
  for (;;) {
    const uint8_t n = BodyByte(pos++);
    if (n == 0) break;
    // Each record is a number byte and 11 bytes; numbers 32 and above are stepped over, and slots
    // from earlier tunes stay defined.
    if (n < 32) {
      InstrumentSlot& slot = state.InstrumentSlots[n];
      slot.Defined = true;
      for (uint32_t k = 0; k < 11; ++k) slot.Record[k] = BodyByte(pos + k);
    }
    pos += 11;
  }
  // The order list's length byte, its entries, then the 32-word pattern table, in that order.
  state.OrderLength = BodyByte(pos++);
  state.OrderStart = pos;
  state.PatternTableStart = pos + state.OrderLength;

  uint8_t first = 0;
  state.LinePointer = OrderEntry(0, first) ? PatternPosition(first) : kNoLine;
  state.OrderPosition = 0;
  state.SpeedCounter = 0;
  state.CurrentLine = 0;
  state.Playing = true;
  return 0;
}

void PlayerTick() {
  // A tick that started another tune does no replay work.
  if (MusicFadeTick()) return;
  if (!state.Playing) return;
  if (state.SpeedCounter != 0) {
    --state.SpeedCounter;
  } else {
    ProcessLine();
  }
  UpdateEffects();
}

void SetChannelVolume(int ch, uint8_t v) {
  ChannelState& c = state.Channels[ch];
  // The master volume scales the value as a fraction of 64: master 48 with v 63 gives 47, and
  // anything over 63 is held at 63.
  unsigned w = (static_cast<unsigned>(state.MasterVolume) * v) >> 6;
  if (w >= 64) w = 63;
  const auto attenuation = static_cast<uint8_t>(63 - w);
  const uint8_t m = OperatorOffsets[ch];
  // The top two bits, the key-scale level, are kept as the instrument set them.
  c.CarLevel = static_cast<uint8_t>((c.CarLevel & 0xC0) | attenuation);
  OplWrite(static_cast<uint8_t>(0x43 + m), c.CarLevel);
  // In additive connection (bit 0) the modulator is heard too, so it is attenuated as well.
  if (c.Connection & 1) {
    c.ModLevel = static_cast<uint8_t>((c.ModLevel & 0xC0) | attenuation);
    OplWrite(static_cast<uint8_t>(0x40 + m), c.ModLevel);
  }
}

void RefreshAllVolumes() {
  for (int ch = 8; ch >= 0; --ch) RefreshChannelVolume(ch);
}

// One octave spans 344 units with F-numbers 342-685: octave 4 with F 363 is 1,397, and WritePitch
// turns 1,397 back into octave 4, F 363.
uint16_t PitchValue(int ch) {
  const ChannelState& c = state.Channels[ch];
  const unsigned octave = (c.KeyBlock >> 2) & 7;
  const unsigned f = ((c.KeyBlock & 3u) << 8) | c.FreqLow;
  return static_cast<uint16_t>(octave * 344 + f - 342);
}

void WritePitch(int ch, uint16_t pitch) {
  ChannelState& c = state.Channels[ch];
  const unsigned octave = pitch / 344u;
  const unsigned f = pitch % 344u + 342;
  // Masking with 0xE0 keeps the key-on bit so a slide does not stop the note.
  c.KeyBlock = static_cast<uint8_t>((c.KeyBlock & 0xE0) | ((octave << 2) & 0xFF) | (f >> 8));
  c.FreqLow = static_cast<uint8_t>(f & 0xFF);
  OplWrite(static_cast<uint8_t>(0xB0 + ch), c.KeyBlock);
  OplWrite(static_cast<uint8_t>(0xA0 + ch), c.FreqLow);
}

}  // namespace music
