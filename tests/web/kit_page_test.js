// zulander-kit build --web: the starter issue as a page over the web build,
// showing the starter's own top menu (its tables and content, not the
// shipped issue's); with tables the page refuses, the program keeps its own
// and finds the starter's content damaged. Skipped (status 77) only when
// there is no web build.
//   node kit_page_test.js ZULANDER-KIT
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const webDir = path.resolve(__dirname, '../../build/web');
if (!fs.existsSync(path.join(webDir, 'zulander.wasm'))) {
  console.log(`skipped: no web build in ${webDir} (scripts/web makes it)`);
  process.exit(77);
}
const { serve, launch, open, sleep, waitForText } = require('./browser');

(async () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'zul-kit-page-'));
  let browser = null, server = null;
  try {
    execFileSync(process.argv[2], ['build', path.resolve(__dirname, '../../data/new-issue'), '--web', out,
                                   '--page', webDir], { stdio: 'inherit' });
    server = await serve(out);
    browser = await launch();
    const page = await open(browser, server);
    await sleep(2000);
    await page.keyboard.press('Enter');
    await waitForText(page, 'Lantern Lights (a program)');
    const text = await page.evaluate(() => Zul.test.text());
    assert.ok(text.includes('The newsletter of the Riverside Computer Club'), text);
    await page.close();
    console.log('ok the starter issue as a page shows its top menu');

    const file = path.join(out, 'zulander.dat');
    const refused = fs.readFileSync(file);
    refused[7] ^= 0x20;  // "ZULTABLE" no more
    fs.writeFileSync(file, refused);
    const other = await open(browser, server);
    await other.waitForFunction(() => Zul.state.exitCode !== null, { timeout: 60000 });
    const stderr = await other.evaluate(() => Zul.state.stderr);
    assert.match(stderr, /the content of the program file is damaged/);
    console.log('ok refused tables: the program finds the content damaged');
  } finally {
    if (browser) await browser.close();
    if (server) server.close();
    fs.rmSync(out, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
