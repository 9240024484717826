#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser test: builds the page with Emscripten from the data the native
# build made, installs puppeteer-core from the lock file, and plays the page in
# headless Chromium (page_test.js). Skipped (status 77) where npm cannot reach
# its registry and nothing was installed before.
# Usage: web_test.sh SOURCE_DIR DATA_DIR WORK_DIR
set -euo pipefail
source_dir=${1:?source folder}
data_dir=${2:?the native build\'s dat folder}
work=${3:?work folder}

# The page is served on 127.0.0.1: a network namespace of its own whose
# loopback is down (plain `unshare -n`) cannot reach it.
if ! python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
socket.create_connection(s.getsockname(), timeout=5)' 2>/dev/null; then
  echo "SKIP: the loopback interface is down, so the page cannot be served on 127.0.0.1"
  exit 77
fi
"$source_dir/scripts/install-deps.sh" --if-missing
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript tools
emcmake cmake -S "$source_dir/platform/web" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_DATA="$data_dir" >/dev/null
ninja -C "$work/build" >/dev/null

# puppeteer-core as pinned, installed beside the build; it drives the system
# Chromium and downloads no browser of its own.
mkdir -p "$work/node"
cp "$source_dir/tests/web/package.json" "$source_dir/tests/web/package-lock.json" "$work/node/"
if ! cmp -s "$work/node/package-lock.json" "$work/node/node_modules/.package-lock.json.copy" 2>/dev/null; then
  # The lock file pins every version and hash, so what npm has cached serves.
  # Without a network (a build daemon, unshare -n) and no cache, the test is
  # skipped, not failed.
  if ! npm_log=$(cd "$work/node" && npm ci --prefer-offline --no-audit --no-fund --ignore-scripts --loglevel=error 2>&1); then
    if grep -Eq 'ENOTFOUND|EAI_AGAIN|ECONNREFUSED|ENETUNREACH|ETIMEDOUT|ECONNRESET' <<<"$npm_log"; then
      echo "SKIP: the npm registry cannot be reached to install puppeteer-core: $(grep -m1 -E 'ENOTFOUND|EAI_AGAIN|ECONN|ENETUNREACH|ETIMEDOUT' <<<"$npm_log")"
      exit 77
    fi
    printf '%s\n' "$npm_log" >&2
    exit 1
  fi
  cp "$work/node/package-lock.json" "$work/node/node_modules/.package-lock.json.copy"
fi
export NODE_PATH="$work/node/node_modules"
exec node "$source_dir/tests/web/page_test.js" "$work/build/page" \
  "$source_dir/tests/run/walkthrough.keys" "$work/out"
