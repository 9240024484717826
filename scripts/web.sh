#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version of the game and serves it on this machine:
# the native build makes the art and sound, Emscripten builds the page.
# Usage: scripts/web.sh [PORT]        (then open the address it prints)
#        scripts/web.sh --build-only
#        scripts/web.sh --bench         (the page's benchmark in headless Chromium)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --if-missing
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build tileset_data sample_data
# emcc's JavaScript tools need Debian's node modules, whichever node runs them.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S platform/web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_DATA="$PWD/build/dat" >/dev/null
ninja -C build-web

[ "${1:-}" = "--build-only" ] && exit 0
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
