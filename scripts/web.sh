#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version of the game and serves it on this machine:
# the native build makes the art and sound, Emscripten builds the page.
# Usage: scripts/web.sh [PORT]        (then open the address it prints)
#        scripts/web.sh --build-only
#        scripts/web.sh --bench         (the page's benchmark in headless Chromium)
#        scripts/web.sh --dist          (build-web/quorvel-web-VERSION.zip, for any static host)
#        scripts/web.sh --pack PAGE_FOLDER ZIP   (only the packing of --dist, of a built page)
set -euo pipefail
cd "$(dirname "$0")/.."

# The page's files in a zip, flat, with gzip (and, where Debian's brotli is
# installed, brotli) copies of the large ones beside them and a line on how
# to serve them.
pack() {
  local page=$1 zip=$2 stage
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' RETURN
  cp "$page"/* "$stage/"
  local f
  for f in "$stage"/*; do
    [ "$(stat -c %s "$f")" -ge 16384 ] || continue
    case "$f" in *.gz) continue ;; esac  # compressed already
    gzip -9nkf "$f"
    if command -v brotli >/dev/null 2>&1; then brotli -q 11 -kf "$f"; fi
  done
  cat > "$stage/README.txt" <<'TEXT'
quorvel in the browser. Serve this folder with any static web server, for
example `python3 -m http.server` run inside it, and open its address (the page
does not work opened as a file). After one visit it plays offline too.
The .gz and .br files are the large files compressed: a server that sends
them with Content-Encoding (nginx: gzip_static on; brotli_static on) saves
most of the download; a server that ignores them sends the plain files.
TEXT
  rm -f "$zip"
  mkdir -p "$(dirname "$zip")"
  zip="$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")"
  (cd "$stage" && zip -q -X -r "$zip" .)
}
if [ "${1:-}" = "--pack" ]; then
  pack "${2:?page folder}" "${3:?zip file}"
  exit 0
fi

scripts/install-deps.sh --if-missing
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build tileset_data sample_data tile-icon
# emcc's JavaScript tools need Debian's node modules, whichever node runs them.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S platform/web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_DATA="$PWD/build/dat" >/dev/null
ninja -C build-web

[ "${1:-}" = "--build-only" ] && exit 0
if [ "${1:-}" = "--dist" ]; then
  version=$(sed -n 's/^project(quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  pack build-web/page "build-web/quorvel-web-$version.zip"
  echo "build-web/quorvel-web-$version.zip"
  exit 0
fi
if [ "${1:-}" = "--bench" ]; then
  mkdir -p build-web/node
  cp tests/web/package.json tests/web/package-lock.json build-web/node/
  (cd build-web/node && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null)
  ninja -C build-web test_page
  NODE_PATH="$PWD/build-web/node/node_modules" exec node bench/web/page_bench.js build-web
fi
port=${1:-8080}
echo "quorvel in the browser: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/page
