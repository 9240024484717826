// page.js -- the page around the game: the canvas's shape and size, the touch
// SPDX-License-Identifier: MIT
// pad, fetching the game once and running it again, what a player reads when
// something is missing, and the offline copy.
'use strict';
(function() {
  var stage = document.getElementById('stage');
  var screen = document.getElementById('screen');
  var line = document.getElementById('line');
  var pad = document.getElementById('pad');
  var pauseButton = document.getElementById('pause');
  var notice = document.getElementById('notice');
  var message = document.getElementById('message');
  var action = document.getElementById('action');
  var canvas = document.getElementById('canvas');
  var progress = document.getElementById('progress');

  // ?aspect=stretch fills the window; by default the picture keeps 4:3 with black bars.
  var stretch = new URLSearchParams(location.search).get('aspect') === 'stretch';
  var touch = navigator.maxTouchPoints > 0 || 'ontouchstart' in window;

  // ---- The tileset, fetched and expanded aside ----------------------------------

  // bytes (an ArrayBuffer) against the build's size and SHA-256 (build.js):
  // a promise of true when they match, or when there is nothing to check
  // them with. Uses nothing around it, as fetchGzip does.
  function checkBytes(bytes, size, sha256) {
    if (size !== undefined && bytes.byteLength !== size) return Promise.resolve(false);
    if (!sha256 || typeof crypto === 'undefined' || !crypto.subtle) return Promise.resolve(true);
    return crypto.subtle.digest('SHA-256', bytes).then(function(d) {
      return Array.prototype.map.call(new Uint8Array(d), function(b) {
        return (b + 256).toString(16).slice(1);
      }).join('') === sha256;
    });
  }

  // All of a stream's pieces, read one by one and joined once: a promise of
  // the bytes. onPiece, if given, hears the length so far after each piece.
  // Uses nothing around it, as fetchGzip does.
  function readPieces(reader, onPiece) {
    var pieces = [];
    var length = 0;
    var next = function() {
      return reader.read().then(function(got) {
        if (got.done) {
          var whole = new Uint8Array(length);
          for (var i = 0, at = 0; i < pieces.length; at += pieces[i].length, ++i) whole.set(pieces[i], at);
          return whole;
        }
        pieces.push(got.value);
        length += got.value.length;
        if (onPiece) onPiece(length);
        return next();
      });
    };
    return next();
  }

  // Fetches a gzipped file, checks it and expands it with the browser's own
  // decompressor: a promise of {packed, text}, or of {missing} or {damaged}.
  // Uses nothing around it but checkBytes and readPieces, so that the worker
  // can run its text.
  function fetchGzip(url, size, sha256) {
    // Through a Blob and a Response the same expansion takes about three
    // times as long as reading the decompressor's pieces.
    var expand = function(packed) {
      var stream = new DecompressionStream('gzip');
      var writer = stream.writable.getWriter();
      writer.write(packed).catch(function() {});  // a damaged file fails the reading below
      writer.close().catch(function() {});
      return readPieces(stream.readable.getReader());
    };
    return fetch(url).then(function(r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function(packed) {
      return checkBytes(packed, size, sha256).then(function(fine) {
        if (!fine) return {damaged: true};
        return expand(new Uint8Array(packed)).then(function(text) { return {packed: packed, text: text}; },
                                                     function() { return {damaged: true}; });
      });
    }, function() { return {missing: true}; });
  }

  // fetchGzip in a worker of its own, off the page's thread, which meanwhile
  // starts the runtime: the worker starts on it at once, with no message to
  // wait for. Where the page may not make one (no workers, none from a blob
  // address, no DecompressionStream in them) the page's thread does it all.
  function fetchGzipAside(name, size, sha256) {
    // The worker's own address is a blob's: the file's is made whole here.
    var url = new URL(name, location.href).href;
    var here = function() { return fetchGzip(url, size, sha256); };
    if (typeof Worker === 'undefined' || typeof DecompressionStream === 'undefined') return here();
    return new Promise(function(resolve) {
      var worker;
      try {
        var source = 'var checkBytes = ' + checkBytes.toString() + ';\n' +
          'var readPieces = ' + readPieces.toString() + ';\n' +
          'var fetchGzip = ' + fetchGzip.toString() + ';\n' +
          'if (typeof DecompressionStream === "undefined") postMessage(null);\n' +
          'else fetchGzip(' + [url, size, sha256].map(function(v) { return JSON.stringify(v); }).join(', ') + ')\n' +
          '  .then(function(got) { postMessage(got, got.text ? [got.packed, got.text.buffer] : []); });\n';
        var address = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
        worker = new Worker(address);
        URL.revokeObjectURL(address);
      } catch (e) {
        here().then(resolve);
        return;
      }
      worker.onmessage = function(e) {
        worker.terminate();
        if (e.data) resolve(e.data);
        else here().then(resolve);
      };
      worker.onerror = function(e) {
        e.preventDefault();
        worker.terminate();
        here().then(resolve);
      };
    });
  }

  // The gzipped files of the first frame (the tileset) are asked for before
  // anything else, as a worker takes some tens of milliseconds to start;
  // getFirst takes them.
  var build = window.quorvelBuild || {};
  var early = {};
  (build.first || []).forEach(function(f) {
    if (/\.gz$/.test(f.file) && location.protocol !== 'file:') early[f.file] = fetchGzipAside(f.file, f.size, f.sha256);
  });

  // ---- Shape and size ------------------------------------------------------

  // The pad's side: three cells of a thumb's width or more.
  function padSide() {
    return Math.round(Math.max(150, Math.min(240, 0.42 * Math.min(window.innerWidth, window.innerHeight))));
  }

  // Places the picture in the window less the line of text, and gives the
  // canvas a drawing buffer of its CSS size times the pixel ratio, so that
  // nothing is stretched; the game's viewport follows the buffer.
  function layout() {
    var roomW = window.innerWidth;
    var roomH = Math.max(1, window.innerHeight - line.offsetHeight);
    stage.style.height = roomH + 'px';
    var w = roomW, h = roomH;
    if (!stretch) {
      w = Math.min(roomW, Math.floor(roomH * 4 / 3));
      h = Math.min(roomH, Math.round(w * 3 / 4));
    }
    var left = Math.floor((roomW - w) / 2);
    var top = Math.floor((roomH - h) / 2);
    var side = padSide();
    // On a tall screen the picture goes to the top and the pad below it.
    if (touch && roomH - h >= side) top = 0;
    screen.style.left = left + 'px';
    screen.style.top = top + 'px';
    screen.style.width = w + 'px';
    screen.style.height = h + 'px';
    var ratio = window.devicePixelRatio || 1;
    var bufferW = Math.max(1, Math.round(w * ratio));
    var bufferH = Math.max(1, Math.round(h * ratio));
    if (canvas.width !== bufferW) canvas.width = bufferW;
    if (canvas.height !== bufferH) canvas.height = bufferH;
    placePad(side, roomW, roomH);
  }

  // The arrows in the bottom left corner and the pause in the bottom right:
  // beside or below the picture where the screen leaves room, over it otherwise.
  function placePad(side, roomW, roomH) {
    var cell = Math.floor(side / 3);
    var margin = 12;
    pad.style.left = margin + 'px';
    pad.style.top = (roomH - 3 * cell - margin) + 'px';
    pad.style.width = pad.style.height = 3 * cell + 'px';
    var cells = {Up: [1, 0], Left: [0, 1], Right: [2, 1], Down: [1, 2]};
    Array.prototype.forEach.call(pad.children, function(b) {
      var at = cells[b.getAttribute('aria-label')];
      b.style.left = at[0] * cell + 'px';
      b.style.top = at[1] * cell + 'px';
      b.style.width = b.style.height = cell + 'px';
    });
    pauseButton.style.width = pauseButton.style.height = cell + 'px';
    pauseButton.style.left = (roomW - cell - margin) + 'px';
    pauseButton.style.top = (roomH - cell - margin) + 'px';
  }

  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);

  // ---- Keys from the page ---------------------------------------------------

  // The same events the keyboard gives, which Emscripten's SDL reads by keyCode.
  function sendKey(type, keyCode) {
    var event = new KeyboardEvent(type, {bubbles: true, cancelable: true});
    Object.defineProperty(event, 'keyCode', {value: keyCode});
    Object.defineProperty(event, 'which', {value: keyCode});
    document.dispatchEvent(event);
  }

  // How many fingers hold each key: the key goes down with the first, up with the last.
  var holders = {};
  function hold(keyCode) {
    if (keyCode === null) return;
    holders[keyCode] = (holders[keyCode] || 0) + 1;
    if (holders[keyCode] === 1) {
      sendKey('keydown', keyCode);
      markHeld(keyCode, true);
    }
  }
  function release(keyCode) {
    if (keyCode === null || !holders[keyCode]) return;
    holders[keyCode] -= 1;
    if (holders[keyCode] === 0) {
      sendKey('keyup', keyCode);
      markHeld(keyCode, false);
    }
  }
  function markHeld(keyCode, held) {
    var b = document.querySelector('#stage [data-key="' + keyCode + '"]');
    if (b) b.classList.toggle('held', held);
  }

  // The key under a point of the screen: an arrow, the pause, or (anywhere
  // on the picture) Space, which cuts the title short and ends a finished run
  // as any key does, and steers nothing.
  var space = 32;
  function keyAt(x, y) {
    var el = document.elementFromPoint(x, y);
    var button = el && el.closest('[data-key]');
    if (button && !button.hidden && (pad.contains(button) || button === pauseButton)) return Number(button.dataset.key);
    if (el && screen.contains(el)) return space;
    return null;
  }

  // Each finger holds the key under it; sliding onto another key releases
  // the first and presses the next; lifting releases.
  var fingers = {};
  function onTouch(event) {
    if (!notice.hidden) return;  // the notice's buttons take their taps
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function(t) {
      var before = t.identifier in fingers ? fingers[t.identifier] : undefined;
      if (event.type === 'touchstart' || event.type === 'touchmove') {
        if (before === undefined && event.type === 'touchmove') return;  // began outside the game
        var now = keyAt(t.clientX, t.clientY);
        if (now === before) return;
        if (before !== undefined) release(before);
        fingers[t.identifier] = now;
        hold(now);
      } else if (before !== undefined) {
        release(before);
        delete fingers[t.identifier];
      }
    });
    // A touch's end is what lets a page start its sound.
    if (event.type === 'touchend') resumeSound();
  }
  stage.addEventListener('touchstart', onTouch, {passive: false});
  ['touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
    document.addEventListener(type, onTouch, {passive: false});
  });

  // ---- The line under the picture -------------------------------------------

  function soundContext() { var sdl = window.Module && Module.quorvelSDL; return sdl && sdl.audioContext; }
  function resumeSound() {
    var context = soundContext();
    if (context && context.state === 'suspended') context.resume();
  }
  function padName() {
    var pads = navigator.getGamepads ? Array.prototype.filter.call(navigator.getGamepads(), Boolean) : [];
    return pads.length ? pads[0].id.replace(/\s*\(.*$/, '') || 'pad' : null;
  }

  var ended = false;
  function hint() {
    if (ended) return;
    var parts = [touch ? 'Hold the arrows to steer every game at once; \u275A\u275A pauses.' :
                         'Arrow keys or W A S D steer every game at once; P pauses, Escape ends.'];
    var name = padName();
    if (name) parts.push('The pad "' + name + '" steers too.');
    var context = soundContext();
    if (!context || context.state !== 'running')
      parts.push(touch ? 'Tap the picture to start the sound.' : 'Press a key to start the sound.');
    setLine(parts.join(' '));
  }
  // A longer or shorter line may take another number of rows on a narrow screen.
  function setLine(text) {
    if (line.textContent === text) return;
    line.textContent = text;
    layout();
  }
  setInterval(hint, 500);
  window.addEventListener('gamepadconnected', hint);
  window.addEventListener('gamepaddisconnected', hint);

  // ---- Notices ---------------------------------------------------------------

  var onAction = null;
  function showNotice(text, button, then) {
    message.textContent = text;
    action.hidden = !button;
    action.textContent = button || '';
    onAction = then || null;
    notice.hidden = false;
    if (button) action.focus();
  }
  function hideNotice() {
    notice.hidden = true;
    onAction = null;
  }
  function act() {
    var then = onAction;
    if (!then) return;
    hideNotice();
    then();
  }
  action.addEventListener('click', act);
  document.addEventListener('keydown', function(event) {
    if (event.isTrusted && event.key === 'Enter' && !notice.hidden && onAction) {
      event.preventDefault();
      act();
    }
  }, true);

  // ---- Fetching once ---------------------------------------------------------

  // What the page has fetched, kept for every later run: the two scripts as
  // functions made from their text, the program compiled, the first frame's
  // files and the data package's bytes (each a promise).
  var got = {};
  // The bytes as they came, for the offline copy (see offline()).
  var fetchedFiles = {};

  function fetchOk(name) {
    return fetch(name).then(function(r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r;
    });
  }
  // Each run evaluates the scripts afresh, as the body of a function made
  // once from their text, so that no variable of the runtime before (its
  // "already run" flag among them) is left over; the sound part (SDL) is
  // handed out through the Module.
  function getScript(name) {
    if (!got[name]) got[name] = fetchOk(name).then(function(r) { return r.text(); })
      .then(function(text) {
        fetchedFiles[name] = {body: text, type: 'text/javascript'};
        return new Function('Module', text + '\n;if (typeof SDL !== "undefined") Module.quorvelSDL = SDL;\n' +
                            '//# sourceURL=' + name);
      });
    return got[name];
  }
  function getProgram() {
    if (!got.wasm) got.wasm = fetchOk('quorvel.wasm').then(function(r) { return r.arrayBuffer(); },
                                                            function(e) { e.missing = true; throw e; })
      .then(function(bytes) {
        return WebAssembly.compile(bytes).then(function(program) {
          fetchedFiles['quorvel.wasm'] = {body: bytes, type: 'application/wasm'};
          return program;
        });
      });
    return got.wasm;
  }
  // The data's bytes as they come, for the progress bar: what has come of
  // each file (by name), out of what all of them weigh (build.js).
  var loadedBytes = {};
  var dataBytes = (build.dataSize || 0) +
    (build.first || []).reduce(function(sum, f) { return sum + f.size; }, 0);
  function showProgress() {
    var have = Object.keys(loadedBytes).reduce(function(sum, k) { return sum + loadedBytes[k]; }, 0);
    progress.value = dataBytes ? Math.min(1, have / dataBytes) : 1;
    progress.hidden = !dataBytes || have >= dataBytes || ended;
  }
  // A file's bytes, read piece by piece as they come, for the progress bar.
  function readCounting(name, response) {
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    return readPieces(response.body.getReader(), function(length) {
      loadedBytes[name] = length;
      showProgress();
    }).then(function(whole) { return whole.buffer; });
  }
  // A file's bytes checked against the build's size and SHA-256 (build.js):
  // {bytes}, or {missing} or {damaged}.
  function fetchChecked(name, size, sha256) {
    return fetchOk(name).then(function(r) { return readCounting(name, r); })
      .then(function(bytes) {
        return checkBytes(bytes, size, sha256).then(function(fine) {
          if (!fine) return {damaged: true};
          fetchedFiles[name] = {body: bytes, type: 'application/octet-stream'};
          return {bytes: bytes};
        });
      }, function() { return {missing: true}; });
  }
  // What the first frame needs, small files of their own (build.first): the
  // tileset, gzipped and expanded by the worker, and the bank's first
  // sounds. Fetched first, so that they are in before the runtime reaches
  // main, which writes them into its file system (WebLoad.js). A promise for
  // each, of {place in the data folder, bytes}, or of the file found
  // {missing} or {damaged} (the game then ends with status 44).
  function getFirst() {
    return (build.first || []).map(function(f) {
      var key = 'first ' + f.file;
      var failed = function(result) {
        return {file: f.file, place: f.place, missing: result.missing, damaged: result.damaged};
      };
      if (got[key]) return got[key];
      if (/\.gz$/.test(f.file)) {
        var packed = early[f.file] || fetchGzipAside(f.file, f.size, f.sha256);
        delete early[f.file];  // a retry fetches it again
        got[key] = packed.then(function(result) {
          if (!result.text) return failed(result);
          fetchedFiles[f.file] = {body: result.packed, type: 'application/octet-stream'};
          loadedBytes[f.file] = f.size;
          showProgress();
          return {place: f.place, bytes: result.text};
        });
      } else {
        got[key] = fetchChecked(f.file, f.size, f.sha256).then(function(result) {
          return result.bytes ? {place: f.place, bytes: new Uint8Array(result.bytes)} : failed(result);
        });
      }
      return got[key];
    });
  }

  // The data package, the later sounds, fetched once the first frame is
  // shown; missing or damaged, the game ends with status 44 then.
  function getData() {
    if (!got.data) got.data = fetchChecked('quorvel.data', build.dataSize, build.dataSha256);
    return got.data;
  }
  // What the game lacked, for a run that ends with 44: the kind of sentence
  // and the file it names.
  var dataProblem = null;
  function noteProblem(result, file) {
    if (dataProblem || !(result.missing || result.damaged)) return;
    dataProblem = {sentence: result.missing ? 'dataMissing' : 'dataDamaged', file: file};
  }

  var sentences = {
    file: 'Opened as a file, the page cannot load the game: serve its folder with scripts/web.sh ' +
          'or any web server (for example python3 -m http.server) and open that address.',
    scripts: 'The page\'s scripts could not be fetched: check the connection or the server, then retry.',
    wasmMissing: 'The game\'s program (quorvel.wasm) could not be fetched: check the connection or the server, ' +
                 'then retry.',
    wasmDamaged: 'The game\'s program (quorvel.wasm) is damaged or from another build: rebuild the page ' +
                 'with scripts/web.sh, or retry if the download was cut short.',
    1: 'This browser gives the page no Web Audio, which the game needs for its sound: allow audio or try ' +
       'another browser.',
    5: 'This browser gives the page no WebGL, which the game needs to draw: turn on hardware acceleration ' +
       'or try another browser.',
    // FILE: the file of the game's data that was missing or damaged.
    dataMissing: 'The game\'s data (FILE) could not be fetched: check the connection or the server, then retry.',
    dataDamaged: 'The game\'s data (FILE) is damaged or from another build: rebuild the page with ' +
                 'scripts/web.sh, or retry if the download was cut short.',
    abort: 'The game stopped on an error.',
  };

  // A failed fetch is forgotten, so that Retry fetches it again.
  function retry() {
    Object.keys(got).forEach(function(k) {
      got[k].then(function(v) { if (v && (v.missing || v.damaged)) delete got[k]; },
                  function() { delete got[k]; });
    });
    setTimeout(start, 0);
  }

  // ---- Running ---------------------------------------------------------------

  var runs = 0;
  var keptSound = null;
  var offlineAsked = false;

  // A new run gets a fresh canvas (and so a fresh WebGL context), the sound
  // context of the run before, and the fetched files.
  function freshCanvas() {
    var old = canvas;
    var gl = old.getContext('webgl');
    var lose = gl && gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    canvas = old.cloneNode(false);
    old.replaceWith(canvas);
    layout();
  }

  // The previous runtime's SDL stops listening to the page.
  function quietOldRuntime() {
    var sdl = window.Module && Module.quorvelSDL;
    if (!sdl || !sdl.receiveEvent) return;
    ['keydown', 'keyup', 'keypress', 'visibilitychange'].forEach(function(t) {
      document.removeEventListener(t, sdl.receiveEvent);
    });
    ['focus', 'blur', 'unload'].forEach(function(t) { window.removeEventListener(t, sdl.receiveEvent); });
    keptSound = sdl.audioContext || keptSound;
  }

  function start() {
    if (location.protocol === 'file:') {
      showNotice(sentences.file);
      return;
    }
    // The scripts, the program and what the first frame needs fetched at
    // once; the program compiles while the rest comes in, and the runtime
    // starts on its scripts without waiting for either (see run).
    var scripts = Promise.all([getScript('quorvel-data.js'), getScript('quorvel.js')]);
    var program = getProgram();
    var first = getFirst();
    program.catch(function() {});  // answered once the runtime asks for it (see run)
    scripts.then(function(scripts) {
      run(scripts, program, first);
    }, function() {
      showNotice(sentences.scripts, 'Retry', retry);
    });
  }

  function run(scripts, program, first) {
    if (runs > 0) {
      quietOldRuntime();
      freshCanvas();
    }
    runs += 1;
    ended = false;
    delete document.body.dataset.exitStatus;
    dataProblem = null;
    canvas.focus();
    var module = window.Module = {
      canvas: canvas,
      // Fewer buffers queued ahead than Emscripten's five: less delay behind the picture.
      SDL_numSimultaneouslyQueuedBuffers: 2,
      print: function() {},
      printErr: function() {},
      // The data package's files are made as they are: the game decodes its
      // sounds itself (WebLoad.js), and an audio element made for each, once
      // the runtime's browser support is up, would delay them by seconds.
      noAudioDecoding: true,
      preRun: [function() {
        // One sound context for the page: browsers allow only a few.
        if (keptSound && module.quorvelSDL) module.quorvelSDL.audioContext = keptSound;
      }],
      instantiateWasm: function(imports, receive) {
        program.then(function(program) {
          WebAssembly.instantiate(program, imports).then(function(instance) { receive(instance, program); },
            function() { showNotice(sentences.wasmDamaged, 'Retry', retry); });
        }, function(e) {
          showNotice(e.missing ? sentences.wasmMissing : sentences.wasmDamaged, 'Retry', retry);
        });
        return {};
      },
      // The later sounds wait for the first frame: their 2 MB would keep the
      // page's thread from the start-up the frame waits for. A task of its
      // own, so that the frame is shown first.
      quorvelFirstFrame: function() { setTimeout(function() { later(module, scripts[0]); }, 0); },
      quorvelFirst: first,
      onExit: ended_,
      onAbort: function() {
        ended = true;
        setLine('The game stopped on an error.');
        showNotice(sentences.abort, 'Play again', start);
      },
    };
    // The runtime is made first, and instantiates the program and runs main
    // once it is compiled; it writes the first frame's files into its file
    // system once they are in (WebLoad.js). Without them the game still
    // starts, and ends with its status for a missing data folder.
    scripts[1](module);
    first.forEach(function(file) { file.then(function(result) { noteProblem(result, result.file); }); });
  }

  // After the first frame: the data package's loader fills the file system
  // once the package is in, and the runtime is told (WebLoad.js); then, the
  // first time, the offline copy, which storing the files would otherwise
  // have delayed.
  function later(module, loader) {
    getData().then(function(data) {
      if (window.Module !== module) return;  // a run since ended and started again
      if (data.bytes) {
        module.getPreloadedPackage = function() { return data.bytes; };
        loader(module);
      }
      noteProblem(data, 'quorvel.data');
      showProgress();
      module.quorvelDataIn(!!data.bytes);
      if (!offlineAsked) setTimeout(offline, 0);
      offlineAsked = true;
    });
  }

  function ended_(status) {
    ended = true;
    document.body.dataset.exitStatus = status;
    setLine('The game ended with exit status ' + status + '.');
    if (status === 0) showNotice('The game has ended.', 'Play again', start);
    else if (status === 44) {
      var problem = dataProblem || {sentence: 'dataMissing', file: 'quorvel.data'};
      showNotice(sentences[problem.sentence].replace('FILE', problem.file), 'Retry', retry);
    }
    else if (sentences[status]) showNotice(sentences[status]);
    else showNotice('The game ended with exit status ' + status + '.', 'Play again', start);
  }

  // ---- Offline ---------------------------------------------------------------

  // Once the later sounds are in, a service worker keeps the page's files
  // for visits without a connection (see sw.js). The files this
  // visit has fetched go into its cache first, so that the worker fetches only
  // the rest rather than downloading the game twice.
  function offline() {
    if (!('serviceWorker' in navigator) || !build.id || !window.caches) return;
    caches.open('quorvel-' + build.id).then(function(cache) {
      return Promise.all(Object.keys(fetchedFiles).map(function(name) {
        var f = fetchedFiles[name];
        return cache.put(name, new Response(f.body, {headers: {'Content-Type': f.type}}));
      }));
    }).catch(function() {}).then(function() {
      fetchedFiles = {};
      return navigator.serviceWorker.register('sw.js');
    }).catch(function() {});
  }

  layout();
  if (touch) {
    pad.hidden = false;
    pauseButton.hidden = false;
  }
  hint();
  start();
})();
