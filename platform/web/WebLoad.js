// WebLoad.js -- what the page does with its data before and beside the game:
// SPDX-License-Identifier: MIT
// writes the files the first frame needs, which the page fetches, into the
// file system, and decodes the sounds with the browser's own decoder. Linked
// into quorvel.js ahead of the runtime (emcc --pre-js), so Module, FS and the
// run dependencies are at hand.

// The page fetches what the first frame needs as files of their own (the
// tileset, expanded, and the bank's first sounds: Module.quorvelFirst, a
// promise for each of {place, bytes} or of what went wrong) and the data
// package with the later sounds only once the first frame is shown
// (Module.quorvelDataIn says when it is in the file system, or known to be
// missing). Sounds asked for before their file is there wait in line.
var quorvelData = {
  // /dat/... of each of the first frame's files that has come: true once
  // written, false when it was missing or damaged.
  firstPlaces: {},
  firstIn: false,     // they are written (or known missing)
  laterIn: false,     // the data package is in (or known missing)
  laterFailed: false, // and it was missing or damaged: the game ends with 44

  // Once the file system is made: each sound is written as it comes, and
  // starts decoding if the game asked for it; the tileset once all have
  // come, and only if every one came whole, so that start-up then ends with
  // the status of missing data.
  whenMounted: function() {
    var first = Module['quorvelFirst'] || [];
    var tileset = null;
    var fine = true;
    var write = function(file) {
      var path = '/dat/' + file.place;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      // The bytes themselves, not a copy: the game only reads them, so a run
      // played again may have the same bytes.
      FS.writeFile(path, file.bytes, {canOwn: true});
      quorvelData.firstPlaces[path] = true;
    };
    Promise.all(first.map(function(file) {
      return file.then(function(got) {
        quorvelData.firstPlaces['/dat/' + got.place] = false;
        if (!got.bytes) fine = false;
        else if (got.place === 'tileset') tileset = got;
        else {
          write(got);
          quorvelSounds.decodeWaiting();
        }
      });
    })).catch(function() { fine = false; }).then(function() {
      if (fine && tileset) write(tileset);
      quorvelData.firstIn = true;
      quorvelSounds.decodeWaiting();
    });
  },
};
Module['quorvelDataIn'] = function(present) {
  quorvelData.laterIn = true;
  quorvelData.laterFailed = !present;
  quorvelSounds.decodeWaiting();
};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // After every preRun has run.
  Promise.resolve().then(quorvelData.whenMounted);
});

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

  // Paths asked for whose file is not there yet.
  waiting: [],

  request: function(path) {
    var sounds = quorvelSounds;
    if (path in sounds.decoded) return;
    sounds.decoded[path] = null;
    sounds.waiting.push(path);
    sounds.decodeWaiting();
  },

  // Decodes each waiting sound whose file is there, and once its files are
  // all known (the first frame's, or the data package's), every one of
  // them, a sound without a file ending silent.
  decodeWaiting: function() {
    var sounds = quorvelSounds;
    var waiting = sounds.waiting;
    sounds.waiting = [];
    waiting.forEach(function(path) {
      var first = quorvelData.firstPlaces[path];
      if (quorvelData.laterIn || first || (quorvelData.firstIn && first === false)) sounds.decode(path);
      else sounds.waiting.push(path);
    });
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
