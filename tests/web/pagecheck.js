// pagecheck.js -- what the tests of the page around the game share: failures
// SPDX-License-Identifier: MIT
// counted, waiting on the page, animation frames, and the lit box of a screenshot.
'use strict';
const zlib = require('zlib');

const failures = [];
function fail(what) { failures.push(what); console.log('FAIL ' + what); }
function check(ok, what) { if (!ok) fail(what); return ok; }
function finish() {
  console.log(failures.length ? `${failures.length} failures` : 'all passed');
  process.exit(failures.length ? 1 : 0);
}
function main(body) {
  body().then(finish, e => { console.log(e); process.exit(2); });
}

// Polls fn in the page until it gives something truthy; null after timeoutMs.
async function waitFor(page, fn, timeoutMs = 60000, ...args) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const v = await page.evaluate(fn, ...args);
    if (v) return v;
    if (Date.now() > until) return null;
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

// Waits n animation frames in the page: on the steady clock the game runs one tick a frame.
function frames(page, n) {
  return page.evaluate(n => new Promise(resolve => {
    const step = () => (n-- <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

// The text of the page's notice, '' while it is hidden.
function notice(page) {
  return page.evaluate(() => {
    const n = document.getElementById('notice');
    return n.hidden ? '' : document.getElementById('message').textContent;
  });
}

// The box of a PNG's pixels that are not black, {x0, y0, x1, y1} (x1, y1
// past the end), and the image's size. Only what Chromium writes: 8-bit RGB
// or RGBA, not interlaced.
function litBox(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('unexpected PNG');
    }
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, da = Math.abs(e - a), db = Math.abs(e - b), dc = Math.abs(e - c);
        p = da <= db && da <= dc ? a : db <= dc ? b : c;
      }
      rows[y * stride + x] = (v + p) & 255;
    }
  }
  const box = {x0: width, y0: height, x1: 0, y1: 0, width, height};
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const k = y * stride + x * channels;
      if (rows[k] + rows[k + 1] + rows[k + 2] > 30) {
        box.x0 = Math.min(box.x0, x); box.x1 = Math.max(box.x1, x + 1);
        box.y0 = Math.min(box.y0, y); box.y1 = Math.max(box.y1, y + 1);
      }
    }
  return box;
}

module.exports = {fail, check, main, waitFor, frames, notice, litBox};
