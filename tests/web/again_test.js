// again_test.js -- Play again: after Escape the page offers a new run, by its
// SPDX-License-Identifier: MIT
// button or by Enter; each new run starts without fetching anything and its
// first frames equal the first run's (steady clock).
// Usage: node again_test.js PAGE_FOLDER
'use strict';
const path = require('path');
const {serve, launch, openPage, exitStatus} = require('./browser.js');
const {fail, check, main, waitFor, notice} = require('./pagecheck.js');

const pageFolder = path.resolve(process.argv[2]);
const script = 'wait 50\nshot first.png\nwait 450\nshot title.png\nwait 100\ntap Escape\n';

main(async () => {
  const server = await serve(pageFolder);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const {page, errors} = await openPage(browser, base, {before: {fn: t => { window.quorvelKeyScript = t; }, args: [script]}});
    const fetched = [];
    page.on('request', r => fetched.push(r.url()));
    const shotsOf = async () => {
      const end = await exitStatus(page, 60000);
      check(end.status === 0, `the run ended with status ${end.status}`);
      return page.evaluate(() => quorvelScriptReport.shots.map(s => `${s.name} ${s.lit} lit`).join(', '));
    };
    const first = await shotsOf();
    console.log(`first run: ${first}`);
    check(/first\.png [1-9]/.test(first) && /title\.png [1-9]/.test(first), 'the first run drew nothing');
    check(/has ended/.test(await notice(page)), 'no notice that the game ended');
    fetched.length = 0;
    for (const [how, start] of [['the button', () => page.click('#action')],
                                ['Enter', () => page.keyboard.press('Enter')]]) {
      await start();
      check(await waitFor(page, () => document.body.dataset.exitStatus === undefined, 10000),
            `${how}: no new run`);
      const again = await shotsOf();
      console.log(`again by ${how}: ${again}`);
      check(again === first, `again by ${how}: the first frames differ from the first run's`);
    }
    const files = fetched.filter(u => !u.startsWith('blob:'));
    check(files.length === 0, `the runs again fetched ${files.join(' ')}`);
    for (const e of errors) fail('page error: ' + e);
    await page.close();
  } finally {
    await browser.close();
    server.close();
  }
});
