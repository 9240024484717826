#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures again from the replayed walkthrough (one of them
# on a 16:9 screen with the 4:3 shape kept), and one picture of each game
# alone, with the project's own art.
# Usage: scripts/pictures.sh   (after scripts/run.sh or scripts/test.sh has set things up)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build quorvel-run tileset_data sample_data
mkdir -p docs/pictures build/review
build/quorvel-run tests/run/walkthrough.keys --display 1024x768 --shots docs/pictures >/dev/null
# The same run on a 16:9 screen with --aspect=keep: nine games, with the bars.
mkdir -p build/aspect-keep
build/quorvel-run tests/run/walkthrough.keys --display 1280x720 --aspect keep --shots build/aspect-keep >/dev/null
cp build/aspect-keep/nine-games.png docs/pictures/aspect-keep-16x9.png
build/quorvel-run --each-game build/review --display 640x480
echo "README pictures in docs/pictures, one picture of each game in build/review"
