#!/usr/bin/env bash
# Start-up to the first frame: the game against a minimal SDL + OpenGL program,
# interleaved, each run N times in a fresh Xvfb (sound to SDL's dummy driver).
# Prints the medians, their ratio and each program's peak resident memory.
#   bench/startup/startup.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?build folder}; runs=${2:-15}
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  build=$1; runs=$2
  time_of() { /usr/bin/time -f "%e %M" "$1" 2>&1 >/dev/null | tail -1; }
  for i in $(seq "$runs"); do
    echo "game $(time_of "$build/quorvel-first-frame")"
    echo "minimal $(time_of "$build/minimal-gl")"
  done' _ "$build" "$runs" | python3 -c '
import sys, statistics as st
t = {"game": [], "minimal": []}; m = {"game": [], "minimal": []}
for line in sys.stdin:
    k, s, kb = line.split(); t[k].append(float(s)); m[k].append(int(kb))
g, n = st.median(t["game"]), st.median(t["minimal"])
print(f"first frame: game {g:.3f} s, minimal {n:.3f} s, ratio {g / n:.2f}")
mg, mn = st.median(m["game"]) / 1024, st.median(m["minimal"]) / 1024
print(f"peak RSS: game {mg:.1f} MiB, minimal {mn:.1f} MiB, game own {mg - mn:.1f} MiB")'
