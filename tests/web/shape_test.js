// shape_test.js -- the page in a desktop window: a clean load (no console
// SPDX-License-Identifier: MIT
// error, no missing file, the icons), the 4:3 picture through resizes at
// pixel ratios 1 and 2 with the drawing buffer at the canvas's size times the
// ratio and the game's picture filling it, ?aspect=stretch, no touch pad
// without touch, and the line under the picture (the sound's start, P, a
// connected pad).
// Usage: node shape_test.js PAGE_FOLDER
'use strict';
const path = require('path');
const {serve, launch, openPage} = require('./browser.js');
const {fail, check, main, waitFor, litBox} = require('./pagecheck.js');

const pageFolder = path.resolve(process.argv[2]);

// The canvas's box in CSS pixels, its drawing buffer and the ratio.
const measure = page => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  const gl = c.getContext('webgl');
  return {x: r.x, y: r.y, w: r.width, h: r.height, bw: c.width, bh: c.height, ratio: devicePixelRatio,
          glw: gl ? gl.drawingBufferWidth : 0, glh: gl ? gl.drawingBufferHeight : 0,
          roomW: innerWidth, roomH: innerHeight - document.getElementById('line').offsetHeight,
          pad: [...document.querySelectorAll('[aria-label]')].filter(b => b.offsetParent).length};
});

main(async () => {
  const server = await serve(pageFolder);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const {page, errors} = await openPage(browser, base, {width: 1280, height: 696});
    page.on('console', m => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
    page.on('response', r => { if (r.status() >= 400) errors.push(`${r.status()} for ${r.url()}`); });
    check(await waitFor(page, () => window.quorvelScriptReport && quorvelScriptReport.firstFrameMs),
          'no first frame');
    // Three keys cut the title's three cards short; then the grid fills the picture.
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Space');
      await new Promise(resolve => setTimeout(resolve, 400));
    }
    await new Promise(resolve => setTimeout(resolve, 4000));
    let first = null;
    for (const [width, height, deviceScaleFactor] of [[1280, 696, 1], [800, 600, 2], [2560, 1056, 1]]) {
      await page.setViewport({width, height, deviceScaleFactor});
      await new Promise(resolve => setTimeout(resolve, 600));
      const m = await measure(page);
      const at = `${width}x${height} at ratio ${deviceScaleFactor}`;
      console.log(`${at}: canvas ${m.w}x${m.h} at (${m.x}, ${m.y}), buffer ${m.bw}x${m.bh}, GL ${m.glw}x${m.glh}`);
      check(m.ratio === deviceScaleFactor, `${at}: the page sees ratio ${m.ratio}`);
      check(m.bw === Math.round(m.w * m.ratio) && m.bh === Math.round(m.h * m.ratio) &&
            m.glw === m.bw && m.glh === m.bh, `${at}: the drawing buffer is not the canvas's size times the ratio`);
      check(Math.abs(m.w - m.h * 4 / 3) <= 1, `${at}: the canvas is ${m.w}x${m.h}, not 4:3`);
      check(Math.min(m.roomW - m.w, m.roomH - m.h) <= 1, `${at}: the picture does not fill the window's width or height`);
      check(Math.abs(m.x - (m.roomW - m.w) / 2) <= 1 && Math.abs(m.y - (m.roomH - m.h) / 2) <= 1,
            `${at}: the picture is not centred`);
      check(m.pad === 0, `${at}: ${m.pad} touch buttons shown without touch`);
      // The game's picture over the canvas: the same box, relative to the canvas, at every size.
      const box = litBox(await page.screenshot({clip: {x: m.x, y: m.y, width: m.w, height: m.h}}));
      const rel = [box.x0 / box.width, box.y0 / box.height, box.x1 / box.width, box.y1 / box.height];
      console.log(`  lit ${box.x0}..${box.x1} x ${box.y0}..${box.y1} of ${box.width}x${box.height}`);
      if (!first) first = rel;
      else check(rel.every((v, k) => Math.abs(v - first[k]) <= 2 / (k % 2 ? box.height : box.width) + 0.002),
                 `${at}: the game's picture covers ${rel.map(v => v.toFixed(3))} of the canvas, ` +
                 `not ${first.map(v => v.toFixed(3))} as at first`);
      check(rel[2] - rel[0] > 0.9 && rel[3] - rel[1] > 0.9, `${at}: the game's picture fills ${rel} of the canvas`);
    }
    for (const e of errors) fail('normal load: ' + e);
    // The favicon and the manifest's icons: PNGs of the sizes they claim.
    const icons = await page.evaluate(async () => {
      const size = async href => {
        const r = await fetch(href);
        const b = new DataView(await r.arrayBuffer());
        return r.ok && b.byteLength > 24 && b.getUint32(0) === 0x89504e47 ? `${b.getUint32(16)}x${b.getUint32(20)}` : 'none';
      };
      const icon = document.querySelector('link[rel=icon]');
      const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const out = [[icon.getAttribute('sizes'), await size(icon.href)]];
      for (const i of manifest.icons) out.push([i.sizes, await size(new URL(i.src, location.href).href)]);
      return out;
    });
    console.log('icons: ' + icons.map(([want, got]) => `${want} ${got}`).join(', '));
    check(icons.length >= 3 && icons.every(([want, got]) => want === got), 'an icon is missing or not its size');
    await page.close();

    const stretched = (await openPage(browser, base + '?aspect=stretch', {width: 1280, height: 696})).page;
    await new Promise(resolve => setTimeout(resolve, 500));
    const s = await measure(stretched);
    console.log(`?aspect=stretch: canvas ${s.w}x${s.h}, buffer ${s.bw}x${s.bh}`);
    check(s.w === s.roomW && s.h === s.roomH && s.bw === s.w && s.bh === s.h,
          `?aspect=stretch: the canvas is ${s.w}x${s.h}, the room ${s.roomW}x${s.roomH}`);
    await stretched.close();
  } finally {
    await browser.close();
  }

  // The line under the picture: it asks for a key until the sound runs, and names a connected pad.
  // Headless Chromium starts sound without a gesture: here a context starts
  // suspended, as a browser that waits for one makes it.
  const strict = await launch();
  try {
    const {page} = await openPage(strict, base, {before: {fn: () => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real { constructor(o) { super(o); this.suspend(); } };
      const pad = {id: 'Test Pad (STANDARD GAMEPAD Vendor: 1234 Product: 5678)', index: 0, connected: true,
                   mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                   buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
      navigator.getGamepads = () => [pad, null, null, null];
    }}});
    const lineText = () => page.evaluate(() => document.getElementById('line').textContent);
    check(await waitFor(page, () => window.quorvelScriptReport && quorvelScriptReport.firstFrameMs), 'no first frame');
    await new Promise(resolve => setTimeout(resolve, 700));
    const before = await lineText();
    console.log(`the line before a key: "${before}"`);
    check(/start the sound/.test(before), 'before a key the line does not ask for one');
    check(/P pauses/.test(before) && /"Test Pad"/.test(before), 'the line names neither P nor the pad');
    await page.keyboard.press('Shift');
    const after = await waitFor(page, () => {
      const t = document.getElementById('line').textContent;
      return !/start the sound/.test(t) && t;
    }, 5000);
    console.log(`the line once the sound runs: "${after}"`);
    check(after, 'the line still asks for a key once the sound runs');
    await page.close();
  } finally {
    await strict.close();
    server.close();
  }
});
