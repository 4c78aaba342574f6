// The ballot in the page: saved to the browser's store, the page reloaded,
// saved again: the overwrite question appears, and the stored file is byte
// for byte the one the desktop writes for the same ticks.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { serve, launch, open } = require('./browser');
const { parse, ScriptRun } = require('./script');

const ballotDir = path.resolve(__dirname, '../ballot');
const script = parse(fs.readFileSync(path.join(ballotDir, 'ballot.zsim'), 'utf8'));
const desktopFile = fs.readFileSync(path.join(ballotDir, 'fixtures/VOTING.ZUL'));

async function saveBallot(context, server) {
  const page = await open(context, server, '?test');
  let named = '';
  await new ScriptRun(page, script, async (shot) => {
    if (shot === 'named') named = await page.evaluate(() => Zul.test.text());
  }).run();
  await page.waitForFunction(() => !Zul.state.storing);
  await page.close();
  return named;
}

async function storedFile(context, server) {
  const page = await open(context, server);
  await page.waitForFunction(() => Zul.state.started);
  const file = await page.evaluate(() => {
    try {
      return Array.from(Module.FS.readFile('/store/VOTING.ZUL'));
    } catch (e) {
      return null;
    }
  });
  const links = await page.evaluate(() => Array.from(document.querySelectorAll('#files a'), (a) => a.download));
  await page.close();
  return { file: file && Buffer.from(file), links };
}

(async () => {
  const server = await serve(require('./browser').webDir);
  const browser = await launch();
  const context = await browser.createBrowserContext();  // a store of its own
  let failed = 0;
  try {
    const first = await saveBallot(context, server);
    assert.ok(!first.includes('Overwrite'), 'the first save asked to overwrite');
    const second = await saveBallot(context, server);
    assert.ok(second.includes('Overwrite VOTING.ZUL? [Y/N/Abort]'), `no overwrite question:\n${second}`);
    const { file, links } = await storedFile(context, server);
    assert.ok(file, 'VOTING.ZUL is not in the store after a reload');
    assert.ok(file.equals(desktopFile), 'the stored ballot differs from the desktop\'s');
    assert.deepStrictEqual(links, ['VOTING.ZUL'], 'the stored ballot is offered as a download');
    console.log('ok the ballot saved, reloaded, saved again over the first, as the desktop writes it');
  } catch (e) {
    ++failed;
    console.log(`FAILED ballot: ${e.message}`);
  }
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
})();
