#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A direction key held while another window takes the focus does not stay held
# in the games, and the stray key-up that follows does no harm.
. "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=dummy
start_xvfb 1024 768
start_game
wait_window
game=$(xdotool search --name '^quorvel$' | head -1)
sleep 10.5                       # the title has dissolved; the walker stands on its pad (1,3)
screenshot "$WORK/before.png"

xmessage -name other "another window" &
other_pid=$!
for _ in $(seq 50); do xdotool search --name '^other$' >/dev/null 2>&1 && break; sleep 0.1; done
other=$(xdotool search --name '^other$' | head -1)

xdotool keydown Down             # the walker steps down to (1,2) ...
sleep 0.2                        # (a second step would follow 14 ticks, 0.35 s, after the first)
xdotool windowfocus "$other"     # ... and the focus goes elsewhere while Down is held
sleep 0.2
xdotool keyup Down               # released while the other window has the focus
sleep 1.5                        # a held Down would have walked on into (1,1) by now
xdotool windowmap "$game" windowfocus "$game" 2>/dev/null || true
kill "$other_pid" 2>/dev/null || true
sleep 0.5
screenshot "$WORK/after.png"
# The cell below the walker's new place, (1,1), is as it was before the walk.
"$IMAGE_CHECK" same-region "$WORK/before.png" "$WORK/after.png" 0.02 0.70 0.22 0.97 ||
  fail "the walker went on walking after the focus was lost"
# ... while the walker did take its one step: the pad cell (1,3) changed.
if "$IMAGE_CHECK" same-region "$WORK/before.png" "$WORK/after.png" 0.02 0.05 0.22 0.30 >/dev/null; then
  fail "the walker never moved"
fi

xdotool keyup Down               # a lone key-up reaches the game: harmless
key Escape
wait_game_status
status=$GAME_STATUS
[ "$status" = 0 ] || fail "Escape gave $status"
echo "ok"
