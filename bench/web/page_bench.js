// page_bench.js -- what the browser build costs in headless Chromium: the time
// SPDX-License-Identifier: MIT
// from navigation to the first frame drawn, and one main-loop pass with nine
// games (updates, draws, palette conversion and the WebGL uploads and quads).
// Usage: node page_bench.js PAGE_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, openPage} = require(path.join(__dirname, '../../tests/web/browser.js'));

const pageFolder = path.resolve(process.argv[2]);
const median = v => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

(async () => {
  const server = await serve(pageFolder);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  for (const f of ['quorvel.wasm', 'quorvel.js', 'quorvel.data'])
    console.log(`${f}: ${Math.round(fs.statSync(path.join(pageFolder, f)).size / 1024)} KB`);

  const firsts = [];
  for (let i = 0; i < 7; ++i) {
    const {page} = await openPage(browser, base);
    while (!await page.evaluate(() => window.quorvelScriptReport && quorvelScriptReport.firstFrameMs))
      await sleep(50);
    firsts.push(await page.evaluate(() => quorvelScriptReport.firstFrameMs));
    await page.close();
  }
  console.log(`navigation to first frame: median ${Math.round(median(firsts))} ms ` +
              `(${firsts.map(Math.round).join(', ')})`);

  const {page} = await openPage(browser, base, {before: {fn: () => { window.quorvelBench = true; }}});
  await sleep(3000);  // the sounds loaded, the glides under way
  const start = await page.evaluate(() => ({n: quorvelScriptReport.ninePasses, ms: quorvelScriptReport.ninePassMs}));
  await sleep(10000);
  const end = await page.evaluate(() => ({n: quorvelScriptReport.ninePasses, ms: quorvelScriptReport.ninePassMs}));
  const passes = end.n - start.n;
  console.log(`one pass with nine games, keys held: ${((end.ms - start.ms) / passes).toFixed(2)} ms ` +
              `(mean of ${passes} drawn passes)`);
  await browser.close();
  server.close();
})().catch(e => { console.log(e); process.exit(2); });
