// page_bench.js -- what the browser build costs in headless Chromium: the bytes
// SPDX-License-Identifier: MIT
// a first visit transfers, the time from navigation to the first frame shown
// beside a minimal WebGL page's (minimal.html, one textured quad), and one
// main-loop pass with nine games (updates, draws, palette conversion and the
// WebGL uploads and quads).
// Usage: node page_bench.js BUILD_FOLDER   (build-web: its page/ and test-page/)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, openPage} = require(path.join(__dirname, '../../tests/web/browser.js'));

const buildFolder = path.resolve(process.argv[2]);
const median = v => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Navigation to the moment the page leaves in quorvelFirstFrameMs; the bytes
// of every response on the way when counted.
async function firstFrame(browser, url, countBytes = false) {
  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 792});
  // Each response's bytes as they come (its headers, then its body's
  // pieces), or, once the browser says it is finished, the total it gives:
  // a body the page reads piece by piece may end as cancelled once it is all
  // in, with no total.
  const received = {};
  if (countBytes) {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    cdp.on('Network.responseReceived', e => { received[e.requestId] = e.response.encodedDataLength || 0; });
    cdp.on('Network.dataReceived', e => { received[e.requestId] = (received[e.requestId] || 0) + e.encodedDataLength; });
    cdp.on('Network.loadingFinished', e => { received[e.requestId] = e.encodedDataLength; });
  }
  await page.goto(url);
  while (!await page.evaluate(() => window.quorvelFirstFrameMs !== undefined)) await sleep(20);
  const ms = await page.evaluate(() => window.quorvelFirstFrameMs);
  if (countBytes) await sleep(3000);  // the later sounds, fetched after the first frame; any stragglers
  await page.close();
  return {ms, bytes: Object.values(received).reduce((sum, n) => sum + n, 0)};
}

(async () => {
  const pageFolder = path.join(buildFolder, 'page');
  const minimalFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-minimal-'));
  fs.copyFileSync(path.join(__dirname, 'minimal.html'), path.join(minimalFolder, 'index.html'));
  const game = await serve(pageFolder);
  const minimal = await serve(minimalFolder);
  const gameUrl = `http://127.0.0.1:${game.address().port}/`;
  const minimalUrl = `http://127.0.0.1:${minimal.address().port}/`;
  const browser = await launch();
  for (const f of ['index.html', 'quorvel.js', 'quorvel.wasm', 'quorvel-data.js', 'quorvel.data'])
    console.log(`${f}: ${Math.round(fs.statSync(path.join(pageFolder, f)).size / 1024)} KB`);

  const visit = await firstFrame(browser, gameUrl, true);
  console.log(`a first visit transfers ${(visit.bytes / 1e6).toFixed(3)} MB (uncompressed server)`);

  // Interleaved, so that both pages meet the same state of the machine.
  const games = [], minimals = [];
  for (let i = 0; i < 9; ++i) {
    games.push((await firstFrame(browser, gameUrl)).ms);
    minimals.push((await firstFrame(browser, minimalUrl)).ms);
  }
  const g = median(games), m = median(minimals);
  console.log(`navigation to first frame: the game ${Math.round(g)} ms (${games.map(Math.round).join(', ')}), ` +
              `a minimal WebGL page ${Math.round(m)} ms (${minimals.map(Math.round).join(', ')}): ` +
              `${(g / m).toFixed(2)}x`);

  const testPage = await serve(path.join(buildFolder, 'test-page'));
  const {page} = await openPage(browser, `http://127.0.0.1:${testPage.address().port}/`,
                                {before: {fn: () => { window.quorvelBench = true; }}});
  await sleep(3000);  // the sounds loaded, the glides under way
  const start = await page.evaluate(() => ({n: quorvelScriptReport.ninePasses, ms: quorvelScriptReport.ninePassMs}));
  await sleep(10000);
  const end = await page.evaluate(() => ({n: quorvelScriptReport.ninePasses, ms: quorvelScriptReport.ninePassMs}));
  const passes = end.n - start.n;
  console.log(`one pass with nine games, keys held: ${((end.ms - start.ms) / passes).toFixed(2)} ms ` +
              `(mean of ${passes} drawn passes)`);
  await browser.close();
  for (const s of [game, minimal, testPage]) s.close();
  fs.rmSync(minimalFolder, {recursive: true, force: true});
})().catch(e => { console.log(e); process.exit(2); });
