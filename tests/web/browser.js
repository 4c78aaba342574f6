// What the browser tests and the benchmark share: build/web/ served on
// localhost by a small static server, and headless Chromium on it.
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves `dir`; `overrides` maps a path to a Buffer served instead (null: 404).
function serve(dir, overrides = {}) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = name === '/' ? '/index.html' : name;
    if (file in overrides) {
      if (overrides[file] === null) return res.writeHead(404).end();
      return res.writeHead(200, { 'Content-Type': 'application/octet-stream' }).end(overrides[file]);
    }
    fs.readFile(path.join(dir, path.normalize(file)), (err, data) => {
      if (err) return res.writeHead(404).end();
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' }).end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // As root in a container Chromium has no sandbox to start.
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', ...extraArgs],
  });
}

// A page of the magazine at `query`, its window 1440x800: twice the text
// frame, so that the picture fills it and every dot is a 2x2 block.
async function open(browser, server, query = '') {
  const page = await browser.newPage();
  await page.setViewport({ width: 1440, height: 800 });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  return page;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits, on the wall clock, until the page's screen shows `what`.
async function waitForText(page, what) {
  for (let i = 0; i < 200; ++i) {
    if ((await page.evaluate(() => Zul.test.text())).includes(what)) return;
    await sleep(50);
  }
  throw new Error(`"${what}" did not appear`);
}

// From the title picture into the 407-line article (sub-menu 3, its first
// item) with real key presses, as a reader would.
async function openLongArticle(page) {
  await sleep(2000);
  await page.keyboard.press('Enter');
  await waitForText(page, "READERS' CORNER");
  await sleep(1000);
  await page.keyboard.press('3');
  await sleep(300);
  await page.keyboard.press('Enter');
  await sleep(2000);
  await page.keyboard.press('Enter');
  await waitForText(page, 'Press F1 for options');
  await sleep(1000);
}

module.exports = { serve, launch, open, sleep, waitForText, openLongArticle,
                   webDir: path.resolve(__dirname, '../../build/web') };
