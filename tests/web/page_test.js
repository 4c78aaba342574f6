// The page on its own clock: a damaged program file ends as on the desktop,
// a browser without WebAssembly or Web Audio gets a plain message, a key
// held through real key events scrolls at the sim's speed, the mouse works
// through the desktop's mapping, the sound the worklet plays is the sim's,
// and a print goes to the print dialog.
'use strict';

const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve, launch, open, sleep, waitForText, openLongArticle, webDir } = require('./browser');
const { parse, ScriptRun } = require('./script');

const sim = process.env.ZULANDER_SIM || path.resolve(__dirname, '../../build/test/bin/zulander-sim');

async function ended(page) {
  await page.waitForFunction(() => Zul.state.exitCode !== null, { timeout: 60000 });
  return page.evaluate(() => ({ code: Zul.state.exitCode, stdout: Zul.state.stdout, stderr: Zul.state.stderr,
                                message: document.getElementById('message').textContent }));
}

// What zulander-sim does with the same program file: its output and status.
function desktopEnding(file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zul-web-'));
  const exe = path.join(dir, 'zulander');
  if (file) fs.writeFileSync(exe, file);
  const out = path.join(dir, 'out'), err = path.join(dir, 'err');
  let code = 0;
  try {
    execFileSync('sh', ['-c', `"$0" --exe "$1" >"$2" 2>"$3"`, sim, exe, out, err]);
  } catch (e) {
    code = e.status;
  }
  const result = { code, stdout: fs.readFileSync(out, 'utf8'), stderr: fs.readFileSync(err, 'utf8') };
  fs.rmSync(dir, { recursive: true });
  return result;
}

async function damagedFiles(browser) {
  const good = fs.readFileSync(path.join(webDir, 'zulander.dat'));
  const altered = Buffer.from(good);
  altered[good.length - 5000] ^= 0x55;  // in the content, behind the tables
  const cases = [
    ['missing', null],
    ['cut', good.subarray(0, good.length - 1000)],
    ['cut to nothing', Buffer.alloc(0)],
    ['altered', altered],
    ['longer', Buffer.concat([good, Buffer.from('x')])],
  ];
  for (const [what, file] of cases) {
    const server = await serve(webDir, { '/zulander.dat': file });
    const page = await open(browser, server);
    const got = await ended(page);
    const want = desktopEnding(file);
    assert.deepStrictEqual({ code: got.code, stdout: got.stdout, stderr: got.stderr }, want, what);
    assert.ok(got.message.includes(want.stdout.trim()), `${what}: the closing lines are shown in the page`);
    await page.close();
    server.close();
    console.log(`ok program file ${what}: ends as on the desktop`);
  }
}

async function plainMessages(browser) {
  const server = await serve(webDir);
  for (const missing of ['WebAssembly', 'AudioContext']) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((name) => { delete window[name]; }, missing);
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const shown = await page.evaluate(() => ({
      message: document.getElementById('message').hidden ? '' : document.getElementById('message').textContent,
      stage: !document.getElementById('stage').hidden,
    }));
    assert.match(shown.message, new RegExp(missing === 'WebAssembly' ? 'WebAssembly' : 'Web Audio'));
    assert.ok(!shown.stage, `without ${missing} no canvas is shown`);
    await page.close();
    console.log(`ok without ${missing}: a plain message`);
  }
  server.close();
}

// Down held for two seconds in the 407-line article: 327 pixel lines a
// second (a pixel line per 96 scan lines), within a frame's worth.
async function heldDownScrolls(browser) {
  const server = await serve(webDir);
  const page = await open(browser, server);
  await openLongArticle(page);
  const line = () => page.evaluate(() => Zul.test.pixelLine());
  const from = await line();
  await page.evaluate(() => {
    window.heldStamps = [];
    for (const type of ['keydown', 'keyup'])
      window.addEventListener(type, (e) => { if (!e.repeat) heldStamps.push(e.timeStamp); });
  });
  await page.keyboard.down('ArrowDown');
  await sleep(2000);
  await page.keyboard.up('ArrowDown');
  await sleep(300);
  const moved = (await line()) - from;
  const [down, up] = await page.evaluate(() => heldStamps);
  const lineNs = 96 * 31778, frameNs = 449 * 31778;
  const expected = ((up - down) * 1e6) / lineNs;
  assert.ok(Math.abs(moved - expected) <= frameNs / lineNs,
            `${moved} pixel lines in ${(up - down).toFixed(1)} ms held; ${expected.toFixed(1)} expected`);
  console.log(`ok Down held ${(up - down).toFixed(0)} ms scrolled ${moved} pixel lines (${expected.toFixed(1)} expected)`);
  await page.close();
  server.close();
}

function wavSamples(file) {
  const bytes = fs.readFileSync(file);
  const samples = new Int16Array((bytes.length - 44) / 2);
  for (let i = 0; i < samples.length; ++i) samples[i] = bytes.readInt16LE(44 + 2 * i);
  return samples;
}

// Tune 4 at start-up: what the worklet plays is, sample for sample, what
// the sim writes to its WAV file, with no gap. The test's clock moves the
// machine on with the wall clock, 150 ms ahead of it.
async function soundEqualsTheSims(browser) {
  const seconds = 3, rate = 49716;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zul-web-'));
  const wav = path.join(dir, 'tune4.wav');
  try {
    execFileSync(sim, ['--exe', path.join(webDir, 'zulander.dat'), '--wav', wav, '--max-time', `${seconds + 1}`]);
  } catch (e) {
    assert.strictEqual(e.status, 124, 'the sim ran out of its time');
  }
  const want = wavSamples(wav);
  fs.rmSync(dir, { recursive: true });

  const server = await serve(webDir);
  const page = await open(browser, server, '?test');
  await page.evaluate(() => Zul.test.startSound());
  await page.waitForFunction(() => Zul.sound.on);
  const start = Date.now();
  while (Date.now() - start < (seconds + 0.5) * 1000) {
    await page.evaluate((t) => Zul.test.runTo(t), (Date.now() - start + 150) * 1e6);
    await sleep(10);
  }
  const played = await page.evaluate(() => {
    const all = [];
    for (const block of Zul.sound.echo) for (const v of block) all.push(Math.round(v * 32768));
    return all;
  });
  await page.close();
  server.close();
  // Both start with the same silence; the worklet's own lead-in is silence too.
  const firstSound = (s) => s.findIndex((v) => v !== 0);
  const got = played.slice(firstSound(played)), expected = Array.from(want.slice(firstSound(want)));
  const n = Math.floor((seconds - 1) * rate);
  assert.ok(got.length >= n, `the worklet played ${got.length} samples of sound, ${n} expected`);
  const differs = got.slice(0, n).findIndex((v, i) => v !== expected[i]);
  assert.strictEqual(differs, -1, `the sound differs from the sim's at sample ${differs}`);
  console.log(`ok tune 4: ${n} samples played as the sim made them`);
}

// The page's mouse: a left click on a menu item opens it, a right click
// goes back, and a wheel notch in an article scrolls three text lines.
async function mouse(browser) {
  const server = await serve(webDir);
  const page = await open(browser, server);
  const text = () => page.evaluate(() => Zul.test.text());
  const waitFor = (what) => waitForText(page, what);
  // The middle of the text cell where `what` starts, in the 1440x800 page.
  const cellOf = async (what) => {
    const rows = (await text()).split('\n');
    const row = rows.findIndex((r) => r.includes(what));
    const col = [...rows[row]].findIndex((_, i) => [...rows[row]].slice(i).join('').startsWith(what));
    return [(col * 9 + 4) * 2, (row * 16 + 8) * 2];
  };
  await sleep(2000);
  await page.keyboard.press('Enter');
  await waitFor("READERS' CORNER");
  await sleep(1000);
  await page.mouse.click(...(await cellOf('Features')));
  await waitFor('Nine Voices');
  await sleep(500);
  await page.mouse.click(720, 400, { button: 'right' });
  await waitFor("READERS' CORNER");
  await sleep(500);
  await page.mouse.click(...(await cellOf('Tutorials')));
  await waitFor('The Character Atlas');
  await sleep(500);
  await page.keyboard.press('Enter');
  await waitFor('Press F1 for options');
  await sleep(1000);
  const from = await page.evaluate(() => Zul.test.pixelLine());
  await page.mouse.wheel({ deltaY: 100 });
  await sleep(1000);
  const moved = (await page.evaluate(() => Zul.test.pixelLine())) - from;
  assert.strictEqual(moved, 48, 'a wheel notch towards the reader scrolls three text lines down');
  await page.close();
  server.close();
  console.log('ok the mouse opens, goes back and scrolls');
}

// Code page 437's upper half (0x7F is the house).
const CP437_HIGH = '⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
                   'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0';
const fromCp437 = (bytes) => Array.from(bytes, (b) => (b < 0x7F ? String.fromCharCode(b) : CP437_HIGH[b - 0x7F])).join('');

// F10 in the 407-line article: the print reaches the page as the desktop's
// printer file has it, in Unicode, and goes to the browser's print dialog.
async function printing(browser) {
  const script = path.resolve(__dirname, '../viewer/long_article.zsim');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zul-web-'));
  const printed = path.join(dir, 'printer');
  execFileSync(sim, ['--exe', path.join(webDir, 'zulander.dat'), '--script', script, '--printer', printed]);
  const want = fromCp437(fs.readFileSync(printed));
  fs.rmSync(dir, { recursive: true });

  const server = await serve(webDir);
  const page = await open(browser, server, '?test');
  await page.evaluate(() => { window.print = () => { Zul.state.dialogs = (Zul.state.dialogs || 0) + 1; }; });
  await new ScriptRun(page, parse(fs.readFileSync(script, 'utf8')), () => {}).run();
  const got = await page.evaluate(() => ({ printed: Zul.state.printed, dialogs: Zul.state.dialogs,
                                           sheet: document.querySelector('#printout .sheet').textContent }));
  await page.close();
  server.close();
  assert.strictEqual(got.printed.length, 1, 'one print');
  assert.ok(got.printed[0] === want, 'the print differs from the desktop\'s printer file');
  assert.strictEqual(got.dialogs, 1, 'the print dialog opened once');
  assert.ok(got.sheet.startsWith(want.split('\r\n')[0]), 'the print is on the page to print');
  console.log(`ok F10 printed ${want.split('\r\n').length} lines to the print dialog`);
}

(async () => {
  const browser = await launch();
  let failed = 0;
  for (const test of [damagedFiles, plainMessages, heldDownScrolls, mouse, soundEqualsTheSims, printing]) {
    try {
      await test(browser);
    } catch (e) {
      ++failed;
      console.log(`FAILED ${test.name}: ${e.message}`);
    }
  }
  await browser.close();
  process.exit(failed ? 1 : 0);
})();
