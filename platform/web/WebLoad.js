// WebLoad.js -- what the page does with its data before and beside the game:
// SPDX-License-Identifier: MIT
// puts the tileset, which the page fetches and expands, into the file system,
// and decodes the sounds with the browser's own decoder. Linked into
// quorvel.js ahead of the runtime (emcc --pre-js), so Module, FS and the run
// dependencies are at hand.

// The data package comes in beside the runtime, which may reach main before
// it: page.js says when it is in the file system, or known to be missing
// (Module.quorvelDataIn), and until then the sounds asked for wait in line
// and the tileset waits. Once the package is in, both go on at once, so that
// the browser decodes the first sounds while start-up reads the tileset.
var quorvelData = {
  arrived: false,   // the page has said so
  present: false,   // and the package was there
  mounted: false,   // the runtime's file system is made
  started: false,

  // Both known: the tileset and the waiting sounds go on.
  startWhenReady: function() {
    if (!quorvelData.arrived || !quorvelData.mounted || quorvelData.started) return;
    quorvelData.started = true;
    quorvelTileset.start();
    var waiting = quorvelSounds.waiting;
    quorvelSounds.waiting = [];
    waiting.forEach(quorvelSounds.decode);
  },
};
Module['quorvelDataIn'] = function(present) {
  quorvelData.arrived = true;
  quorvelData.present = present;
  quorvelData.startWhenReady();
};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // After every preRun has run: the data package's loader, when the data
  // came before the runtime's start, fills the file system in one of them.
  Promise.resolve().then(function() {
    quorvelData.mounted = true;
    quorvelData.startWhenReady();
  });
});

// The tileset is text of 2.9 MB that shrinks about forty-fold: the page
// fetches tileset.gz beside the data package and expands it
// (Module.quorvelTileset, a promise of {text} or of what went wrong), and the
// game reads /dat/tileset, written here once the data package is in the file
// system too. main does not wait for it; start-up reads it as soon as it is
// written (quorvelTileset.ready). Without the data package, or with the
// tileset missing or damaged, nothing is written and the game ends with its
// status for a missing tileset.
var quorvelTileset = {
  ready: false,

  start: function() {
    var tileset = Module['quorvelTileset'];
    if (!quorvelData.present || !tileset) {
      quorvelTileset.ready = true;
      return;
    }
    tileset.then(function(got) {
      // The file is the expanded bytes themselves, not a copy: the game only
      // reads it, so a run played again may have the same bytes.
      if (got.text) FS.writeFile('/dat/tileset', got.text, {canOwn: true});
    }).catch(function() {}).then(function() { quorvelTileset.ready = true; });
  },
};

// The sounds, decoded off the main thread by the browser (at the game's
// 22050 frames a second) when the game asks for them (webRequestSound), kept
// here as interleaved 16-bit stereo until the game takes them
// (loadSampleFile). A file that does not decode, or says it lasts longer than
// the game ever keeps of a sound, ends as no frames: that sound is silent.
var quorvelSounds = {
  // path -> null while decoding; then an Int16Array (empty when it failed).
  decoded: {},
  maxSeconds: 600,
  context: null,

  // The length the file's last Ogg page claims, in seconds (Infinity when it
  // cannot be read): read before decoding, so that a file claiming hours is
  // never expanded into gigabytes of samples.
  claimedSeconds: function(bytes) {
    var rate = 0;
    for (var i = 0; i + 16 <= bytes.length && i < 4096; ++i)
      if (bytes[i] === 1 && bytes[i + 1] === 0x76 && bytes[i + 2] === 0x6f && bytes[i + 3] === 0x72 &&
          bytes[i + 4] === 0x62 && bytes[i + 5] === 0x69 && bytes[i + 6] === 0x73) {
        rate = bytes[i + 12] | bytes[i + 13] << 8 | bytes[i + 14] << 16 | bytes[i + 15] << 24;
        break;
      }
    if (rate <= 0) return Infinity;
    for (var at = bytes.length - 14; at >= 0; --at)
      if (bytes[at] === 0x4f && bytes[at + 1] === 0x67 && bytes[at + 2] === 0x67 && bytes[at + 3] === 0x53) {
        var low = (bytes[at + 6] | bytes[at + 7] << 8 | bytes[at + 8] << 16 | bytes[at + 9] << 24) >>> 0;
        var high = (bytes[at + 10] | bytes[at + 11] << 8 | bytes[at + 12] << 16 | bytes[at + 13] << 24) >>> 0;
        if (high >= 0x80000000) continue;  // -1: a page on which no packet ends
        return (high * 4294967296 + low) / rate;
      }
    return Infinity;
  },

  // Paths asked for before the data package is in.
  waiting: [],

  request: function(path) {
    var sounds = quorvelSounds;
    if (path in sounds.decoded) return;
    sounds.decoded[path] = null;
    if (quorvelData.started) sounds.decode(path);
    else sounds.waiting.push(path);
  },

  decode: function(path) {
    var sounds = quorvelSounds;
    var fail = function() { sounds.decoded[path] = new Int16Array(0); };
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return fail();
    }
    if (typeof OfflineAudioContext === 'undefined' || !(sounds.claimedSeconds(bytes) <= sounds.maxSeconds))
      return fail();
    try {
      // One context for all: making one is not free.
      sounds.context = sounds.context || new OfflineAudioContext(2, 1, 22050);
      // The decoder takes the buffer for its own: readFile's is a copy already.
      sounds.context.decodeAudioData(bytes.buffer).then(function(audio) {
        var left = audio.getChannelData(0);
        var right = audio.getChannelData(audio.numberOfChannels >= 2 ? 1 : 0);
        var n = audio.length;
        var pcm = new Int16Array(2 * n);
        // Each side rounded to the nearest step and held within 16 bits, in
        // one plain loop: the page's thread runs it before start-up.
        for (var k = 0, j = 0; k < n; ++k, j += 2) {
          var l = Math.floor(left[k] * 32768 + 0.5);
          var r = Math.floor(right[k] * 32768 + 0.5);
          pcm[j] = l > 32767 ? 32767 : l < -32768 ? -32768 : l;
          pcm[j + 1] = r > 32767 ? 32767 : r < -32768 ? -32768 : r;
        }
        sounds.decoded[path] = pcm;
      }, fail);
    } catch (e) {
      fail();
    }
  },

  // True once the sound is decoded or known not to decode.
  ready: function(path) { return quorvelSounds.decoded[path] instanceof Int16Array; },

  // Frames waiting for the game (0 while decoding or after a failure).
  frames: function(path) {
    var pcm = quorvelSounds.decoded[path];
    return pcm instanceof Int16Array ? pcm.length / 2 : 0;
  },

  // Copies the first count frames to the game's memory at address and forgets them.
  take: function(path, address, count) {
    var pcm = quorvelSounds.decoded[path];
    if (pcm instanceof Int16Array) HEAP16.set(pcm.subarray(0, 2 * count), address >> 1);
    quorvelSounds.decoded[path] = new Int16Array(0);
  },
};
