// offline_test.js -- the zip of scripts/web.sh --dist, unpacked into an empty
// SPDX-License-Identifier: MIT
// folder and served by python3 -m http.server: it plays, fetching each large
// file once; after one visit it plays again with the network off; a new
// build's worker replaces the old cache.
// Usage: node offline_test.js PAGE_FOLDER ZIP   (the zip is what it serves)
'use strict';
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {launch} = require('./browser.js');
const {fail, check, main, waitFor, notice} = require('./pagecheck.js');

const zip = path.resolve(process.argv[3]);
const script = 'wait 400\nshot title.png\n';

// python3's own server on a free port, from folder; resolves to [process,
// base address]. The paths it was asked for go to asked.
const asked = [];
function pythonServer(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                       {stdio: ['ignore', 'pipe', 'pipe']});
  server.stderr.on('data', d => {
    for (const m of String(d).matchAll(/"GET (\S+) HTTP/g)) asked.push(m[1]);
  });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', d => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve([server, `http://127.0.0.1:${m[1]}/`]);
    });
    server.on('exit', () => reject(new Error('python3 -m http.server ended')));
  });
}

// The title drawn: the script's shot of it has lit pixels.
const title = page => waitFor(page, () => window.quorvelScriptReport &&
  quorvelScriptReport.shots.length && quorvelScriptReport.shots[0].lit, 60000);
const cacheState = page => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) out[name] = (await (await caches.open(name)).keys()).length;
  return {names: out, controlled: !!navigator.serviceWorker.controller};
});

main(async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-dist-'));
  execFileSync('python3', ['-m', 'zipfile', '-e', zip, folder]);
  const files = fs.readdirSync(folder);
  for (const f of ['index.html', 'quorvel.data.gz', 'quorvel.wasm.gz', 'README.txt'])
    check(files.includes(f), `the zip holds no ${f}`);
  const id = /quorvelBuild = \{id: '(\w+)'/.exec(fs.readFileSync(path.join(folder, 'build.js'), 'utf8'))[1];
  const [server, base] = await pythonServer(folder);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    const firstVisit = [];
    page.on('console', m => { if (m.type() === 'error') firstVisit.push(m.text()); });
    page.on('response', r => { if (r.status() >= 400) firstVisit.push(`${r.status()} for ${r.url()}`); });
    await page.evaluateOnNewDocument(t => { window.quorvelKeyScript = t; }, script);
    await page.goto(base);
    check(await title(page), 'served by python3 -m http.server, the page shows no title');
    let cached = null;
    for (const until = Date.now() + 60000; !cached && Date.now() < until;) {
      const c = await cacheState(page);
      if (c.controlled && Object.values(c.names).some(n => n >= 12)) cached = c;
      else await new Promise(resolve => setTimeout(resolve, 200));
    }
    console.log('after the first visit: ' + JSON.stringify(cached));
    check(cached && cached.names['quorvel-' + id], 'the page\'s files were not kept under the build\'s id');

    for (const e of firstVisit.splice(0)) fail('served by python3: ' + e);
    // The offline copy takes what the page fetched: nothing large comes twice.
    for (const f of ['/quorvel.data', '/quorvel.wasm', '/quorvel.js', '/tileset.gz', '/music1.ogg']) {
      const n = asked.filter(a => a === f).length;
      check(n === 1, `the first visit fetched ${f} ${n} times`);
    }
    page.removeAllListeners('console');
    page.removeAllListeners('response');
    await page.setOfflineMode(true);
    await page.reload();
    check(await title(page), 'offline, the page shows no title');
    const said = await notice(page);
    check(said === '', `offline, the page says "${said}"`);
    await page.setOfflineMode(false);

    // A new build: its worker replaces the old cache with its own.
    for (const f of ['sw.js', 'build.js']) {
      const file = path.join(folder, f);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace(id, id + 'b'));
    }
    await page.reload();
    const renewed = await waitFor(page, async (id) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'quorvel-' + id + 'b' && names;
    }, 60000, id);
    console.log('after a new build: ' + JSON.stringify(await cacheState(page)));
    check(renewed, 'a new build did not replace the old cache');
    for (const e of errors) fail('page error: ' + e);
    await page.close();
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});
