#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures again from the replayed walkthrough, and one
# picture of each game alone, with the project's own art.
# Usage: scripts/pictures.sh   (after scripts/run.sh or scripts/test.sh has set things up)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build quorvel-run tileset_data sample_data
mkdir -p docs/pictures build/review
build/quorvel-run tests/run/walkthrough.keys --display 1024x768 --shots docs/pictures >/dev/null
build/quorvel-run --each-game build/review --display 640x480
echo "README pictures in docs/pictures, one picture of each game in build/review"
