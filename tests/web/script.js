// The sim's scripts (tests/*.zsim) run on the page in test mode, through the
// page's own input path: real key and mouse events from Chromium, at the
// same machine times as zulander-sim gives them (host/sim/script_runner).
'use strict';

const MS = 1e6;
const KEY_PRESS_NS = 40 * MS;
const REPEAT_DELAY_NS = 500 * MS;
const REPEAT_PERIOD_NS = Math.floor(1e9 / 30);
const FRAME_NS = 31778 * 449;

// Script key names to puppeteer's (the US layout).
const NAMED = { Enter: 'Enter', Esc: 'Escape', Space: ' ', Backspace: 'Backspace', Tab: 'Tab',
                Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home',
                End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Pause: 'Pause' };
for (let i = 1; i <= 12; ++i) NAMED[`F${i}`] = `F${i}`;
const SHIFTED = '~!@#$%^&*()_+{}|:"<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ';

function parseDuration(text) {
  const m = /^([0-9.]+)(ms|s)$/.exec(text);
  if (!m) throw new Error(`not a duration: ${text}`);
  return Math.trunc(Number(m[1]) * (m[2] === "ms" ? 1e6 : 1e9));
}

function parse(source) {
  const commands = [];
  source.split('\n').forEach((raw, i) => {
    const words = [];
    const re = /"([^"]*)"|(\S+)/g;
    const line = raw.replace(/(^|\s)#.*$/, '');
    for (let m; (m = re.exec(line));) words.push(m[1] !== undefined ? { text: m[1] } : m[2]);
    if (!words.length) return;
    commands.push({ line: i + 1, verb: words[0], args: words.slice(1) });
  });
  return commands;
}

// The puppeteer key of a script key, and whether Shift goes with it.
function keyOf(name, typed) {
  if (!typed && NAMED[name]) return { key: NAMED[name], shift: false };
  if (name === '\n') return { key: 'Enter', shift: false };
  return { key: name, shift: SHIFTED.includes(name) };
}

class ScriptRun {
  constructor(page, commands, onShot) {
    this.page = page;
    this.commands = commands;
    this.onShot = onShot;
    this.pending = [];  // [t, action], by time
    this.next = 0;
    this.resume = 0;
    this.untilDeadline = -1;
  }

  at(t, action) {
    this.pending.push([t, action]);
    this.pending.sort((a, b) => a[0] - b[0]);
  }

  press(name, typed, t, holdNs) {
    const { key, shift } = keyOf(name, typed);
    const kb = this.page.keyboard;
    this.at(t, async () => {
      if (shift) await kb.down('Shift');
      await kb.down(key);
    });
    // The keyboard's typematic repeat: the make code again while held.
    for (let r = t + REPEAT_DELAY_NS; r < t + holdNs; r += REPEAT_PERIOD_NS) this.at(r, () => kb.down(key));
    this.at(t + holdNs, async () => {
      await kb.up(key);
      if (shift) await kb.up('Shift');
    });
  }

  async text() { return this.page.evaluate(() => Zul.test.text()); }

  // Executes one command at machine time `now`; false to stay on it.
  async execute(c, now) {
    const a = c.args;
    switch (c.verb) {
      case 'wait': this.resume = now + parseDuration(a[0]); break;
      case 'key': this.press(a[0], false, now, KEY_PRESS_NS); this.resume = now + KEY_PRESS_NS; break;
      case 'type': {
        let t = now;
        for (const ch of a[0].text) {
          this.press(ch, true, t, KEY_PRESS_NS);
          t += KEY_PRESS_NS;
        }
        this.resume = t;
        break;
      }
      case 'hold': this.press(a[0], false, now, parseDuration(a[1])); this.resume = now + parseDuration(a[1]); break;
      case 'until': {
        if ((await this.text()).includes(a[0].text)) {
          this.untilDeadline = -1;
          return true;
        }
        if (this.untilDeadline < 0) this.untilDeadline = now + (a[1] ? parseDuration(a[1]) : 30e9);
        if (now >= this.untilDeadline) throw new Error(`line ${c.line}: "${a[0].text}" did not appear`);
        this.resume = Math.min(now + FRAME_NS, this.untilDeadline);
        return false;
      }
      case 'expect':
      case 'expect-not': {
        const shown = (await this.text()).includes(a[0].text);
        if (shown !== (c.verb === 'expect'))
          throw new Error(`line ${c.line}: "${a[0].text}" is ${shown ? '' : 'not '}on the screen`);
        break;
      }
      case 'shot': await this.onShot(a[0], now); break;
      default: throw new Error(`line ${c.line}: the page's runner has no "${c.verb}"`);
    }
    return true;
  }

  // Lets the machine run to `ns`; answers where it stopped (null: it ended).
  async runTo(ns) {
    await this.page.evaluate((t) => Zul.test.runTo(t), ns);
    await this.page.waitForFunction((t) => Zul.state.reachedNs >= t || Zul.state.exitCode !== null,
                                    { polling: 5, timeout: 120000 }, ns);
    return this.page.evaluate(() => (Zul.state.exitCode !== null ? null : Zul.state.reachedNs));
  }

  async run() {
    for (;;) {
      let wake = Infinity;
      if (this.pending.length) wake = this.pending[0][0];
      if (this.next < this.commands.length) wake = Math.min(wake, this.resume);
      // The script is done: the program runs on to its end.
      if (wake === Infinity) wake = Number.MAX_SAFE_INTEGER;
      const now = await this.runTo(wake);
      if (now === null) {
        const left = this.commands.slice(this.next).filter((c) => c.verb !== 'wait');
        if (left.length) throw new Error(`line ${left[0].line}: ${left[0].verb}: the program has already ended`);
        return;
      }
      while (this.pending.length && this.pending[0][0] <= now) await this.pending.shift()[1]();
      while (this.next < this.commands.length && this.resume <= now) {
        if (!(await this.execute(this.commands[this.next], now))) break;
        ++this.next;
      }
    }
  }
}

module.exports = { parse, ScriptRun };
