// zulander-kit build --web: the starter issue as a page over the web build,
// showing the starter's own top menu (its tables and content, not the
// shipped issue's). Skipped (status 77) only when there is no web build.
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
    console.log('ok the starter issue as a page shows its top menu');
  } finally {
    if (browser) await browser.close();
    if (server) server.close();
    fs.rmSync(out, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
