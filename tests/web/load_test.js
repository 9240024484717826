// load_test.js -- the page's check of how long a sound file says it lasts,
// SPDX-License-Identifier: MIT
// made before the browser decodes it (platform/web/WebLoad.js), on real and
// doctored files: a file that claims more than ten minutes is never decoded.
// Usage: node load_test.js WEB_LOAD_JS SAMPLES_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [loadJs, samples] = process.argv.slice(2);
const sandbox = {Module: {}};
vm.runInNewContext(fs.readFileSync(loadJs, 'utf8') + '\nthis.quorvelSounds = quorvelSounds;', sandbox);
const sounds = sandbox.quorvelSounds;

const start = fs.readFileSync(path.join(samples, 'start.ogg'));
// The same file with its last page's granule position (frames at 22050 a
// second) set to two hours.
const twoHours = Buffer.from(start);
twoHours.writeBigInt64LE(BigInt(2 * 3600 * 22050), twoHours.lastIndexOf('OggS') + 6);
const noHeader = Buffer.from(start);
noHeader.fill(0, 0, 200);

const cases = [
  // what, bytes, [lowest, highest] seconds claimed, decoded at all
  ['the title chime as made', start, [1, 10], true],
  ['cut to a third (the last whole page counts)', start.subarray(0, start.length / 3), [0.01, 10], true],
  ['its last page claiming two hours', twoHours, [7199, 7201], false],
  ['no identification header', noHeader, [Infinity, Infinity], false],
  ['empty', Buffer.alloc(0), [Infinity, Infinity], false],
];
let failures = 0;
for (const [what, bytes, [low, high], decoded] of cases) {
  const seconds = sounds.claimedSeconds(new Uint8Array(bytes));
  const decodes = seconds <= sounds.maxSeconds;
  const ok = seconds >= low && seconds <= high && decodes === decoded;
  if (!ok) ++failures;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}: claims ${seconds} s, ${decodes ? 'decoded' : 'refused, silent'}`);
}
process.exit(failures ? 1 : 0);
