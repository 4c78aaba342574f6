// What the page costs, measured in headless Chromium on localhost: the
// transfer (gzip), the time to the first picture, the CPU while Down is held
// in the 407-line article (beside the native program's, measured in the
// same run by host_present_bench when it is there), sound underruns over a
// minute of music, and the machine's clock against the wall clock.
//
//   node bench/web/bench.js [SECONDS (60)]
//
// Needs build/web/ and the test driver (tests/web/run makes both). PRESENT_BENCH
// and ZULANDER name the native bench and program (default:
// build/bench/bin/). Prints a table; exit 0 when it ran, goals met or not.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { serve, launch, open, sleep, openLongArticle, webDir } = require('../../tests/web/browser');

const seconds = Number(process.argv[2] || 60);
const HELD_RUNS = 3;  // the median is taken: the machine may be shared
const NATIVE_WINDOW = [960, 720];
const root = path.resolve(__dirname, '../..');
const rows = [];
const row = (what, value, goal, met) => rows.push([what, value, goal, met === undefined ? '' : met ? 'met' : 'NOT MET']);

// CPU seconds of a process and all its descendants, from /proc, by the kind
// of Chromium process (its --type, the utility's service): the page's own
// thread and compositor are the renderer's, the picture's display the GPU
// process's, the sound device the audio service's.
function cpuSecondsByKind(pid) {
  const tick = 100;  // USER_HZ
  const procs = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmd = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const type = /--type=([a-z-]+)/.exec(cmd), service = /--utility-sub-type=[\w.]*\.(\w+)/.exec(cmd);
      procs.set(Number(entry), { ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / tick,
                                 kind: service ? service[1] : type ? type[1] : 'browser' });
    } catch (e) { /* gone */ }
  }
  const byKind = {};
  const walk = (p) => {
    const info = procs.get(p);
    if (info) byKind[info.kind] = (byKind[info.kind] || 0) + info.cpu;
    for (const [child, c] of procs) if (c.ppid === p) walk(child);
  };
  walk(pid);
  return byKind;
}

function transfer() {
  let bytes = 0;
  for (const file of fs.readdirSync(webDir)) bytes += zlib.gzipSync(fs.readFileSync(path.join(webDir, file)), { level: 9 }).length;
  row('Transfer, all files gzipped (MB)', (bytes / 1e6).toFixed(3), '<= 1.5', bytes <= 1.5e6);
}

async function firstPicture(browser, server) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await open(browser, server);
    await page.waitForFunction(() => Zul.state.firstFrameMs !== null);
    times.push(await page.evaluate(() => Zul.state.firstFrameMs));
    await page.close();
  }
  times.sort((a, b) => a - b);
  row('Navigation to the first picture, median of 5 (ms)', times[2].toFixed(0), '<= 400', times[2] <= 400);
}

async function musicAndClock(browser, server) {
  const page = await open(browser, server);
  await page.waitForFunction(() => Zul.state.started);
  await page.evaluate(() => Zul.test.startSound());
  await page.waitForFunction(() => Zul.sound.on);
  await sleep(1000);
  const at = () => page.evaluate(() => ({ wall: performance.now(), machine: Zul.test.nowNs() / 1e6,
                                          underruns: Zul.sound.underruns, played: Zul.sound.played }));
  const from = await at();
  await sleep(seconds * 1000);
  const to = await at();
  await page.close();
  const drift = ((to.machine - from.machine) - (to.wall - from.wall)) / (to.wall - from.wall) * 100;
  row(`Sound underruns in ${seconds} s of music`, to.underruns - from.underruns, '0', to.underruns === from.underruns);
  row(`Machine clock against the wall, over ${seconds} s (%)`, drift.toFixed(3), '|x| <= 0.5', Math.abs(drift) <= 0.5);
}

// CPU % of the browser's processes, by kind and in all, over 10 s of Down
// held, in a window of the native bench's size.
async function heldDown(browser, server) {
  const page = await open(browser, server);
  await page.setViewport({ width: NATIVE_WINDOW[0], height: NATIVE_WINDOW[1] });
  await openLongArticle(page);
  const pid = browser.process().pid;
  await page.keyboard.down('ArrowDown');
  await sleep(500);
  const cpu0 = cpuSecondsByKind(pid), wall0 = Date.now();
  await sleep(10000);
  const cpu1 = cpuSecondsByKind(pid), wall = (Date.now() - wall0) / 1000;
  await page.keyboard.up('ArrowDown');
  await page.close();
  const percent = { all: 0 };
  for (const kind of Object.keys(cpu1)) {
    percent[kind] = ((cpu1[kind] - (cpu0[kind] || 0)) / wall) * 100;
    percent.all += percent[kind];
  }
  return percent;
}

function nativeHeldDown() {
  const bench = process.env.PRESENT_BENCH || path.join(root, 'build/bench/bin/host_present_bench');
  const zulander = process.env.ZULANDER || path.join(root, 'build/bench/bin/zulander');
  if (!fs.existsSync(bench) || !fs.existsSync(zulander)) return null;
  const out = execFileSync(bench, [zulander, '1', NATIVE_WINDOW.join('x')], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const m = /CPU, holding Down in an article \(%\)\s+([0-9.]+)/.exec(out);
  return m ? Number(m[1]) : null;
}

(async () => {
  transfer();
  const server = await serve(webDir);
  const browser = await launch();
  await firstPicture(browser, server);
  const held = [];
  for (let i = 0; i < HELD_RUNS; ++i) held.push(await heldDown(browser, server));
  held.sort((a, b) => a.all - b.all);
  const web = held[HELD_RUNS >> 1];
  await musicAndClock(browser, server);
  await browser.close();
  server.close();
  const native = nativeHeldDown();
  const kinds = Object.keys(web).filter((k) => k !== 'all' && web[k] >= 0.05).sort((a, b) => web[b] - web[a]);
  row(`CPU holding Down in the article, the browser's processes, median of ${HELD_RUNS} (%)`, web.all.toFixed(1),
      native === null ? '<= 2x native' : `<= 2x native (${native.toFixed(1)} %)`,
      native === null ? undefined : web.all <= 2 * native);
  for (const kind of kinds) row(`  of which ${kind}`, web[kind].toFixed(1), '');
  const widths = [0, 1, 2].map((c) => Math.max(...rows.map((r) => String(r[c]).length)));
  for (const r of rows) console.log(`${r[0].padEnd(widths[0])}  ${String(r[1]).padStart(widths[1])}  ${r[2].padEnd(widths[2])}  ${r[3]}`);
})();
