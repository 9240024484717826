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

# Damaged sounds: "start" (one of the first frame's files, served on its own)
# cut to a third, and "step0" (in the data package of the later sounds) with a
# flipped bit in every 64th byte: the page must play on with them silent.
damaged="$work/damaged-sounds"
rm -rf "$damaged" && mkdir -p "$damaged/dat"
cp -r "$data_dir/samples" "$damaged/dat/samples"
python3 - "$damaged" <<'EOF'
import os, sys
folder = sys.argv[1]
samples = os.path.join(folder, 'dat', 'samples')
with open(os.path.join(samples, 'start.ogg'), 'rb') as f:
    data = f.read()
with open(os.path.join(folder, 'start.ogg'), 'wb') as f:
    f.write(data[:len(data) // 3])
with open(os.path.join(samples, 'step0.ogg'), 'rb') as f:
    data = bytearray(f.read())
for k in range(0, len(data), 64):
    data[k] ^= 0x10
with open(os.path.join(samples, 'step0.ogg'), 'wb') as f:
    f.write(data)
EOF
# The data package holds what the page's own does: the sounds the first
# frame does not need, which the page fetches on their own.
for f in "$work"/build/test-page/*.ogg; do rm -f "$damaged/dat/samples/$(basename "$f")"; done
(cd "$damaged" && python3 /usr/share/emscripten/tools/file_packager.py quorvel.data --preload dat@/dat \
  --js-output=quorvel-data.js >/dev/null 2>&1)
rm -rf "$damaged/dat"
# The page checks its files against the build's sizes and SHA-256: the
# doctored files come with a build.js that describes them, as a build of them
# would.
python3 - "$work/build/test-page/build.js" "$damaged" <<'EOF'
import hashlib, os, re, sys
build, folder = sys.argv[1], sys.argv[2]
def described(name):
    data = open(os.path.join(folder, name), 'rb').read()
    return len(data), hashlib.sha256(data).hexdigest()
text = open(build).read()
size, sha = described('quorvel.data')
text = re.sub(r'dataSize: \d+', 'dataSize: %d' % size, text)
text = re.sub(r"dataSha256: '\w+'", "dataSha256: '%s'" % sha, text)
size, sha = described('start.ogg')
text, n = re.subn(r"\{file: 'start\.ogg', size: \d+, sha256: '\w+'",
                  "{file: 'start.ogg', size: %d, sha256: '%s'" % (size, sha), text)
assert n == 1, 'build.js names no start.ogg'
open(os.path.join(folder, 'build.js'), 'w').write(text)
EOF

install_puppeteer "$source_dir" "$work"
export NODE_PATH="$work/node/node_modules"
exec node "$source_dir/tests/web/page_test.js" "$work/build/test-page" \
  "$source_dir/tests/run/walkthrough.keys" "$work/out" "$damaged" "$work/build/page"
