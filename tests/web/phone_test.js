// phone_test.js -- the page on a phone-sized touch screen: the picture 4:3
// SPDX-License-Identifier: MIT
// across the width with the pad beside it, the keys the pad's fingers hold
// (slides and several fingers), a run steered by touch to its second game,
// and taps on the title cutting it short.
// Usage: node phone_test.js PAGE_FOLDER
'use strict';
const path = require('path');
const {serve, launch} = require('./browser.js');
const {fail, check, main, waitFor, frames} = require('./pagecheck.js');

const pageFolder = path.resolve(process.argv[2]);
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// A phone-sized tab; keyScript, when given, plays on the steady clock (one tick a frame).
async function openPhone(browser, url, viewport, keyScript) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  await page.evaluateOnNewDocument(script => {
    window.keyLog = [];
    for (const [type, sign] of [['keydown', '+'], ['keyup', '-']])
      document.addEventListener(type, e => keyLog.push(sign + e.keyCode), true);
    if (script) window.quorvelKeyScript = script;
  }, keyScript || '');
  await page.goto(url);
  check(await waitFor(page, () => window.quorvelScriptReport && quorvelScriptReport.firstFrameMs), 'no first frame');
  return {page, errors};
}

// The centre of each labelled button and the canvas's box.
const places = page => page.evaluate(() => {
  const out = {};
  for (const b of document.querySelectorAll('button[aria-label]')) {
    const r = b.getBoundingClientRect();
    out[b.getAttribute('aria-label')] = {x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height,
                                         shown: !!b.offsetParent, box: [r.left, r.top, r.right, r.bottom]};
  }
  const c = document.getElementById('canvas').getBoundingClientRect();
  out.canvas = {x: c.x + c.width / 2, y: c.y + c.height / 2, box: [c.left, c.top, c.right, c.bottom],
                w: c.width, h: c.height};
  out.room = [innerWidth, innerHeight];
  return out;
});

const log = async page => page.evaluate(() => keyLog.splice(0).join(' '));
const overlaps = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

async function layoutAndKeys(browser, base) {
  const {page, errors} = await openPhone(browser, base, phone);
  const p = await places(page);
  console.log(`phone: canvas ${p.canvas.w}x${p.canvas.h}`);
  check(p.canvas.w === phone.width && Math.abs(p.canvas.w - p.canvas.h * 4 / 3) <= 1,
        `phone: the picture is ${p.canvas.w}x${p.canvas.h}, not 4:3 across the width`);
  for (const name of ['Left', 'Right', 'Up', 'Down', 'Pause']) {
    const b = p[name];
    if (!check(b && b.shown, `phone: no "${name}" button`)) continue;
    check(b.w >= 44 && b.h >= 44, `phone: "${name}" is ${b.w}x${b.h}, too small for a thumb`);
    check(!overlaps(b.box, p.canvas.box), `phone: "${name}" covers the picture though the screen has room`);
  }
  const t = page.touchscreen;
  const cases = [
    ['a finger on Right', async s => { s.a = await t.touchStart(p.Right.x, p.Right.y); }, '+39'],
    ['sliding to Down', s => s.a.move(p.Down.x, p.Down.y), '-39 +40'],
    ['sliding within Down', s => s.a.move(p.Down.x + 5, p.Down.y + 5), ''],
    ['a second finger on Left', async s => { s.b = await t.touchStart(p.Left.x, p.Left.y); }, '+37'],
    ['the first finger lifted', s => s.a.end(), '-40'],
    ['the second sliding to Up', s => s.b.move(p.Up.x, p.Up.y), '-37 +38'],
    ['a third finger on Up too', async s => { s.c = await t.touchStart(p.Up.x, p.Up.y); }, ''],
    ['the second lifted', s => s.b.end(), ''],
    ['the third lifted', s => s.c.end(), '-38'],
    ['a tap on the picture', async s => { await (await t.touchStart(p.canvas.x, p.canvas.y)).end(); }, '+32 -32'],
    ['a tap on Pause', async s => { await (await t.touchStart(p.Pause.x, p.Pause.y)).end(); }, '+80 -80'],
  ];
  const state = {};
  for (const [what, act, want] of cases) {
    await act(state);
    await frames(page, 2);
    const got = await log(page);
    check(got === want, `phone: ${what} gave keys "${got}", not "${want}"`);
  }
  for (const e of errors) fail('phone: page error: ' + e);
  await page.close();

  // Turned sideways the picture takes the height and the pad still fits on the screen.
  const side = (await openPhone(browser, base, {...phone, width: 844, height: 390})).page;
  const q = await places(side);
  console.log(`phone sideways: canvas ${q.canvas.w}x${q.canvas.h}`);
  check(Math.abs(q.canvas.w - q.canvas.h * 4 / 3) <= 1, `sideways: the picture is ${q.canvas.w}x${q.canvas.h}, not 4:3`);
  for (const name of ['Left', 'Right', 'Up', 'Down', 'Pause'])
    check(q[name].box[0] >= 0 && q[name].box[1] >= 0 && q[name].box[2] <= 844 && q[name].box[3] <= 390,
          `sideways: "${name}" is off the screen`);
  await side.close();
}

// Holds the button (or slides on to the next) for n frames, a tick each.
async function touchRun(browser, base) {
  const script = 'wait 9000\nexpect games == 2\nexpect level == 0\n';
  const {page, errors} = await openPhone(browser, base, phone, script);
  const p = await places(page);
  const t = page.touchscreen;
  const tap = async (name, n) => { const h = await t.touchStart(p[name].x, p[name].y); await frames(page, n); await h.end(); };
  await frames(page, 20);
  // The walker from (1,3): Right, sliding on to Down (held past the step's
  // cooldown, so it steps down once the cooldown ends), then Right, Right and
  // Up into the terminal.
  const h = await t.touchStart(p.Right.x, p.Right.y);
  await frames(page, 4);
  await h.move(p.Down.x, p.Down.y);
  await frames(page, 17);
  await h.end();
  await frames(page, 16);
  for (const name of ['Right', 'Right', 'Up']) {
    await tap(name, 4);
    await frames(page, 16);
  }
  const report = await waitFor(page, () => quorvelScriptReport.done && quorvelScriptReport, 60000);
  if (check(report, 'touch run: the script never ended')) {
    for (const f of report.failures) fail('touch run: ' + f);
    check(report.checked === 2, `touch run: ${report.checked} of 2 checks made`);
  }
  for (const e of errors) fail('touch run: page error: ' + e);
  await page.close();
}

async function titleTaps(browser, base) {
  // Untouched, the title's music starts at tick 256 (6.4 s); two taps bring it within a second.
  const {page, errors} = await openPhone(browser, base, phone, 'wait 2400\nexpect musicLevel >= 1\n');
  const p = await places(page);
  for (let i = 0; i < 2; ++i) {
    const h = await page.touchscreen.touchStart(p.canvas.x, p.canvas.y);
    await frames(page, 2);
    await h.end();
    await frames(page, 6);
  }
  const report = await waitFor(page, () => quorvelScriptReport.done && quorvelScriptReport, 60000);
  if (check(report, 'title taps: the script never ended')) {
    for (const f of report.failures) fail('title taps: ' + f);
    check(report.checked === 1, 'title taps: the check was not made');
  }
  for (const e of errors) fail('title taps: page error: ' + e);
  await page.close();
}

main(async () => {
  const server = await serve(pageFolder);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    await layoutAndKeys(browser, base);
    await touchRun(browser, base);
    await titleTaps(browser, base);
  } finally {
    await browser.close();
    server.close();
  }
});
