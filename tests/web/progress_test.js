// progress_test.js -- the progress bar while the data comes in: on a slow
// SPDX-License-Identifier: MIT
// connection it shows, grows with the bytes, and is gone once everything is in.
// Usage: node progress_test.js PAGE_FOLDER
'use strict';
const path = require('path');
const {serve, launch} = require('./browser.js');
const {fail, check, main} = require('./pagecheck.js');

const pageFolder = path.resolve(process.argv[2]);

main(async () => {
  const server = await serve(pageFolder);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    // About 300 KB a second: the data takes some seconds.
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 20, downloadThroughput: 300 * 1024, uploadThroughput: 300 * 1024});
    page.goto(base).catch(() => {});  // watched below, from before the load ends
    const seen = [];
    let gone = false;
    for (const until = Date.now() + 90000; Date.now() < until;) {
      const bar = await page.evaluate(() => {
        const p = document.getElementById('progress');
        return p && {hidden: p.hidden, value: p.value, label: p.getAttribute('aria-label'),
                     drawn: window.quorvelFirstFrameMs !== undefined};
      }).catch(() => null);  // the page not there yet
      if (bar && !bar.hidden) seen.push(bar);
      if (bar && bar.hidden && seen.length && bar.drawn) {
        gone = true;
        break;
      }
      await new Promise(resolve => setTimeout(resolve, 100));
    }
    const values = seen.map(b => b.value);
    console.log(`the bar showed ${values.map(v => v.toFixed(2)).join(' ')}`);
    check(values.some(v => v > 0 && v < 0.5) && values.some(v => v >= 0.5 && v < 1),
          'the bar did not grow through the download');
    check(values.every((v, i) => i === 0 || v >= values[i - 1]), 'the bar went back');
    check(seen.some(b => !b.drawn) && seen.some(b => b.drawn), 'the bar did not show both before and after the first frame');
    check(seen.every(b => b.label === 'Loading the game\'s data'), 'the bar has no name');
    check(gone, 'the bar stayed once everything was in');
    for (const e of errors) fail('page error: ' + e);
  } finally {
    await browser.close();
    server.close();
  }
});
