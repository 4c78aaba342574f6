#!/usr/bin/env python3
"""Writes data/tunes/tune00.txt ... tune10.txt, the eleven built-in tunes in
the text form that zul-tunec compiles. The music is composed here: chord
sequences, melodies and drum grooves, laid out on the nine channels as:

  0 lead melody   1 counter line   2-4 chords   5 bass   6-8 drums

Run it after changing a tune: python3 tools/tunes/compose.py (the .txt files
are the sources the build reads)."""

import os

TUNE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'tunes')

# ---------------------------------------------------------------- notes

PITCH = {'c': 0, 'd': 2, 'e': 4, 'f': 5, 'g': 7, 'a': 9, 'b': 11}
NAMES = ['C-', 'C#', 'D-', 'D#', 'E-', 'F-', 'F#', 'G-', 'G#', 'A-', 'A#', 'B-']


def midi(name):
    """'c#4', 'bb3', 'e5' -> MIDI number (c4 = 60)."""
    n = PITCH[name[0]]
    rest = name[1:]
    while rest and rest[0] in '#b':
        n += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def note_text(m):
    return NAMES[m % 12] + str(m // 12 - 1)


QUALITY = {'': [0, 4, 7], 'm': [0, 3, 7], '7': [0, 4, 7, 10], 'm7': [0, 3, 7, 10],
           'maj7': [0, 4, 7, 11], 'sus4': [0, 5, 7], 'sus2': [0, 2, 7], 'dim': [0, 3, 6],
           '6': [0, 4, 7, 9], 'm6': [0, 3, 7, 9], 'add9': [0, 4, 7, 14], '9': [0, 4, 10, 14],
           'm9': [0, 3, 10, 14], 'm7b5': [0, 3, 6, 10], '5': [0, 7, 12]}


def chord(sym):
    """'Am7' -> (root pitch class, intervals); 'C/G' takes the bass after '/'."""
    bass = None
    if '/' in sym:
        sym, b = sym.split('/')
        bass = PITCH[b[0].lower()] + (1 if b[1:] == '#' else -1 if b[1:] == 'b' else 0)
    root = PITCH[sym[0].lower()]
    q = sym[1:]
    if q[:1] in ('#', 'b'):
        root += 1 if q[0] == '#' else -1
        q = q[1:]
    root %= 12
    return root, QUALITY[q], (root if bass is None else bass % 12)


def voicing(sym, center, count=3):
    """Chord tones nearest to `center`, `count` of them, low to high."""
    root, ivs, _ = chord(sym)
    tones = sorted({(root + i) % 12 for i in ivs})
    cands = [m for m in range(center - 12, center + 13) if m % 12 in tones]
    cands.sort(key=lambda m: (abs(m - center), m))
    picked = []
    for m in cands:
        if m % 12 not in [p % 12 for p in picked] or len(picked) >= len(tones):
            picked.append(m)
        if len(picked) == count:
            break
    return sorted(picked)


def bass_note(sym, low):
    """The chord's bass note at or above `low`."""
    b = chord(sym)[2]
    m = low
    while m % 12 != b:
        m += 1
    return m


# -------------------------------------------------------------- patterns

class Pattern:
    def __init__(self, length=64):
        self.length = length
        self.cells = {}

    def put(self, line, ch, note='---', inst=None, eff=None):
        if line < 0 or line >= self.length:
            return
        if isinstance(note, int):
            note = note_text(note)
        old = self.cells.get((line, ch))
        if old and eff is None and note == '---':
            return
        self.cells[(line, ch)] = (note, inst, eff)

    def effect(self, line, ch, eff):
        note, inst, _ = self.cells.get((line, ch), ('---', None, None))
        self.cells[(line, ch)] = (note, inst, eff)

    def text(self):
        out = []
        for line in range(64):
            fields = []
            for ch in range(9):
                c = self.cells.get((line, ch))
                if not c:
                    continue
                note, inst, eff = c
                fields.append('%d %s %s %s' % (ch, note, '--' if inst is None else '%02d' % inst,
                                               eff or '---'))
            if fields:
                out.append('%02d | ' % line + ' | '.join(fields))
        return '\n'.join(out)


def melody(pat, ch, inst, text, unit, start=0, transpose=0, gate=None, eff=None):
    """Notes as 'e5:2 d5:2 -:4 g4:4': a note (or '-' for a rest, '=' to
    hold on) and its length in units. A note may end in '~' to glide to it
    with a tone slide (effect `eff['glide']`), '^' for a scoop up into it
    (effect `eff['scoop']`) or 'v' to fall off it (effect `eff['fall']`). `gate` lines before the next note, key off."""
    line = start
    for tok in text.split():
        name, length = tok.split(':')
        n = int(float(length) * unit)
        if name == '-':
            pat.put(line, ch, 'off')
        elif name != '=':
            glide = name.endswith('~')
            scoop = name.endswith('^')
            fall = name.endswith('v')
            name = name.rstrip('~^v')
            m = midi(name) + transpose
            if fall and eff and 'fall' in eff:
                pat.put(line, ch, m, inst, eff['fall'])
            elif glide and eff and 'glide' in eff:
                pat.put(line, ch, m, None, eff['glide'])
            elif scoop and eff and 'scoop' in eff:
                pat.put(line, ch, m - 1, inst, eff['scoop'])
            else:
                pat.put(line, ch, m, inst)
            if gate is not None and n > gate:
                pat.put(line + n - gate, ch, 'off')
        line += n
    return line


def chords_track(pat, chans, inst, seq, center, unit_lines, rhythm=None, vol=None):
    """Chords held on `chans` (one voice each); `seq` is 'C:4 Am:4 ...'
    in bars of `unit_lines`. `rhythm`: line offsets within each bar to
    strike again (stabs) instead of holding."""
    line = 0
    for tok in seq.split():
        sym, length = tok.split(':')
        n = int(float(length) * unit_lines)
        if sym != '-':
            v = voicing(sym, center, len(chans))
            hits = [0] if rhythm is None else \
                [b + h for b in range(0, n, unit_lines) for h in rhythm]
            for h in hits:
                if h >= n:
                    continue
                for ch, m in zip(chans, v):
                    pat.put(line + h, ch, m, inst, vol)
        else:
            for ch in chans:
                pat.put(line, ch, 'off')
        line += n


def bass_track(pat, ch, inst, seq, unit_lines, figure, low, eff_first=None):
    """Bass following the chords, `figure` repeated every bar of
    `unit_lines`: a list of (line offset,
    degree) with degree 'r' root, '5' fifth, '8' octave, '3' third,
    'b7' flat seventh, '-' key off."""
    line = 0
    for tok in seq.split():
        sym, length = tok.split(':')
        n = int(float(length) * unit_lines)
        if sym != '-':
            root = bass_note(sym, low)
            r, ivs, _ = chord(sym)
            third = ivs[1] if len(ivs) > 1 else 4
            for off, deg in [(b + o, d) for b in range(0, n, unit_lines) for o, d in figure]:
                if off >= n:
                    continue
                if deg == '-':
                    pat.put(line + off, ch, 'off')
                    continue
                m = root + {'r': 0, '5': 7, '8': 12, '3': third, 'b7': 10, '6': 9,
                            '4': 5, '2': 2, 'lo5': -5}[deg]
                pat.put(line + off, ch, m, inst, eff_first if off == 0 else None)
        line += n


def drums(pat, grid, step, kit, bars_lines=None):
    """`grid` maps channel -> step string ('x' hit, 'o' accent, '.' rest),
    repeated over the pattern; `kit` maps channel -> (note, instrument,
    effect for a hit, effect for an accent)."""
    for ch, steps in grid.items():
        note, inst, eff, acc = kit[ch]
        for line in range(0, pat.length, step):
            c = steps[(line // step) % len(steps)]
            if c == 'x':
                pat.put(line, ch, note, inst, eff)
            elif c == 'o':
                pat.put(line, ch, note, inst, acc)


# ----------------------------------------------------------- instruments

# The record bytes in order: carrier 20h, modulator 20h, carrier 40h,
# modulator 40h, carrier 60h, modulator 60h, carrier 80h, modulator 80h,
# C0h (feedback and connection), carrier wave, modulator wave. Chord patches
# sound three at a time, so their carriers start 7-10 dB down.
PATCHES = {
    'bass':      [0x21, 0x01, 0x00, 0x13, 0xF4, 0xF6, 0x38, 0x18, 0x08, 0x00, 0x00],
    'slapbass':  [0x01, 0x02, 0x00, 0x0E, 0xF6, 0xF8, 0x46, 0x36, 0x0A, 0x00, 0x00],
    'synthbass': [0x21, 0x21, 0x00, 0x0C, 0xF3, 0xF4, 0x28, 0x18, 0x0C, 0x00, 0x01],
    'piano':     [0x01, 0x01, 0x00, 0x1A, 0xF3, 0xF3, 0x54, 0x54, 0x0C, 0x00, 0x00],
    'epiano':    [0x01, 0x04, 0x08, 0x1A, 0xF2, 0xF6, 0x55, 0x88, 0x01, 0x00, 0x00],
    'organ':     [0x61, 0x62, 0x09, 0x06, 0xF0, 0xF0, 0x06, 0x06, 0x01, 0x00, 0x00],
    'organ2':    [0x62, 0x61, 0x06, 0x04, 0xF1, 0xF0, 0x07, 0x07, 0x01, 0x00, 0x00],
    'strings':   [0x61, 0x61, 0x0C, 0x1E, 0x53, 0x74, 0x14, 0x15, 0x0A, 0x00, 0x00],
    'warmpad':   [0x62, 0x61, 0x0D, 0x22, 0x42, 0x54, 0x13, 0x14, 0x06, 0x00, 0x00],
    'brass':     [0x21, 0x21, 0x00, 0x16, 0x83, 0x94, 0x15, 0x26, 0x0C, 0x00, 0x00],
    'lead':      [0x21, 0x22, 0x02, 0x15, 0xF2, 0xF3, 0x16, 0x16, 0x0C, 0x00, 0x00],
    'hardlead':  [0x21, 0x21, 0x00, 0x0E, 0xF2, 0xF3, 0x17, 0x17, 0x0E, 0x00, 0x02],
    'flute':     [0x61, 0x21, 0x04, 0x2A, 0x75, 0x65, 0x17, 0x17, 0x02, 0x00, 0x00],
    'bell':      [0x01, 0x07, 0x00, 0x20, 0xF2, 0xF4, 0x24, 0x44, 0x00, 0x00, 0x00],
    'vibes':     [0x01, 0x04, 0x00, 0x25, 0xF3, 0xF5, 0x45, 0x55, 0x00, 0x00, 0x00],
    'musicbox':  [0x02, 0x07, 0x00, 0x1C, 0xF3, 0xF5, 0x45, 0x55, 0x01, 0x00, 0x00],
    'celesta':   [0x04, 0x01, 0x02, 0x10, 0xF4, 0xF4, 0x46, 0x46, 0x01, 0x00, 0x00],
    'pluck':     [0x01, 0x03, 0x00, 0x18, 0xF5, 0xF7, 0x48, 0x58, 0x06, 0x00, 0x00],
    'harpsi':    [0x01, 0x01, 0x02, 0x0A, 0xF4, 0xF3, 0x46, 0x46, 0x0C, 0x00, 0x01],
    'choir':     [0x61, 0x62, 0x09, 0x1A, 0x44, 0x55, 0x13, 0x13, 0x02, 0x00, 0x00],
    'clav':      [0x01, 0x01, 0x00, 0x10, 0xF8, 0xF8, 0x58, 0x58, 0x0E, 0x01, 0x00],
    'kick':      [0x00, 0x00, 0x00, 0x0D, 0xF8, 0xF9, 0xF8, 0xF8, 0x00, 0x00, 0x00],
    'snare':     [0x01, 0x0C, 0x00, 0x00, 0xF6, 0xF6, 0xF6, 0xF6, 0x0E, 0x00, 0x00],
    'hihat':     [0x0F, 0x0F, 0x06, 0x00, 0xFA, 0xFA, 0xFA, 0xFA, 0x0E, 0x00, 0x00],
    'openhat':   [0x0F, 0x0F, 0x08, 0x00, 0xF7, 0xF7, 0xF7, 0xF7, 0x0E, 0x00, 0x00],
    'tom':       [0x01, 0x00, 0x00, 0x10, 0xF6, 0xF8, 0xF6, 0xF8, 0x04, 0x00, 0x00],
    'shaker':    [0x0E, 0x0F, 0x10, 0x00, 0xFB, 0xFB, 0xFB, 0xFB, 0x0E, 0x00, 0x00],
    'rim':       [0x05, 0x0A, 0x04, 0x08, 0xFA, 0xFA, 0xFA, 0xFA, 0x0C, 0x00, 0x00],
}


class Tune:
    def __init__(self, number, title, speed, slow=False, description=None):
        self.number, self.title, self.speed = number, title, speed
        self.slow, self.description = slow, description
        self.instruments = {}
        self.patterns = {}
        self.order = []
        self.notes = []

    def instrument(self, n, patch):
        self.instruments[n] = PATCHES[patch]
        return n

    def write(self):
        assert 23 <= len(self.title) <= 29, self.title
        out = ['# %s' % line for line in self.notes]
        out.append('title %s' % self.title)
        if self.description is not None:
            out.append('description %s' % self.description)
        out.append('speed %d' % self.speed)
        out.append('timer %s' % ('slow' if self.slow else 'normal'))
        out.append('')
        for n in sorted(self.instruments):
            out.append('instrument %2d  %s' % (n, ' '.join('%02X' % b for b in self.instruments[n])))
        out.append('')
        words = ['jump:%d' % (o & 0x7F) if o & 0x80 else str(o) for o in self.order]
        for i in range(0, len(words), 16):
            out.append('order ' + ' '.join(words[i:i + 16]))
        for p in sorted(self.patterns):
            out.append('')
            out.append('pattern %d' % p)
            out.append(self.patterns[p].text())
        path = os.path.join(TUNE_DIR, 'tune%02d.txt' % self.number)
        with open(path, 'w') as f:
            f.write('\n'.join(out) + '\n')


def jump(n):
    return 0x80 | n


def arpeggio(pat, ch, inst, seq, unit_lines, step, center, shape, vol=None):
    """Broken chords: `shape` indexes the chord's voicing (4 tones around
    `center`), one tone every `step` lines."""
    line = 0
    k = 0
    for tok in seq.split():
        sym, length = tok.split(':')
        n = int(float(length) * unit_lines)
        if sym == '-':
            pat.put(line, ch, 'off')
        else:
            v = voicing(sym, center, 4)
            for off in range(0, n, step):
                pat.put(line + off, ch, v[shape[k % len(shape)] % len(v)], inst, vol)
                k += 1
        line += n


def slide_volume(pat, chans, start, end, eff):
    """An effect-only entry (a volume slide) on every line from start to end."""
    for line in range(start, end):
        for ch in chans:
            pat.effect(line, ch, eff)


class Style:
    """How a tune lays its sections out on the channels."""

    def __init__(self, bar, lead=None, pad=None, bass=None, groove=None, kit=None,
                 counter=None, unit=1):
        self.unit = unit        # lines per melody unit
        self.bar = bar          # lines per bar
        self.lead = lead        # instrument
        self.pad = pad          # (instrument, center, rhythm, volume effect)
        self.bass = bass        # (instrument, figure, low note, first-note effect)
        self.groove = groove    # drum grid
        self.kit = kit
        self.counter = counter  # (instrument, step, center, shape, volume effect)


def section(tune, number, style, chords, lead=None, counter=True, pad=True,
            bass=True, groove=None, length=64, lead_eff=None, transpose=0,
            gate=None, echo=None):
    """One pattern: chords in bars ('G:1 D:1 ...'), a melody in lines.
    `echo` = (instrument, delay in lines, volume effect) repeats the melody
    on channel 1 instead of the counter line."""
    pat = Pattern(length)
    if lead:
        melody(pat, 0, style.lead, lead, style.unit, transpose=transpose, eff=lead_eff, gate=gate)
    if lead and echo:
        inst, delay, vol = echo
        echo_pat = Pattern(length)
        melody(echo_pat, 1, inst, lead, style.unit, start=delay, transpose=transpose)
        for (line, ch), (note, i, _) in echo_pat.cells.items():
            pat.put(line, 1, note, i, vol if i is not None else None)
        counter = False
    if counter and style.counter:
        inst, step, center, shape, vol = style.counter
        arpeggio(pat, 1, inst, chords, style.bar, step, center, shape, vol)
    if pad and style.pad:
        inst, center, rhythm, vol = style.pad
        chords_track(pat, [2, 3, 4], inst, chords, center, style.bar, rhythm, vol)
    if bass and style.bass:
        inst, figure, low, eff = style.bass
        bass_track(pat, 5, inst, chords, style.bar, figure, low, eff)
    grid = style.groove if groove is None else groove
    if grid:
        drums(pat, grid, 1, style.kit)
    tune.patterns[number] = pat
    return pat


# ================================================================ tunes
# Drum kits: channel -> (note, instrument, hit effect, accent effect).

def tune4():
    t = Tune(4, 'Morning Edition - K. Marsh', 4,
             description='Opening theme: bright pop in G, driving eighths.')
    t.notes = ['Start-up tune: G major pop at 187 bpm, four bars a pattern.']
    lead, bell, strings, bass = (t.instrument(1, 'lead'), t.instrument(2, 'bell'),
                                 t.instrument(3, 'strings'), t.instrument(4, 'bass'))
    kick, snare, hat, ohat = (t.instrument(5, 'kick'), t.instrument(6, 'snare'),
                              t.instrument(7, 'hihat'), t.instrument(8, 'openhat'))
    piano, pluck, pad, tom = (t.instrument(9, 'piano'), t.instrument(10, 'pluck'),
                              t.instrument(11, 'warmpad'), t.instrument(12, 'tom'))
    t.instrument(15, 'synthbass')
    kit = {6: (midi('c3'), kick, '220', '230'), 7: (midi('g3'), snare, None, 'C3F'),
           8: (midi('c5'), hat, 'C1C', 'C2E')}
    groove = {6: 'x.......x.x.....', 7: '....x.......o...', 8: 'o.x.o.x.o.x.o.xx'}
    style = Style(16, lead=lead, pad=(strings, midi('d4'), None, None),
                  bass=(bass, [(0, 'r'), (2, 'r'), (4, '8'), (6, 'r'), (8, 'r'), (10, '5'),
                               (12, '8'), (14, 'r')], midi('g1'), None),
                  groove=groove, kit=kit, counter=(bell, 4, midi('g5'), [0, 1, 2, 3, 2, 1], None))
    fx = {'glide': '318', 'scoop': '107'}

    p = section(t, 0, style, 'G:1 D/F#:1 Em:1 C:1', groove={8: 'x.x.x.x.x.x.x.x.'})
    slide_volume(p, [2, 3, 4], 52, 64, 'A01')
    section(t, 1, style, 'G:1 D:1 Em:1 C:1',
            'g4:2 b4:2 d5:4 g5:4 f#5:2 e5:2  f#5:6 e5:2 d5:4 a4:4 '
            'b4:4 e5:4 g5:2 f#5:2 e5:2 d5:2  e5:12 -:4')
    section(t, 2, style, 'G:1 D:1 C:1 D:1',
            'g4:2 b4:2 d5:4 g5:4 a5:2 b5:2  a5:6 f#5:2 d5:4 e5:2 f#5:2 '
            'g5:4 e5:4 c5:4 e5:4  d5:12 -:4')
    quiet = Style(16, lead=piano, pad=(pad, midi('e4'), None, None), bass=style.bass,
                  groove={6: 'x.......x.......', 8: 'x...x...x...x...'}, kit=kit,
                  counter=(pluck, 2, midi('b4'), [0, 2, 1, 3], None))
    section(t, 3, quiet, 'Em:1 C:1 G:1 D:1',
            'b4:6 g4:2 a4:4 b4:4  c5:6 b4:2 a4:4 g4:4  b4:6 a4:2 g4:4 d4:4  f#4:8 a4:8')
    section(t, 4, quiet, 'Em:1 C:1 Am:1 D:1',
            'b4:6 g4:2 a4:4 b4:4  c5:4 e5:4 g5:4 e5:4  c5:6 b4:2 a4:4 c5:4  d5^:8 f#5:4 a5:4',
            lead_eff=fx)
    section(t, 5, style, 'C:1 D:1 G:1 Em:1',
            'g5:6 e5:2 g5:4 a5:4  a5:6 f#5:2 a5:4 b5:4  b5:4 a5:2 g5:2 d5:4 g5:4  g5:8 f#5:4 e5:4')
    section(t, 6, style, 'C:1 D:1 Bm:1 Em:1',
            'g5:6 e5:2 g5:4 a5:4  a5:6 f#5:2 a5:4 b5:4  d6:4 b5:2 a5:2 f#5:4 d5:4  e5:12 -:4')
    section(t, 7, style, 'Am:1 Bm:1 C:1 D:1',
            'c5:4 e5~:4 a5:8  b5:4 a5:2 f#5:2 d5:8  e5:4 g5~:4 c6:8  b5:4 a5:4 f#5:4 d5:4',
            lead_eff=fx)
    p = section(t, 8, style, 'C:1 D:1 G:1 G:1',
                'e5:4 g5:4 c6:8  a5:4 f#5:4 d5:8  g5:14 -:2',
                groove={6: 'x.......x.......', 7: '....x.......x.xx', 8: 'o.x.o.x.o.x.o.x.'})
    p.effect(47, 7, 'D00')
    t.order = [0, 1, 2, 3, 4, 5, 6, 7, 8, jump(0)]
    return t


def tune0():
    t = Tune(0, 'Circuit Boulevard - K. Marsh', 3,
             description='Synth-pop in A minor at 125 bpm.')
    t.notes = ['Synth-pop, A minor, 125 bpm: two lines a sixteenth, two bars a pattern.']
    lead, arp, pad, bass = (t.instrument(1, 'lead'), t.instrument(2, 'pluck'),
                            t.instrument(3, 'strings'), t.instrument(4, 'synthbass'))
    kick, snare, hat, ohat = (t.instrument(5, 'kick'), t.instrument(6, 'snare'),
                              t.instrument(7, 'hihat'), t.instrument(8, 'openhat'))
    bell = t.instrument(9, 'bell')
    for n, p in ((10, 'brass'), (11, 'warmpad'), (12, 'tom'), (13, 'piano')):
        t.instrument(n, p)
    t.instrument(20, 'vibes')
    kit = {6: (midi('c3'), kick, '218', '228'), 7: (midi('a3'), snare, None, 'C3F'),
           8: (midi('c5'), hat, 'C18', 'C2C')}
    groove = {6: 'x.......' * 4, 7: '........o.......' * 2, 8: '....x.......o...' * 2}
    style = Style(32, lead=lead, unit=2, pad=(pad, midi('e4'), None, None),
                  bass=(bass, [(0, 'r'), (4, 'r'), (8, '8'), (12, 'r'), (16, 'r'), (20, '5'),
                               (24, '8'), (28, 'r')], midi('a1'), None),
                  groove=groove, kit=kit,
                  counter=(arp, 4, midi('a4'), [0, 1, 2, 3, 2, 1, 0, 2], None))
    fx = {'glide': '30C', 'scoop': '104'}
    p = section(t, 0, style, 'Am:1 F:1', bass=False, groove={})
    slide_volume(p, [2, 3, 4], 0, 24, 'A52')
    section(t, 1, style, 'C:1 G:1', groove={8: '....x...' * 4})
    section(t, 2, style, 'Am:1 F:1')
    section(t, 3, style, 'Dm:1 E:1')
    section(t, 4, style, 'Am:1 F:1', 'e5:3 e5:1 d5:2 c5:2 d5:4 e5:4  c5:3 a4:1 a4:4 =:4 -:4')
    section(t, 5, style, 'C:1 G:1', 'g5:3 e5:1 e5:2 d5:2 c5:4 d5:4  d5:6 b4:2 g4:8')
    section(t, 6, style, 'Dm:1 E:1', 'f5:3 e5:1 d5:2 c5:2 b4:4 c5:4  b4:4 g#4:4 e4:4 -:4')
    section(t, 7, style, 'Am:1 F:1', 'a5^:4 g5:2 e5:2 =:4 c5:2 d5:2  c5:2 d5:2 e5:4 a4:8',
            lead_eff=fx)
    section(t, 8, style, 'C:1 G:1', 'g5:4 e5:2 c5:2 =:4 e5:2 g5:2  b5:4 a5:2 g5:2 d5:8')
    section(t, 9, style, 'Dm:1 E:1', 'f5:4 e5:2 d5:2 =:4 c5:2 b4:2  b4~:4 c5:2 b4:2 g#4:8',
            lead_eff=fx)
    p = section(t, 10, style, 'F:1 G:1', groove={6: 'x.......' * 4})
    slide_volume(p, [2, 3, 4], 32, 48, 'A51')
    bright = Style(32, lead=bell, unit=2, pad=style.pad, bass=style.bass, groove=groove, kit=kit,
                   counter=style.counter)
    section(t, 11, bright, 'Em:1 Am:1', 'b4:8 c5:4 d5:4  e5:12 -:4')
    section(t, 12, bright, 'F:1 G:1', 'a4:4 c5:4 f5:4 e5:4  d5:4 e5:4 g5:8')
    section(t, 13, style, 'E:1 E:1', 'g#5:8 e5:8  b4:12 -:4',
            groove={6: 'x.......' * 4, 7: '........o.......o...o...o.o.o.o.', 8: 'x.x.' * 8})
    t.order = [0, 1, 2, 3, 4, 5, 4, 6, 7, 8, 7, 9, 10, 11, 12, 13, 4, 5, 7, 9, jump(4)]
    return t


def tune1():
    t = Tune(1, 'Quiet Snowfall - A. Lindqvist', 2, slow=True,
             description='Ambient: slow pads and bells in D.')
    t.notes = ['Ambient, D major, slow timer: a bar of sixteen lines, four a pattern.',
               'Channel 1 echoes the melody with instrument 20, which this tune leaves',
               'to whatever tune defined it before.']
    pad, bell, strings, bass = (t.instrument(1, 'warmpad'), t.instrument(2, 'bell'),
                                t.instrument(3, 'strings'), t.instrument(4, 'bass'))
    flute, vibes, choir, kick = (t.instrument(5, 'flute'), t.instrument(6, 'vibes'),
                                 t.instrument(7, 'choir'), t.instrument(8, 'kick'))
    shaker = t.instrument(9, 'shaker')
    t.instrument(10, 'pluck')
    kit = {6: (midi('b2'), kick, '20C', '20C'), 8: (midi('c6'), shaker, 'C10', 'C1C')}
    groove = {6: 'x...............', 8: '..x...x...x...o.'}
    style = Style(16, lead=bell, pad=(pad, midi('f#4'), None, None),
                  bass=(bass, [(0, 'r'), (12, '5')], midi('d2'), None), groove=groove, kit=kit)
    fx = {'fall': '202'}
    echo = (20, 3, 'C14')
    p = section(t, 0, style, 'Dmaj7:1 Gmaj7:1 Dmaj7:1 Gmaj7:1', groove={})
    p.effect(0, 0, 'F02')
    section(t, 1, style, 'Dmaj7:1 Gmaj7:1 Bm7:1 Asus4:1',
            'f#5:16  e5:8 d5:8  d5:12 c#5:4  a4:16', echo=echo)
    section(t, 2, style, 'Dmaj7:1 Gmaj7:1 Em7:1 Asus4:1',
            'a5:12 f#5:4  g5:8 d5:8  e5:12 b4:4  c#5v:12 -:4', echo=echo, lead_eff=fx)
    lead2 = Style(16, lead=flute, pad=(strings, midi('a4'), None, None), bass=style.bass,
                  groove=groove, kit=kit, counter=(vibes, 4, midi('d5'), [0, 2, 1, 3], 'C20'))
    section(t, 3, lead2, 'Bm7:1 Gmaj7:1 Dmaj7:1 Asus4:1',
            'd6:8 c#6:8  b5:16  a5:8 f#5:8  e5:12 -:4')
    section(t, 4, lead2, 'Bm7:1 Gmaj7:1 Em7:1 A:1',
            'f#5:8 a5:8  b5:8 d6:8  e6:12 d6:4  c#6v:12 -:4', lead_eff=fx)
    section(t, 5, style, 'Gmaj7:1 A:1 Bm7:1 Bm7:1', 'd5:8 g5:8  e5:8 a5:8  f#5v:16  -:16',
            echo=echo, lead_eff=fx)
    section(t, 6, style, 'Gmaj7:1 A:1 F#m7:1 Bm7:1', 'b5:8 a5:8  g5:8 e5:8  c#5:8 e5:8  d5:12 -:4',
            echo=echo)
    section(t, 7, style, 'Em7:1 A:1 Dmaj7:1 Dmaj7:1', 'g5:16  e5:8 c#5:8  d5v:16  -:16',
            echo=echo, lead_eff=fx)
    choirs = Style(16, lead=bell, pad=(choir, midi('f#4'), None, None), bass=style.bass,
                   groove={8: groove[8]}, kit=kit)
    section(t, 8, choirs, 'Gmaj7:1 Gmaj7:1 Dmaj7:1 Dmaj7:1',
            'b5:4 f#5:4 d5:4 a4:4  b4:4 d5:4 f#5:8  a5:4 f#5:4 d5:4 a4:4  c#5:4 e5:4 a5:8')
    section(t, 9, lead2, 'Em7:1 Asus4:1 Dmaj7:1 Bm7:1', 'e5:8 g5:8  a5:8 e5:8  f#5:8 a5:8  d6:12 -:4')
    section(t, 10, style, 'Gmaj7:1 Asus4:1 Dmaj7:1 Dmaj7:1', 'd6:8 b5:8  a5:8 e5:8  f#5v:16  -:16',
            echo=echo, lead_eff=fx)
    t.order = [0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 9, 6, 7, 8, 10, 0, jump(0)]
    t.order += [jump((7 * i) % 19) for i in range(30)]
    return t


def tune2():
    t = Tune(2, 'Back Alley Strut - Vectors', 4,
             description='Funk in E minor, 94 bpm, slap bass and clav.')
    t.notes = ['Funk, E dorian, 94 bpm: two lines a sixteenth, two bars a pattern.']
    brass, clav, slap, kick = (t.instrument(1, 'brass'), t.instrument(2, 'clav'),
                               t.instrument(3, 'slapbass'), t.instrument(4, 'kick'))
    snare, hat, ohat, lead = (t.instrument(5, 'snare'), t.instrument(6, 'hihat'),
                              t.instrument(7, 'openhat'), t.instrument(8, 'hardlead'))
    for n, p in ((9, 'tom'), (10, 'strings'), (11, 'pluck'), (12, 'piano'), (13, 'warmpad'),
                 (14, 'bell'), (15, 'rim')):
        t.instrument(n, p)
    kit = {6: (midi('c3'), kick, '218', '224'), 7: (midi('a3'), snare, 'C20', 'C3F'),
           8: (midi('d5'), hat, 'C14', 'C24')}
    groove = {6: 'x.....x...x.......x.....x.x.....',
              7: '........o.......x.......o....x..',
              8: 'o.x.x.x.o.x.x.x.o.x.x.x.o.x.x.xx'}
    style = Style(32, lead=brass, unit=2, pad=(clav, midi('g4'), [4, 10, 20, 26], None),
                  bass=(slap, [(0, 'r'), (6, 'r'), (8, '8'), (12, '-'), (14, '5'), (16, 'r'),
                               (20, 'b7'), (22, '8'), (26, 'r'), (28, '5'), (30, 'b7')],
                        midi('e1'), None),
                  groove=groove, kit=kit)
    fx = {'glide': '310', 'scoop': '106'}
    section(t, 0, style, 'Em7:1 A7:1', pad=False,
            groove={6: groove[6], 8: groove[8]})
    section(t, 1, style, 'Em7:1 A7:1')
    section(t, 2, style, 'Em7:1 A7:1', 'b4:2 d5:2 e5:4 =:2 d5:2 e5:2 g5:2  a5^:4 g5:2 e5:2 d5:4 -:4',
            lead_eff=fx, gate=1)
    section(t, 3, style, 'Em7:1 A7:1', 'e5:2 g5:2 a5:2 b5:2 =:4 a5:2 g5:2  e5:6 d5:2 e5:4 -:4',
            gate=1)
    section(t, 4, style, 'Em7:1 A7:1', 'b5:4 a5:2 g5:2 e5:4 d5:4  e5~:8 -:8', lead_eff=fx)
    section(t, 5, style, 'Cmaj7:1 Bm7:1', 'g5:6 e5:2 c5:4 e5:4  f#5:6 d5:2 b4:8')
    section(t, 6, style, 'Am7:1 B7:1', 'a4:2 c5:2 e5:2 g5:2 =:4 f#5:4  d#5:8 b4:4 -:4')
    section(t, 7, style, 'Am7:1 B7:1', 'a5:4 g5:4 e5:4 c5:4  b4:8 d#5:4 f#5:4')
    solo = Style(32, lead=lead, unit=2, pad=style.pad, bass=style.bass, groove=groove, kit=kit)
    section(t, 8, solo, 'Em7:1 A7:1', 'e5:1 g5:1 a5:2 b5:4 a5:2 g5:2 e5:4  d5:2 e5:2 g5:2 a5:2 b5^:8',
            lead_eff=fx)
    section(t, 9, solo, 'Em7:1 A7:1', 'd6:4 b5:4 a5:2 g5:2 e5:4  g5:4 e5:4 d5~:8', lead_eff=fx)
    section(t, 10, solo, 'Cmaj7:1 B7:1', 'e5:4 g5:4 b5:4 d6:4  d#6:8 b5:8')
    section(t, 11, style, 'Em7:1 Em7:1', pad=False)
    t.order = [0, 1, 2, 3, 2, 4, 5, 6, 5, 7, 8, 9, 8, 10, 2, 11, jump(2)]
    return t


def tune3():
    t = Tune(3, 'Letters From Home - A. Lind', 2, slow=True,
             description='A ballad in F for piano, flute and strings.')
    t.notes = ['Ballad, F major, slow timer; no effects at all.']
    flute, piano, strings, bass = (t.instrument(1, 'flute'), t.instrument(2, 'piano'),
                                   t.instrument(3, 'strings'), t.instrument(4, 'bass'))
    kick, rim, shaker, bell = (t.instrument(5, 'kick'), t.instrument(6, 'rim'),
                               t.instrument(7, 'shaker'), t.instrument(8, 'vibes'))
    t.instrument(9, 'warmpad')
    kit = {6: (midi('b2'), kick, None, None), 7: (midi('e4'), rim, None, None),
           8: (midi('c6'), shaker, None, None)}
    groove = {6: 'x.......x.x.....', 7: '....x.......x...', 8: 'x.x.x.x.x.x.x.x.'}
    style = Style(16, lead=flute, pad=(strings, midi('c4'), None, None),
                  bass=(bass, [(0, 'r'), (8, '5')], midi('c2'), None), groove=groove, kit=kit,
                  counter=(piano, 2, midi('f4'), [0, 1, 2, 3, 2, 1, 0, 1], None))
    section(t, 0, style, 'F:1 C/E:1 Dm:1 Bb:1', groove={})
    section(t, 1, style, 'F:1 C:1 Dm:1 Bb:1',
            'a4:8 c5:4 a4:4  g4:12 e4:4  f4:8 a4:4 d5:4  d5:12 -:4')
    section(t, 2, style, 'F:1 C:1 Bb:1 C:1',
            'a4:8 c5:4 f5:4  e5:12 c5:4  d5:8 c5:4 bb4:4  g4:12 -:4')
    section(t, 3, style, 'Dm:1 Am:1 Bb:1 F:1',
            'f4:4 a4:4 d5:8  c5:4 a4:4 e4:8  f4:4 bb4:4 d5:4 c5:4  a4:12 -:4')
    section(t, 4, style, 'Gm:1 C:1 F:1 F:1', 'bb4:4 a4:4 g4:8  e5:8 d5:4 c5:4  c5:16  =:12 -:4')
    section(t, 5, style, 'Dm:1 Am:1 Bb:1 F:1',
            'f5:4 e5:4 d5:8  c5:4 a4:4 e5:8  d5:4 c5:4 bb4:4 d5:4  c5:12 -:4')
    section(t, 6, style, 'Gm:1 Bb:1 C:1 C:1',
            'bb4:4 d5:4 g5:8  f5:8 d5:4 bb4:4  c5:4 e5:4 g5:4 bb5:4  a5:8 g5:8')
    chorus = Style(16, lead=bell, pad=style.pad, bass=style.bass, groove=groove, kit=kit,
                   counter=style.counter)
    section(t, 7, chorus, 'Bb:1 C:1 Am:1 Dm:1', 'f5:8 d5:4 bb4:4  e5:8 c5:4 g4:4  a4:4 c5:4 e5:8  f5:12 -:4')
    section(t, 8, chorus, 'Gm:1 C:1 F:1 Dm:1', 'g5:8 f5:4 d5:4  e5:8 c5:4 e5:4  f5:4 a5:4 c6:8  a5:12 -:4')
    section(t, 9, style, 'Gm:1 C:1 F:1 F:1', 'bb5:8 a5:4 g5:4  g5:8 e5:8  f5:16  =:12 -:4')
    t.order = [0, 1, 2, 3, 4, 1, 2, 5, 6, 7, 8, 7, 9, 3, 4, 5, 6, 7, 8, 7, 9, 1, 0, jump(0)]
    t.order += [jump((5 * i) % 23) for i in range(26)]
    return t



def tune5():
    t = Tune(5, 'Overdrive Season - Vectors', 4,
             description='Rock in E minor with power chords.')
    t.notes = ['Rock, E minor, 187 bpm. Channel 1 plays instrument 15, which this',
               'tune does not define: the start-up tune leaves a synth bass there.']
    lead, gtr, bass, kick = (t.instrument(1, 'hardlead'), t.instrument(2, 'lead'),
                             t.instrument(3, 'bass'), t.instrument(4, 'kick'))
    snare, hat, ohat, tom = (t.instrument(5, 'snare'), t.instrument(6, 'hihat'),
                             t.instrument(7, 'openhat'), t.instrument(8, 'tom'))
    brass, strings = t.instrument(9, 'brass'), t.instrument(10, 'strings')
    for n, p in ((11, 'clav'), (12, 'synthbass'), (13, 'piano'), (14, 'pluck')):
        t.instrument(n, p)
    kit = {6: (midi('c3'), kick, '220', '230'), 7: (midi('g3'), snare, 'C34', 'C3F'),
           8: (midi('c5'), hat, 'C18', 'C28')}
    groove = {6: 'x.....x.x.......', 7: '....o.......o...', 8: 'o.x.o.x.o.x.o.x.'}
    power = (gtr, midi('e4'), [0, 2, 4, 6, 8, 10, 12, 14], 'C2C')
    style = Style(16, lead=lead, pad=power,
                  bass=(bass, [(k, 'r') for k in range(0, 16, 2)], midi('e1'), None),
                  groove=groove, kit=kit, counter=(15, 8, midi('e3'), [0, 2], None))
    fx = {'glide': '314', 'scoop': '108'}
    section(t, 0, style, 'E5:4', groove={8: 'x.x.' * 4}, counter=False)
    section(t, 1, style, 'E5:2 C5:1 D5:1', groove={6: groove[6], 8: groove[8],
                                                 7: '....o.......o.o.'})
    verse = Style(16, lead=lead, pad=(strings, midi('g4'), None, None), bass=style.bass,
                  groove=groove, kit=kit, counter=style.counter)
    section(t, 2, verse, 'Em:1 C:1 D:1 Em:1',
            'e5:6 g5:2 e5:4 d5:4  c5:6 e5:2 g5:4 e5:4  d5:6 f#5:2 a5:4 f#5:4  e5:12 -:4')
    section(t, 3, verse, 'Em:1 C:1 D:1 B:1',
            'b5:6 a5:2 g5:4 e5:4  c5:6 d5:2 e5:4 g5:4  a5:4 f#5:4 d5:4 a5:4  b5:12 -:4')
    section(t, 4, verse, 'Em:1 C:1 D:1 Em:1',
            'e5:6 g5:2 e5:4 d5:4  c5:6 e5:2 g5:4 c6:4  b5:4 a5:4 f#5:4 d5:4  e5:12 -:4')
    section(t, 5, style, 'Am:1 C:1 G:1 D:1', 'a5:8 g5:4 e5:4  g5:8 e5:4 c5:4  d5:4 g5:4 b5:8  a5:12 -:4')
    section(t, 6, style, 'Am:1 C:1 D:1 D:1', 'a5:4 c6:4 b5:4 a5:4  g5:8 e5:8  f#5:4 a5:4 d6^:8  =:12 -:4',
            lead_eff=fx)
    section(t, 7, style, 'Am:1 C:1 B:1 B:1', 'a5:4 c6:4 b5:4 a5:4  g5:8 e5:8  d#5:8 f#5:8  b5:12 -:4')
    chorus = Style(16, lead=brass, pad=power, bass=style.bass, groove=groove, kit=kit,
                   counter=style.counter)
    section(t, 8, chorus, 'Em:1 C:1 G:1 D:1', 'b5:8 g5:4 e5:4  e6:8 d6:4 c6:4  b5:4 d6:4 g5:8  a5~:12 -:4',
            lead_eff=fx)
    section(t, 9, chorus, 'Em:1 C:1 G:1 B:1', 'b5:8 g5:4 e5:4  e6:8 d6:4 c6:4  d6:4 b5:4 g5:4 b5:4  b5:12 -:4')
    section(t, 10, style, 'Em:1 D:1 C:1 B:1',
            'e6:2 d6:2 b5:2 a5:2 g5:2 a5:2 b5:4  d6:2 b5:2 a5:2 f#5:2 d5:4 f#5:4  '
            'e5:2 g5:2 c6:2 e6:2 d6:4 c6:4  b5:4 a5:4 g5:4 f#5:4')
    section(t, 11, style, 'Em:1 D:1 C:1 B:1', 'g5~:8 a5:4 b5:4  a5:8 f#5:4 d5:4  e5:4 g5:4 c6:8  b5:16',
            lead_eff=fx)
    section(t, 12, style, 'Am:1 C:1 D:1 B:1', 'a5:4 c6:4 e6:8  e6:4 d6:4 c6:4 b5:4  a5:4 d6:4 f#6:8  d#6:16')
    p = section(t, 13, verse, 'Em:1 C:1 D:1 Em:1', 'b5:16  c6:16  d6:16  e6:12 -:4')
    slide_volume(p, [2, 3, 4], 48, 64, 'A02')
    t.order = [0, 1, 2, 3, 2, 4, 5, 6, 5, 7, 8, 9, 2, 3, 2, 4, 5, 6, 5, 7, 10, 11, 10, 12, 13, jump(4)]
    return t


def tune6():
    t = Tune(6, 'Sunday Best - Hollow Choir', 6)
    t.notes = ['Gospel, C major, 125 bpm: an additive organ, piano and choir.',
               'Stored without a description.']
    organ, piano, choir, bass = (t.instrument(1, 'organ'), t.instrument(2, 'piano'),
                                 t.instrument(3, 'choir'), t.instrument(4, 'bass'))
    kick, snare, hat, organ2 = (t.instrument(5, 'kick'), t.instrument(6, 'snare'),
                                t.instrument(7, 'hihat'), t.instrument(8, 'organ2'))
    for n, p in ((9, 'strings'), (10, 'brass'), (11, 'openhat'), (12, 'tom'), (13, 'rim'),
                 (14, 'warmpad')):
        t.instrument(n, p)
    kit = {6: (midi('c3'), kick, None, None), 7: (midi('a3'), snare, 'C28', 'C3F'),
           8: (midi('c5'), hat, 'C10', 'C20')}
    groove = {6: 'x.....x...x.....', 7: '....o.......o..x', 8: 'o.xxo.xxo.xxo.xx'}
    style = Style(16, lead=organ2, pad=(organ, midi('e4'), None, 'C2C'),
                  bass=(bass, [(0, 'r'), (6, 'r'), (8, '5'), (12, '8'), (14, '5')], midi('c2'), None),
                  groove=groove, kit=kit, counter=(piano, 2, midi('g4'), [0, 2, 1, 3, 2, 1], 'C24'))
    section(t, 0, style, 'C:1 F/C:1 C:1 G7:1', groove={6: 'x.......x.......'})
    section(t, 1, style, 'C:1 C7:1 F:1 Fm:1', 'e5:8 g5:4 e5:4  bb4:8 c5:4 e5:4  a5:8 g5:4 f5:4  ab5:8 g5:4 f5:4')
    section(t, 2, style, 'C:1 A7:1 Dm7:1 G7:1', 'g5:8 e5:4 c5:4  c#5:8 e5:4 g5:4  f5:8 d5:4 a4:4  b4:8 d5:4 f5:4')
    choir_style = Style(16, lead=choir, pad=style.pad, bass=style.bass, groove=groove, kit=kit,
                        counter=style.counter)
    section(t, 3, choir_style, 'F:1 F#dim:1 C/G:1 A7:1',
            'a5:8 f5:4 c5:4  a5:8 eb5:4 c5:4  g5:8 e5:4 c5:4  c#5:8 e5:4 a5:4')
    section(t, 4, choir_style, 'Dm7:1 G7:1 C:1 Am:1',
            'f5:6 e5:2 d5:4 c5:4  b4:8 d5:4 g5:4  e5:8 g5:4 c6:4  c6:8 a5:4 e5:4')
    section(t, 5, choir_style, 'Dm7:1 G7:1 Em7:1 A7:1',
            'f5:6 e5:2 d5:4 c5:4  b4:8 d5:4 f5:4  g5:8 e5:4 b4:4  c#5:8 e5:4 g5:4')
    section(t, 6, style, 'F:1 G:1 C:1 C:1', 'a5:8 c6:4 a5:4  b5:8 d6:4 b5:4  c6:16  =:12 -:4')
    section(t, 7, style, 'F:1 Fm:1 C:1 G7:1', 'a5:8 f5:4 c5:4  ab5:8 f5:4 c5:4  g5:8 e5:4 c5:4  d5:8 f5:4 b5:4')
    t.order = [0, 1, 2, 1, 3, 4, 5, 4, 6, 7, jump(0)]
    return t


def tune7():
    t = Tune(7, 'After Hours in F - J. Okafor', 2, slow=True,
             description='A slow blues with electric piano, in swing.')
    t.notes = ['Slow blues in F, slow timer, swung: a beat is six lines (three',
               'triplet eighths of two), a bar 24 lines. Each pattern is two bars',
               'and breaks after line 47.']
    epiano, organ2, bass, kick = (t.instrument(1, 'epiano'), t.instrument(2, 'organ2'),
                                  t.instrument(3, 'bass'), t.instrument(4, 'kick'))
    rim, ride, brass, vibes = (t.instrument(5, 'rim'), t.instrument(6, 'hihat'),
                               t.instrument(7, 'brass'), t.instrument(8, 'vibes'))
    t.instrument(9, 'strings')
    kit = {6: (midi('b2'), kick, None, None), 7: (midi('e4'), rim, None, None),
           8: (midi('d5'), ride, None, None)}
    groove = {6: 'x...........x...........', 7: '......x...........x.....',
              8: 'x.....x...x.x.....x...x.'}
    walk = [(0, 'r'), (6, '3'), (12, '5'), (18, '6')]
    style = Style(24, lead=organ2, unit=2, pad=(epiano, midi('c4'), [6, 16, 18], None),
                  bass=(bass, walk, midi('c2'), None), groove=groove, kit=kit)
    blues = ['F7:1 Bb7:1', 'F7:1 F7:1', 'Bb7:1 Bb7:1', 'F7:1 F7:1', 'C7:1 Bb7:1', 'F7:1 C7:1']
    melody_a = ['c5:3 eb5:2 f5:1 =:3 ab5:2 f5:1  f5:6 d5:3 c5:3',
                'a4:3 c5:3 eb5:3 c5:3  f5:9 -:3',
                'd5:3 f5:2 ab5:1 =:3 f5:2 d5:1  bb5:6 ab5:3 f5:3',
                'c5:3 a4:3 f4:3 ab4:2 a4:1  c5:9 -:3',
                'g5:3 e5:2 c5:1 bb4:3 g4:3  ab4:2 a4:1 bb4:3 d5:3 f5:3',
                'f5:3 c5:3 a4:3 f4:3  e4:6 g4:3 bb4:3']
    melody_b = ['f5:2 ab5:1 a5:3 c6:3 a5:3  ab5:6 f5:3 d5:3',
                'c6:6 a5:3 f5:3  eb5:2 e5:1 f5:6 -:3',
                'bb5:3 ab5:3 f5:3 d5:3  f5:2 ab5:1 bb5:9',
                'a5:3 f5:3 c5:3 eb5:3  f5:9 -:3',
                'e5:2 g5:1 bb5:3 c6:3 bb5:3  ab5:2 a5:1 f5:3 d5:6',
                'c5:3 f5:3 a5:3 c6:3  bb5:6 g5:3 e5:3']
    horn = Style(24, lead=brass, unit=2, pad=style.pad, bass=style.bass, groove=groove, kit=kit)
    bells = Style(24, lead=vibes, unit=2, pad=style.pad, bass=style.bass, groove=groove, kit=kit)

    def two_bars(number, st, chords, tune_line=None, transpose=0, groove_=None):
        p = section(t, number, st, chords, tune_line, length=48, transpose=transpose,
                    groove=groove_)
        p.effect(47, 6, 'D00')

    two_bars(0, style, 'F7:1 C7:1', groove_={8: groove[8]})
    for k in range(6):
        two_bars(1 + k, style, blues[k], melody_a[k])
        two_bars(7 + k, horn, blues[k], melody_b[k])
        two_bars(13 + k, bells, blues[k], melody_a[k], transpose=12)
    two_bars(19, horn, 'F7:1 Bb7:1', 'f5:3 a5:3 c6:3 eb6:3  d6:6 bb5:3 f5:3')
    two_bars(20, style, 'F7:1 C7:1', 'f5:12  =:6 -:6')
    t.order = [0] + list(range(1, 7)) + list(range(7, 13)) + list(range(13, 19)) + \
        list(range(7, 13)) + list(range(1, 7)) + [19, 20, jump(0)]
    t.order += [jump((3 * i) % 33) for i in range(16)]
    return t


def tune8():
    t = Tune(8, 'Parade of the Presses - KM', 6,
             description='A march in C with a trio in F.')
    t.notes = ['March, 125 bpm, 2/4: a bar of eight lines, eight bars a pattern.',
               'Five patterns and no jump marker: the list wraps to its start.']
    brass, flute, tuba, kick = (t.instrument(1, 'brass'), t.instrument(2, 'flute'),
                                t.instrument(3, 'synthbass'), t.instrument(4, 'kick'))
    snare, cym, ohat, tom = (t.instrument(5, 'snare'), t.instrument(6, 'hihat'),
                             t.instrument(7, 'openhat'), t.instrument(8, 'tom'))
    strings, pluck, glock = (t.instrument(9, 'strings'), t.instrument(10, 'pluck'),
                             t.instrument(11, 'bell'))
    for n, p in ((12, 'clav'), (13, 'harpsi'), (14, 'choir')):
        t.instrument(n, p)
    kit = {6: (midi('c3'), kick, '214', '220'), 7: (midi('a3'), snare, 'C20', 'C3F'),
           8: (midi('c5'), ohat, 'C18', 'C28')}
    groove = {6: 'o...x...', 7: 'o.xxx.x.o.x.xxxx', 8: '................o...............'}
    style = Style(8, lead=brass, pad=(brass, midi('e4'), [2, 6], 'C24'),
                  bass=(tuba, [(0, 'r'), (4, '5')], midi('c2'), None), groove=groove, kit=kit)
    trio = Style(8, lead=flute, pad=(strings, midi('f4'), None, None), bass=style.bass,
                 groove=groove, kit=kit, counter=(glock, 2, midi('c6'), [0, 1, 2, 3], 'C28'))
    section(t, 0, style, 'C:1 C:1 G:1 G:1 C:1 F:1 G:1 G:1',
            'g4:2 c5:2 e5:2 g5:2  g5:6 e5:2  d5:2 b4:2 g4:2 b4:2  d5:8  '
            'c5:2 e5:2 g5:2 c6:2  a5:6 f5:2  g5:4 d5:4  g5:8',
            groove={6: 'o...x...', 7: 'o.x.o.x.', 8: 'x.......'})
    section(t, 1, style, 'C:1 G:1 C:1 G:1 C:1 F:1 G:1 C:1',
            'e5:3 e5:1 e5:2 f5:2  d5:6 b4:2  c5:3 c5:1 c5:2 d5:2  b4:6 g4:2  '
            'e5:2 g5:2 c6:2 g5:2  a5:4 f5:4  e5:2 d5:2 b4:2 d5:2  c5:6 -:2')
    section(t, 2, style, 'C:1 G:1 C:1 G:1 Am:1 Dm:1 G:1 C:1',
            'g5:3 g5:1 g5:2 a5:2  f5:6 d5:2  e5:3 e5:1 e5:2 f5:2  d5:6 b4:2  '
            'c5:2 e5:2 a5:2 c6:2  a5:4 f5:4  g5:2 f5:2 e5:2 d5:2  c5:6 -:2')
    section(t, 3, trio, 'F:1 C7:1 C7:1 F:1 Bb:1 F:1 C7:1 F:1',
            'a4:4 c5:4  bb4:6 g4:2  e5:4 g5:4  f5:6 c5:2  d5:4 f5:4  c5:4 a4:4  '
            'g4:2 bb4:2 e5:2 g5:2  f5:6 -:2', transpose=12)
    section(t, 4, trio, 'F:1 C7:1 F:1 D7:1 G:1 G7:1 C:1 C:1',
            'c6:4 a5:4  g5:6 e5:2  f5:4 a5:4  f#5:6 d5:2  g5:4 b5:4  d6:4 b5:4  c6:6 g5:2  c6:6 -:2',
            groove={6: groove[6], 7: groove[7], 8: '........................o...o...'})
    t.order = [0, 1, 2, 3, 4]
    return t


def tune9():
    t = Tune(9, 'Copacabana Lights - R. Sol', 4,
             description='Bossa nova in A minor, flute over nylon guitar.')
    t.notes = ['Bossa nova, A minor, 187 bpm felt in two: four bars a pattern,',
               'pattern 7 breaks after three. Instruments 16 and 17 need the',
               'note byte\'s instrument bit.']
    flute, guitar, bass, kick = (t.instrument(1, 'flute'), t.instrument(2, 'pluck'),
                                 t.instrument(3, 'bass'), t.instrument(4, 'kick'))
    rim, shaker, vibes, strings = (t.instrument(5, 'rim'), t.instrument(6, 'shaker'),
                                   t.instrument(7, 'vibes'), t.instrument(8, 'strings'))
    for n, p in ((9, 'harpsi'), (10, 'warmpad'), (11, 'hihat'), (12, 'openhat'), (13, 'tom'),
                 (14, 'bell'), (15, 'brass')):
        t.instrument(n, p)
    choir, piano = t.instrument(16, 'choir'), t.instrument(17, 'piano')
    kit = {6: (midi('b2'), kick, '208', '20C'), 7: (midi('e4'), rim, 'C24', 'C30'),
           8: (midi('c6'), shaker, 'C0C', 'C1A')}
    groove = {6: 'x.....x.x.....x.', 7: 'x..x..x...x..x..', 8: 'oxxxoxxxoxxxoxxx'}
    style = Style(16, lead=flute, pad=(guitar, midi('g4'), [0, 3, 6, 10, 12], None),
                  bass=(bass, [(0, 'r'), (6, '5'), (8, '5'), (14, 'r')], midi('e2'), None),
                  groove=groove, kit=kit)
    fx = {'glide': '30C', 'scoop': '106'}
    section(t, 0, style, 'Am7:1 D7:1 Gmaj7:1 Cmaj7:1')
    section(t, 1, style, 'Am7:1 D7:1 Gmaj7:1 Cmaj7:1',
            'e5:6 d5:2 c5:4 b4:4  a4:6 f#4:2 a4:8  d5:6 c5:2 b4:4 a4:4  g4:12 -:4')
    section(t, 2, style, 'F#m7b5:1 B7:1 Em7:1 Em7:1', 'c5:6 b4:2 a4:4 c5:4  d#5:8 f#5:8  e5:16  =:12 -:4')
    section(t, 3, style, 'Dm7:1 G7:1 Cmaj7:1 Fmaj7:1',
            'f5:6 e5:2 d5:4 c5:4  b4:6 a4:2 g4:8  e5:6 d5:2 c5:4 b4:4  a4:12 -:4')
    section(t, 4, style, 'Bm7b5:1 E7:1 Am7:1 Am7:1', 'd5:6 c5:2 b4:4 d5:4  g#4:8 b4:8  a4^:16  =:12 -:4',
            lead_eff=fx)
    bridge = Style(16, lead=flute, pad=(choir, midi('e4'), None, 'C28'), bass=style.bass,
                   groove=groove, kit=kit, counter=(piano, 4, midi('c5'), [0, 2, 1, 3], 'C20'))
    section(t, 5, bridge, 'Dm7:1 G7:1 Cmaj7:1 Cmaj7:1', 'a5:4 g5:4 f5:4 e5:4  d5~:8 g5:8  e5:16  =:12 -:4',
            lead_eff=fx)
    section(t, 6, bridge, 'Bm7b5:1 E7:1 Am7:1 A7:1', 'f5:4 e5:4 d5:4 c5:4  b4:8 g#4:8  a4:12 c5:4  e5:12 -:4')
    p = section(t, 7, style, 'Dm7:1 G7:1 Cmaj7:1', 'f5:4 a5:4 c6:8  b5:4 g5:4 f5:8  e5:12 -:4', length=48)
    p.effect(47, 8, 'D00')
    p = section(t, 8, style, 'Bm7b5:1 E7:1 Am7:1 Am7:1', 'd5:4 f5:4 a5:4 g#5:4  =:8 e5:8  a5:16  =:12 -:4')
    slide_volume(p, [2, 3, 4], 48, 64, 'A01')
    solo = Style(16, lead=vibes, pad=style.pad, bass=style.bass, groove=groove, kit=kit)
    section(t, 9, solo, 'Am7:1 D7:1 Gmaj7:1 Cmaj7:1',
            'c6:2 b5:2 a5:2 g5:2 e5:4 g5:4  f#5:4 a5:4 c6:4 d6:4  b5:6 a5:2 g5:4 f#5:4  e5:12 -:4')
    t.order = [0, 1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 5, 7, 9, 6, 8, jump(0)]
    return t


def tune10():
    t = Tune(10, 'Little Star Lullaby - A. Lind', 2, slow=True,
             description='A lullaby for music box, in G.')
    t.notes = ['Lullaby, G major, slow timer; additive music box and celesta; no effects.']
    box, celesta, pad, bass = (t.instrument(1, 'musicbox'), t.instrument(2, 'celesta'),
                               t.instrument(3, 'warmpad'), t.instrument(4, 'bass'))
    flute, bell, strings, shaker = (t.instrument(5, 'flute'), t.instrument(6, 'bell'),
                                    t.instrument(7, 'strings'), t.instrument(8, 'shaker'))
    t.instrument(9, 'pluck')
    kit = {8: (midi('c6'), shaker, None, None)}
    style = Style(16, lead=box, pad=(pad, midi('d4'), None, None),
                  bass=(bass, [(0, 'r'), (8, '5')], midi('d2'), None), groove={}, kit=kit,
                  counter=(celesta, 4, midi('g4'), [0, 1, 2, 1], None))
    soft = Style(16, lead=flute, pad=(strings, midi('d4'), None, None), bass=style.bass,
                 groove={8: '..x...x...x...x.'}, kit=kit, counter=style.counter)
    section(t, 0, style, 'G:1 Em:1 C:1 D:1')
    section(t, 1, style, 'G:1 Em:1 C:1 D:1', 'b4:8 d5:8  g5:8 e5:8  e5:4 d5:4 c5:4 e5:4  d5:12 -:4')
    section(t, 2, style, 'G:1 Em:1 Am:1 D:1', 'b4:8 d5:8  g5:8 b5:8  a5:4 g5:4 e5:4 c5:4  d5:12 -:4')
    section(t, 3, style, 'C:1 D:1 G:1 G:1', 'e5:4 g5:4 c6:8  b5:4 a5:4 f#5:8  g5:16  =:12 -:4')
    section(t, 4, soft, 'Em:1 C:1 G:1 D:1', 'g5:8 e5:8  e5:4 g5:4 c5:8  d5:8 b4:8  a4:12 -:4')
    section(t, 5, soft, 'Em:1 C:1 Am:1 D:1', 'b5:8 g5:8  c6:8 e5:8  a5:4 c6:4 e5:8  f#5:12 -:4')
    section(t, 6, style, 'C:1 D:1 G:1 G:1', 'e5:4 c5:4 a4:8  d5:4 f#5:4 a5:8  g5:16  =:12 -:4')
    chime = Style(16, lead=bell, pad=style.pad, bass=style.bass, groove={}, kit=kit,
                  counter=style.counter)
    section(t, 7, chime, 'C:1 G:1 Am:1 Em:1', 'c6:8 b5:4 a5:4  g5:8 d5:8  e5:4 a5:4 c6:8  b5:12 -:4')
    section(t, 8, chime, 'C:1 G:1 D:1 D:1', 'c6:8 e6:4 d6:4  b5:8 g5:8  a5:4 f#5:4 d5:8  =:12 -:4')
    t.order = [0, 1, 2, 1, 3, 4, 5, 4, 6, 1, 2, 1, 3, 7, 8, 7, 6, 1, 2, 1, 3, jump(0)]
    t.order += [jump((4 * i) % 21) for i in range(28)]
    return t


TUNES = [tune0, tune1, tune2, tune3, tune4, tune5, tune6, tune7, tune8, tune9, tune10]

if __name__ == '__main__':
    for make in TUNES:
        make().write()
