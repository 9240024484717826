#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser test: builds the player's page and the test page with Emscripten
# from the data the native build made, installs puppeteer-core from the lock
# file, and plays the test page in headless Chromium (page_test.js). Skipped
# (status 77) where the page cannot be served or npm cannot reach its
# registry and nothing was installed before.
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
ninja -C "$work/build" all test_page >/dev/null
# The key script player is the test page's alone.
if grep -q quorvelScriptReport "$work/build/page/quorvel.js"; then
  echo "FAIL the player's page holds the key script player"
  exit 1
fi

# How long a sound file says it lasts, checked before the page decodes it.
node "$source_dir/tests/web/load_test.js" "$source_dir/platform/web/WebLoad.js" "$data_dir/samples"

# A data package whose sound "start" is cut to a third and "step0" has a
# flipped bit in every 64th byte: the page must play on with them silent.
damaged="$work/damaged-sounds"
rm -rf "$damaged" && mkdir -p "$damaged"
cp -r "$work/build/dat" "$damaged/dat"
python3 - "$damaged/dat/samples" <<'EOF'
import sys
folder = sys.argv[1]
with open(folder + '/start.ogg', 'rb') as f:
    data = f.read()
with open(folder + '/start.ogg', 'wb') as f:
    f.write(data[:len(data) // 3])
with open(folder + '/step0.ogg', 'rb') as f:
    data = bytearray(f.read())
for k in range(0, len(data), 64):
    data[k] ^= 0x10
with open(folder + '/step0.ogg', 'wb') as f:
    f.write(data)
EOF
(cd "$damaged" && python3 /usr/share/emscripten/tools/file_packager.py quorvel.data --preload dat@/dat \
  --js-output=quorvel-data.js >/dev/null 2>&1)
# The page checks its data against the build's size and SHA-256: the doctored
# package comes with a build.js that describes it, as a build of it would.
python3 - "$work/build/test-page/build.js" "$damaged" <<'EOF'
import hashlib, os, re, sys
build, folder = sys.argv[1], sys.argv[2]
data = open(os.path.join(folder, 'quorvel.data'), 'rb').read()
text = open(build).read()
text = re.sub(r'dataSize: \d+', 'dataSize: %d' % len(data), text)
text = re.sub(r"dataSha256: '\w+'", "dataSha256: '%s'" % hashlib.sha256(data).hexdigest(), text)
open(os.path.join(folder, 'build.js'), 'w').write(text)
EOF

install_puppeteer "$source_dir" "$work"
export NODE_PATH="$work/node/node_modules"
exec node "$source_dir/tests/web/page_test.js" "$work/build/test-page" \
  "$source_dir/tests/run/walkthrough.keys" "$work/out" "$damaged" "$work/build/page"
