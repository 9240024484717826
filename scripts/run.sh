#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up everything (packages, build, generated art and sound) and starts the game.
# Usage: scripts/run.sh [GAME OPTION...]   (for example --window; see build/quorvel --help)
#        scripts/run.sh --explain STATUS   (prints what an exit status means)
# The game itself prints nothing; when it ends with a status other than 0,
# this script says in one line what the status means and what to do.
set -euo pipefail
cd "$(dirname "$0")/.."

# One line for each exit status of the README's table.
explain() {
  case "$1" in
    0) ;;
    1) echo "quorvel ended with status 1, which has three causes: no audio device (start or install a sound server, PulseAudio or PipeWire, or run with --audio=auto to play without sound); too few processes or threads allowed (raise ulimit -u, or end other programs of this user); or Xlib ended it while SDL brought the display up (the X server went away, or refused the OpenGL context, as indirect GLX over ssh -X does: play on the machine's own display, with LIBGL_ALWAYS_INDIRECT unset)." ;;
    2) echo "quorvel ended with status 2: an unknown option or a bad value (named in the line above); see build/quorvel --help." ;;
    4) echo "quorvel ended with status 4: SDL video cannot start (no X display?); run it on a desktop, or under xvfb-run -s '-screen 0 1024x768x24' scripts/run.sh." ;;
    5) echo "quorvel ended with status 5: no full-screen OpenGL mode a player could see (no display, or a video driver that shows nothing); run it on a desktop, or under xvfb-run -s '-screen 0 1024x768x24' scripts/run.sh." ;;
    6) echo "quorvel ended with status 6: the X display was lost while it ran (the X server ended, or another program killed its window); start it again on a running desktop." ;;
    44) echo "quorvel ended with status 44: dat/tileset cannot be opened or holds too few tiles (empty, damaged or cut short); build it again with ninja -C build tileset_data." ;;
    *) echo "quorvel ended with status $1, which is none of its own: it was stopped or crashed." ;;
  esac
}

if [ "${1:-}" = "--explain" ]; then
  explain "${2:?a status}"
  exit 0
fi

scripts/install-deps.sh --if-missing
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build quorvel tileset_data sample_data

# A machine without any sound device still gets to play, silently.
if [ -z "${SDL_AUDIODRIVER:-}" ] && ! ls /dev/snd/pcm* >/dev/null 2>&1 \
   && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ] \
   && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pipewire-0" ]; then
  export SDL_AUDIODRIVER=dummy
fi
status=0
build/quorvel "$@" || status=$?
explain "$status" >&2
exit "$status"
