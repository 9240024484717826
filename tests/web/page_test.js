// page_test.js -- the browser build in headless Chromium: a whole run played
// SPDX-License-Identifier: MIT
// from a key script by the page itself with every check of the script, the
// colours of its pictures, and the exit statuses the page shows.
// Usage: node page_test.js PAGE_FOLDER KEY_SCRIPT OUT_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, openPage, exitStatus} = require('./browser.js');

const [pageFolder, scriptFile, outFolder] = process.argv.slice(2).map(p => path.resolve(p));
const failures = [];
const fail = what => { failures.push(what); console.log('FAIL ' + what); };

async function playScript(browser, base) {
  const text = fs.readFileSync(scriptFile, 'utf8');
  const expects = text.split('\n').filter(l => /^\s*expect\s/.test(l)).length;
  const shots = text.split('\n').filter(l => /^\s*shot\s/.test(l)).map(l => l.trim().split(/\s+/)[1]);
  const {page, errors} = await openPage(browser, base, {
    before: {fn: t => { window.quorvelKeyScript = t; }, args: [text]}});
  // The page's own picture, for the README, once the nine games are on the screen.
  const picture = (async () => {
    while (!await page.evaluate(() => window.quorvelScriptReport !== undefined &&
                                      quorvelScriptReport.shots.some(s => s.name === 'nine-games.png') ||
                                      document.body.dataset.exitStatus !== undefined))
      await new Promise(resolve => setTimeout(resolve, 300));
    await page.screenshot({path: path.join(outFolder, 'web.png')});
  })();
  const end = await exitStatus(page, 300000);
  await picture;
  const report = await page.evaluate(() => quorvelScriptReport);
  console.log(`walkthrough: exit status ${end.status}, ${report.checked} checks, first frame after ` +
              `${Math.round(report.firstFrameMs)} ms`);
  for (const s of report.shots) console.log(`  shot ${s.name}: ${s.lit} lit pixels, ${s.strangers} of other colours`);
  if (end.status !== 0) fail(`the walkthrough ended with status ${end.status}`);
  for (const f of report.failures) fail('walkthrough ' + f);
  if (report.checked !== expects) fail(`${report.checked} of the script's ${expects} checks were made`);
  for (const name of shots) {
    const s = report.shots.find(s => s.name === name);
    if (!s) fail(`no picture for "shot ${name}"`);
    else if (s.lit === 0) fail(`the picture for "shot ${name}" is black`);
  }
  for (const e of errors) fail('walkthrough page error: ' + e);
  await page.close();
}

async function expectStatus(browser, what, url, want, options = {}) {
  const {page, errors} = await openPage(browser, url, options);
  if (options.press) {
    await page.waitForFunction(() => window.quorvelScriptReport && quorvelScriptReport.firstFrameMs,
                               {timeout: 60000, polling: 50});
    await page.keyboard.press(options.press);
  }
  const end = await exitStatus(page, 60000);
  console.log(`${what}: exit status ${end.status}`);
  if (end.status !== want) fail(`${what}: expected exit status ${want}, got ${end.status}`);
  else if (!end.line.includes(`exit status ${want}`)) fail(`${what}: the page says "${end.line}"`);
  for (const e of errors) fail(`${what}: page error: ${e}`);
  await page.close();
}

(async () => {
  fs.mkdirSync(outFolder, {recursive: true});
  const server = await serve(pageFolder);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    await Promise.all([
      expectStatus(browser, 'Escape', base, 0, {press: 'Escape'}),
      expectStatus(browser, 'no audio context', base, 1, {before: {fn: () => {
        delete window.AudioContext;
        delete window.webkitAudioContext;
      }}}),
      expectStatus(browser, 'no data package', base + 'without-data/', 44),
    ]);
    // Alone, so that no other page competes for the frames it counts on.
    await playScript(browser, base);
  } finally {
    await browser.close();
  }
  const noWebGl = await launch(['--disable-3d-apis']);
  try {
    await expectStatus(noWebGl, 'no WebGL', base, 5);
  } finally {
    await noWebGl.close();
  }
  server.close();
  console.log(failures.length ? `${failures.length} failures` : 'all passed');
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.log(e); process.exit(2); });
