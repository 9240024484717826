#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# page_build.sh -- builds the page and the test page (the same page with the
# key script player, which the page's own tests drive) with Emscripten into
# WORK_DIR/build, the test page's zip for static hosts (scripts/web.sh --pack,
# as --dist packs the page) into WORK_DIR/quorvel-web.zip and puppeteer-core
# (as pinned) into WORK_DIR/node; with a test script named, runs that script
# on the test page and the zip instead.
# Usage: page_build.sh SOURCE_DIR DATA_DIR WORK_DIR [TEST.js]
set -euo pipefail
source_dir=${1:?source folder}
data_dir=${2:?the native build\'s dat folder}
work=${3:?work folder}
test=${4:-}

source "$source_dir/tests/web/offline.sh"
skip_without_loopback
if [ -n "$test" ]; then
  if [ ! -d "$work/node/node_modules/puppeteer-core" ]; then
    echo "SKIP: puppeteer-core was not installed (the page build was skipped or failed)"
    exit 77
  fi
  export NODE_PATH="$work/node/node_modules"
  exec node "$source_dir/tests/web/$test" "$work/build/test-page" "$work/quorvel-web.zip"
fi

"$source_dir/scripts/install-deps.sh" --if-missing
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript tools
emcmake cmake -S "$source_dir/platform/web" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_DATA="$data_dir" >/dev/null
ninja -C "$work/build" all test_page >/dev/null
"$source_dir/scripts/web.sh" --pack "$work/build/test-page" "$work/quorvel-web.zip"

install_puppeteer "$source_dir" "$work"
