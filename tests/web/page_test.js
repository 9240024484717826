// page_test.js -- the browser build in headless Chromium: a whole run played
// SPDX-License-Identifier: MIT
// from a key script by the page itself with every check of the script, the
// colours of its pictures, every sound decoded, the exit statuses the page
// shows, a data package with damaged sounds that plays on with them silent,
// and a gamepad steering the first game, on the test page; and Escape on the
// player's page, which has no script player.
// Usage: node page_test.js TEST_PAGE_FOLDER KEY_SCRIPT OUT_FOLDER [DAMAGED_DATA_FOLDER [PLAYER_PAGE_FOLDER]]
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, openPage, exitStatus} = require('./browser.js');

const [pageFolder, scriptFile, outFolder, damagedFolder, playerFolder] = process.argv.slice(2).map(p => path.resolve(p));
const failures = [];
const fail = what => { failures.push(what); console.log('FAIL ' + what); };

// Waits for the page to have every sound in its bank; the names of the silent ones.
async function silentSounds(page, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const report = await page.evaluate(() => window.quorvelScriptReport &&
      quorvelScriptReport.soundsLoaded ? quorvelScriptReport.silent : null);
    if (report) return report;
    if (Date.now() > until) return null;
    await new Promise(resolve => setTimeout(resolve, 200));
  }
}

// The first steps of the walkthrough (to the first terminal, which brings in
// a second game), played on url with before run ahead of the page's script.
const levelZero = 'wait 400\nhold Right 100\nwait 350\nhold Down 100\nwait 350\n' +
                  'hold Right 100\nwait 350\nhold Right 100\nwait 350\nhold Up 100\nwait 350\n' +
                  'expect games == 2\nwait 1000\n';
async function playLevelZero(browser, what, url, before = () => {}) {
  const {page, errors} = await openPage(browser, url, {
    before: {fn: (t, b) => { window.quorvelKeyScript = t; (0, eval)(`(${b})()`); }, args: [levelZero, String(before)]}});
  const silent = await silentSounds(page, 60000);
  for (const until = Date.now() + 60000; Date.now() < until;) {
    if (await page.evaluate(() => quorvelScriptReport.done || document.body.dataset.exitStatus !== undefined)) break;
    await new Promise(resolve => setTimeout(resolve, 200));
  }
  const report = await page.evaluate(() => quorvelScriptReport);
  console.log(`${what}: ${report.checked} checks, ${report.failures.length} failed, ` +
              `silent: ${silent ? silent.join(' ') || 'none' : 'never all loaded'}`);
  if (!report.done) fail(`${what}: the script did not play to its end`);
  if (report.checked !== 1) fail(`${what}: ${report.checked} of the script's 1 checks were made`);
  for (const f of report.failures) fail(`${what} ${f}`);
  for (const e of errors) fail(`${what}: page error: ${e}`);
  await page.close();
  return silent;
}

// A data package whose sounds start (needed before the first frame) and step0
// (a later one, heard at once) are damaged: the run goes on, those two silent.
async function playDamagedSounds(browser, base) {
  const silent = await playLevelZero(browser, 'damaged sounds', base + 'damaged-sounds/');
  if (!silent || silent.join(' ') !== 'start step0')
    fail(`damaged sounds: expected start and step0 silent, got ${silent ? silent.join(' ') || 'none' : 'no report'}`);
}

// The same steps on a fake gamepad (navigator.getGamepads, standard mapping)
// in place of the keyboard: Right and Left on the d-pad, Down and Up on the
// stick, which comes back to rest a little off centre, inside its dead zone.
async function playGamepad(browser, base) {
  await playLevelZero(browser, 'gamepad', base, () => {
    const button = () => ({pressed: false, touched: false, value: 0});
    const pad = {id: 'fake pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                 axes: [0.1, 0.1, 0, 0], buttons: Array.from({length: 17}, button)};
    Object.defineProperty(navigator, 'getGamepads', {value: () => [pad, null, null, null]});
    const dpad = {39: 15, 37: 14};
    window.quorvelKeysToPad = (down, code) => {
      if (code in dpad) pad.buttons[dpad[code]] = {pressed: down, touched: down, value: down ? 1 : 0};
      else if (code === 40) pad.axes[1] = down ? 0.9 : 0.2;
      else if (code === 38) pad.axes[1] = down ? -0.9 : -0.2;
      else return false;
      pad.timestamp += 1;
      return true;
    };
  });
}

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
  const silent = await silentSounds(page, 300000);
  const end = await exitStatus(page, 300000);
  await picture;
  if (!silent) fail('walkthrough: the sounds were never all loaded');
  else if (silent.length) fail(`walkthrough: sounds that did not decode: ${silent.join(' ')}`);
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
    // Left by the seam on either page once the first frame is shown.
    await page.waitForFunction(() => window.quorvelFirstFrameMs, {timeout: 60000, polling: 50});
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
  const overlays = {};
  if (damagedFolder) overlays['damaged-sounds'] = damagedFolder;
  if (playerFolder) overlays.player = playerFolder;  // every file of the page stands in
  const server = await serve(pageFolder, overlays);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    await Promise.all([
      expectStatus(browser, 'Escape', base, 0, {press: 'Escape'}),
      ...(playerFolder ? [expectStatus(browser, 'Escape on the player\'s page', base + 'player/', 0, {press: 'Escape'})] : []),
      expectStatus(browser, 'no audio context', base, 1, {before: {fn: () => {
        delete window.AudioContext;
        delete window.webkitAudioContext;
      }}}),
      expectStatus(browser, 'no data package', base + 'without-data/', 44),
    ]);
    // Alone, so that no other page competes for the frames it counts on.
    await playScript(browser, base);
    if (damagedFolder) await playDamagedSounds(browser, base);
    await playGamepad(browser, base);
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
