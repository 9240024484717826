#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up to the first frame: the game against a minimal SDL + OpenGL program,
# interleaved, each run N times in one Xvfb (sound to SDL's dummy driver). The
# time runs from just before the program is started to the wall clock it
# prints at its first frame, and the whole run until it has ended is timed
# too. Prints the medians with their spread (lowest and highest), their ratio
# and each program's peak resident memory; then the game's memory with every
# sound decoded: its peak resident memory less the minimal program's (the GL
# driver and the libraries both load), and the decoded sample bank's size.
#   bench/startup/startup.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?build folder}; runs=${2:-15}
export SDL_AUDIODRIVER=dummy
TMPDIR=$(mktemp -d); export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  build=$1; runs=$2
  time_of() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }
  frame_of() {
    local start at
    start=$(date +%s%N)
    at=$(/usr/bin/time -f "%M" -o "$TMPDIR/rss" "$@" | sed -n "s/^first frame at //p")
    echo "$(( at - start )) $(cat "$TMPDIR/rss")"
  }
  for i in $(seq "$runs"); do
    echo "game $(frame_of "$build/quorvel-first-frame")"
    echo "minimal $(frame_of "$build/minimal-gl")"
    echo "gameRun $(time_of "$build/quorvel-first-frame")"
    echo "minimalRun $(time_of "$build/minimal-gl")"
  done
  for i in 1 2 3; do
    echo "bank $("$build/quorvel-first-frame" --all-sounds | tail -1 | cut -d" " -f3) 0"
    echo "whole $(time_of "$build/quorvel-first-frame" --all-sounds)"
  done' _ "$build" "$runs" | python3 -c '
import sys, statistics as st
t = {k: [] for k in ("game", "minimal", "gameRun", "minimalRun", "whole", "bank")}
m = {k: [] for k in t}
for line in sys.stdin:
    k, s, kb = line.split(); m[k].append(int(kb))
    t[k].append(float(s) / 1e9 if k in ("game", "minimal") else float(s))
g, n = st.median(t["game"]), st.median(t["minimal"])
def spread(v):
    return "%.3f .. %.3f" % (min(v), max(v))
print("first frame (median of %d): game %.3f s (%s), minimal %.3f s (%s), ratio %.2f"
      % (len(t["game"]), g, spread(t["game"]), n, spread(t["minimal"]), g / n))
gr, nr = st.median(t["gameRun"]), st.median(t["minimalRun"])
print("whole run to its end: game %.2f s (%s), minimal %.2f s (%s), ratio %.2f"
      % (gr, spread(t["gameRun"]), nr, spread(t["minimalRun"]), gr / nr))
ratios = sorted(a / b for a, b in zip(t["game"], t["minimal"]))
print("ratio of each interleaved pair: median %.2f, %.2f .. %.2f" % (st.median(ratios), ratios[0], ratios[-1]))
mg, mn = st.median(m["game"]) / 1024, st.median(m["minimal"]) / 1024
print("peak RSS at the first frame: game %.1f MiB, minimal %.1f MiB, game own %.1f MiB" % (mg, mn, mg - mn))
mw = st.median(m["whole"]) / 1024
print("peak RSS with every sound decoded: game %.1f MiB, game own %.1f MiB; sample bank %.1f MiB"
      % (mw, mw - mn, st.median(t["bank"]) / 2**20))'
