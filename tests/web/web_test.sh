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

source "$source_dir/tests/web/offline.sh"
skip_without_loopback
"$source_dir/scripts/install-deps.sh" --if-missing
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript tools
emcmake cmake -S "$source_dir/platform/web" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_DATA="$data_dir" >/dev/null
ninja -C "$work/build" >/dev/null

install_puppeteer "$source_dir" "$work"
export NODE_PATH="$work/node/node_modules"
exec node "$source_dir/tests/web/page_test.js" "$work/build/page" \
  "$source_dir/tests/run/walkthrough.keys" "$work/out"
