// The replays of tests/replay on the page: every script through the page's
// own input path, every shot's screen (cells, row scan, DAC) equal to the
// stored one byte for byte, and the canvas showing exactly that frame.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { serve, launch, open, webDir } = require('./browser');
const { parse, ScriptRun } = require('./script');

const replayDir = path.resolve(__dirname, '../replay');

// The frame the machine shows, rendered by the page, against the canvas.
async function canvasMatchesFrame(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const frame = Zul.test.frame();
    return frame.length === shown.length && frame.every((v, i) => v === shown[i]);
  });
}

async function replay(browser, server, name) {
  const folder = path.join(replayDir, name);
  const page = await open(browser, server, '?test');
  const failures = [];
  const run = new ScriptRun(page, parse(fs.readFileSync(path.join(folder, `${name}.zsim`), 'utf8')),
                            async (shot) => {
    const stored = fs.readFileSync(path.join(folder, `${shot}.bin`));
    const state = Buffer.from(await page.evaluate(() => Zul.test.state()));
    if (!state.equals(stored)) {
      const text = await page.evaluate(() => Zul.test.text());
      failures.push(`${name}/${shot}: the screen differs from the stored one; the page shows:\n${text}`);
    } else if (!(await canvasMatchesFrame(page))) {
      failures.push(`${name}/${shot}: the canvas is not the machine's frame`);
    }
  });
  await run.run();
  const exitCode = await page.evaluate(() => Zul.state.exitCode);
  await page.close();
  assert.deepStrictEqual(failures, []);
  assert.strictEqual(exitCode, 0, `${name}: the program did not end with 0`);
}

(async () => {
  const server = await serve(webDir);
  const browser = await launch();
  let failed = 0;
  try {
    for (const name of fs.readdirSync(replayDir).sort()) {
      if (!fs.existsSync(path.join(replayDir, name, `${name}.zsim`))) continue;
      const started = Date.now();
      try {
        await replay(browser, server, name);
        console.log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.log(`FAILED ${name}: ${e.message}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})();
