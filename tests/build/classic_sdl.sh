#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game also works with classic SDL 1.2, not only with the compatibility
# library the build links (the package accepts either). Classic SDL cannot be
# installed beside the build's SDL (libsdl1.2debian conflicts with the
# libsdl1.2-compat-shim that libsdl1.2-compat-dev needs), so its packages are
# fetched from the configured Debian archive into BUILD/classic-sdl, once,
# and unpacked there without installing them:
#   compile  the platform seam compiles against classic SDL's headers;
#   start    the built game, loading classic SDL's library, opens its window
#            under Xvfb and ends with status 0 on Escape.
# Where the archive cannot be reached and nothing was fetched before, the
# test is skipped (status 77), not failed.
# Usage: classic_sdl.sh compile|start SOURCE_DIR BUILD_DIR
set -euo pipefail
mode=${1:?compile or start}
source_dir=${2:?source folder}
build=${3:?build folder}
cache=$build/classic-sdl

# fetch PACKAGE...: each package's .deb in the cache, unpacked into cache/root.
fetch() {
  mkdir -p "$cache"
  local p
  for p in "$@"; do
    compgen -G "$cache/${p}_*.deb" >/dev/null && continue
    local log
    if ! log=$(cd "$cache" && apt-get download "$p" 2>&1); then
      if grep -Eqi "resolv|connect|unreachable|timed out|no route" <<<"$log"; then
        echo "SKIP: the Debian archive cannot be reached to fetch $p: $(grep -m1 -E '^(E|W|Err):' <<<"$log")"
        exit 77
      fi
      echo "FAIL: cannot fetch $p: $log" >&2
      exit 1
    fi
  done
  for p in "$@"; do
    dpkg-deb -x "$(compgen -G "$cache/${p}_*.deb" | head -n 1)" "$cache/root"
  done
}

case $mode in
  compile)
    fetch libsdl1.2-dev
    for compiler in g++ clang++; do
      # A package build has only g++.
      command -v "$compiler" >/dev/null || { echo "$compiler: not installed, not tried"; continue; }
      "$compiler" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -D_GNU_SOURCE=1 -D_REENTRANT \
        -I"$cache/root/usr/include/SDL" -I"$source_dir" \
        "$source_dir/platform/SdlPlatform.cpp" "$source_dir/platform/SdlAudio.cpp" "$source_dir/platform/SdlMain.cpp"
      echo "$compiler: the seam compiles against classic SDL 1.2"
    done
    ;;
  start)
    # Classic SDL and the one library of its own it needs that the build's
    # machine lacks (the others are SDL 2's too).
    fetch libsdl1.2debian libcaca0
    lib=$cache/root/usr/lib/$(gcc -print-multiarch)
    . "$source_dir/tests/xvfb/lib.sh" "$build"
    export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
    loaded=$(LD_LIBRARY_PATH=$lib ldd "$build/quorvel" | sed -n 's/^\tlibSDL-1.2.so.0 => \([^ ]*\).*/\1/p')
    [ "$loaded" = "$lib/libSDL-1.2.so.0" ] || fail "the game would load $loaded, not classic SDL"
    real=$(readlink -f "$loaded")
    dpkg-deb -c "$(compgen -G "$cache/libsdl1.2debian_*.deb" | head -n 1)" \
      | grep "/${real##*/}\$" >/dev/null || fail "$real is not from libsdl1.2debian"
    start_xvfb 800 600
    # Classic SDL's X11 video now and then fails to start here (status 4 at
    # once, about one start in fifteen; never seen with the compatibility
    # library): such a start is tried again, at most three in all.
    for attempt in 1 2 3; do
      (cd "$WORK" && LD_LIBRARY_PATH=$lib exec "$build/quorvel") &
      GAME_PID=$!
      for _ in $(seq 100); do  # until its window shows or it ends
        kill -0 "$GAME_PID" 2>/dev/null || break
        xdotool search --name '^quorvel$' >/dev/null 2>&1 && break
        sleep 0.1
      done
      kill -0 "$GAME_PID" 2>/dev/null && break
      wait_game_status
      [ "$GAME_STATUS" = 4 ] || fail "under classic SDL the game ended with status $GAME_STATUS before it opened a window"
      echo "start $attempt: classic SDL's video did not start (status 4)"
      GAME_PID=""
    done
    title_then_escape "under classic SDL"
    echo "the game runs under classic SDL 1.2"
    ;;
  *) echo "usage: classic_sdl.sh compile|start SOURCE_DIR BUILD_DIR" >&2; exit 2 ;;
esac
