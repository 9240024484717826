// browser.js -- what the page test and the page benchmark share: a static
// SPDX-License-Identifier: MIT
// server for the built page and headless Chromium driven by puppeteer-core.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png'};

// Serves folder on 127.0.0.1; under /without-data/ the same page finds no data
// package; under each /NAME/ of overlays the files of overlays[NAME] stand in
// for the page's own of the same name; under each /NAME/ of swaps, a file
// named in swaps[NAME] is answered with its {status, body} instead (swaps may
// change while the server runs).
function serve(folder, overlays = {}, swaps = {}) {
  const server = http.createServer((req, res) => {
    let url = decodeURIComponent(req.url.split('?')[0]);
    for (const [name, instead] of Object.entries(swaps))
      if (url.startsWith(`/${name}/`)) {
        url = url.slice(name.length + 1);
        const swap = instead[path.basename(url)];
        if (swap) {
          res.writeHead(swap.status, {'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store'});
          res.end(swap.body || '');
          return;
        }
      }
    const withoutData = url.startsWith('/without-data/');
    if (withoutData) url = url.slice('/without-data'.length);
    if (url.endsWith('/')) url += 'index.html';
    let from = folder;
    for (const [name, over] of Object.entries(overlays))
      if (url.startsWith(`/${name}/`)) {
        url = url.slice(name.length + 1);
        if (fs.existsSync(path.join(over, path.normalize(url)))) from = over;
      }
    const file = path.join(from, path.normalize(url));
    if (!file.startsWith(from) || (withoutData && file.endsWith('.data')) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Headless Chromium with software WebGL and a fresh profile; extra flags appended.
async function launch(extraFlags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-chromium-'));
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--no-first-run', `--user-data-dir=${profile}`, ...extraFlags];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, protocolTimeout: 60000, args: flags, ignoreDefaultArgs: ['--headless'], defaultViewport: null,
  });
  browser.once('disconnected', () => {
    try { fs.rmSync(profile, {recursive: true, force: true, maxRetries: 5}); } catch (e) { /* Chromium's last writes */ }
  });
  return browser;
}

// A new tab of width x height (the canvas gets the height less the line of text).
async function openPage(browser, url, {width = 1024, height = 792, before} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width, height});
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  if (before) await page.evaluateOnNewDocument(before.fn, ...(before.args || []));
  await page.goto(url);
  return {page, errors};
}

// The exit status the page shows once the game has ended.
// Polled from here: one long wait inside the page would outlast the protocol's timeout.
async function exitStatus(page, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const end = await page.evaluate(() => document.body.dataset.exitStatus === undefined ? null :
      {status: Number(document.body.dataset.exitStatus), line: document.getElementById('line').textContent});
    if (end) return end;
    if (Date.now() > until) return {status: 'none', line: ''};
    await new Promise(resolve => setTimeout(resolve, 200));
  }
}

module.exports = {serve, launch, openPage, exitStatus};
