// failures_test.js -- what a player reads when something is missing: the
// SPDX-License-Identifier: MIT
// program or the data not found or damaged, no Web Audio, no WebGL, the page
// opened as a file; a failed fetch offers Retry, which then plays.
// Usage: node failures_test.js PAGE_FOLDER
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const {serve, launch} = require('./browser.js');
const {fail, check, main, waitFor, notice} = require('./pagecheck.js');

const pageFolder = path.resolve(process.argv[2]);
const dataSize = fs.statSync(path.join(pageFolder, 'quorvel.data')).size;
const musicSize = fs.statSync(path.join(pageFolder, 'music1.ogg')).size;

// Each case: what the server gives instead of a file, the sentence the page must show, and whether it offers Retry.
const cases = [
  ['no program', {'quorvel.wasm': {status: 404}}, /program \(quorvel\.wasm\) could not be fetched/, true],
  ['a damaged program', {'quorvel.wasm': {status: 200, body: crypto.randomBytes(5000)}}, /quorvel\.wasm\) is damaged/, true],
  ['no data', {'quorvel.data': {status: 404}}, /data \(quorvel\.data\) could not be fetched/, true],
  ['empty data', {'quorvel.data': {status: 200, body: Buffer.alloc(0)}}, /quorvel\.data\) is damaged/, true],
  ['random data', {'quorvel.data': {status: 200, body: crypto.randomBytes(dataSize)}}, /quorvel\.data\) is damaged/, true],
  // What the first frame needs comes on its own, before the data package.
  ['no tileset', {'tileset.gz': {status: 404}}, /data \(tileset\.gz\) could not be fetched/, true],
  ['a damaged first sound', {'music1.ogg': {status: 200, body: crypto.randomBytes(musicSize)}}, /music1\.ogg\) is damaged/, true],
  ['no page script', {'quorvel.js': {status: 404}}, /scripts could not be fetched/, true],
  ['no Web Audio', {}, /no Web Audio/, false, () => { delete window.AudioContext; delete window.webkitAudioContext; }],
];

// Each case in a browser context of its own (the offline worker one case's
// page registers would otherwise answer another's requests), under an address
// of its own, where the server gives the case's swaps (the page's worker
// fetches too, which the browser's request interception may miss).
async function open(browser, url, before) {
  const page = await (await browser.createBrowserContext()).newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  return {page, errors};
}

const played = page => waitFor(page, () => window.quorvelScriptReport && quorvelScriptReport.firstFrameMs, 60000);

main(async () => {
  const swapsOf = {};
  cases.forEach(([what, swaps], k) => { swapsOf['case' + k] = swaps; });
  const server = await serve(pageFolder, {}, swapsOf);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    await Promise.all(cases.map(async ([what, swaps, sentence, retry, before], k) => {
      const {page, errors} = await open(browser, `${base}case${k}/`, before);
      const said = await waitFor(page, () => !document.getElementById('notice').hidden, 60000) && await notice(page);
      console.log(`${what}: "${said}"`);
      check(said && sentence.test(said), `${what}: the page says "${said}"`);
      const button = await page.evaluate(() => { const a = document.getElementById('action'); return a.hidden ? '' : a.textContent; });
      check(button === (retry ? 'Retry' : ''), `${what}: the page offers "${button}"`);
      if (retry && button === 'Retry') {
        swapsOf['case' + k] = {};
        await page.click('#action');
        check(await played(page), `${what}: Retry did not start the game`);
        check(await notice(page) === '', `${what}: the notice stays after Retry`);
      }
      for (const e of errors) fail(`${what}: page error: ${e}`);
      await page.close();
    }));

    const {page} = await open(browser, 'file://' + path.join(pageFolder, 'index.html'));
    const said = await waitFor(page, () => !document.getElementById('notice').hidden, 10000) && await notice(page);
    console.log(`as a file: "${said}"`);
    check(said && /scripts\/web\.sh/.test(said) && /web server/.test(said), `as a file: the page says "${said}"`);
    await page.close();
  } finally {
    await browser.close();
  }
  const noWebGl = await launch(['--disable-3d-apis']);
  try {
    const {page} = await open(noWebGl, base);
    const said = await waitFor(page, () => !document.getElementById('notice').hidden, 60000) && await notice(page);
    console.log(`no WebGL: "${said}"`);
    check(said && /no WebGL/.test(said), `no WebGL: the page says "${said}"`);
    await page.close();
  } finally {
    await noWebGl.close();
    server.close();
  }
});
