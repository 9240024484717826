#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real binary answers its command line without a display: --help and
# --version on standard output with status 0, a bad option or value with one
# line naming it and the usage hint on standard error, status 2, and no game.
set -euo pipefail
game=${1:?the quorvel binary}
version=${2:?the project version}
fail() { echo "FAILED: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hint="Try 'quorvel --help' for more information."

# ARGUMENT|STATUS|FIRST LINE (of standard output for 0, of standard error for 2)
while IFS='|' read -r argument want first; do
  status=0
  # No display, and the X11 driver forced: had SDL video started, this would end 4.
  (cd "$work" && env -u DISPLAY SDL_VIDEODRIVER=x11 timeout 10 "$game" $argument \
    >"$work/out" 2>"$work/err") || status=$?
  [ "$status" = "$want" ] || fail "$argument ended $status, not $want"
  if [ "$want" = 0 ]; then
    [ "$(head -n1 "$work/out")" = "$first" ] || fail "$argument printed '$(head -n1 "$work/out")'"
    [ ! -s "$work/err" ] || fail "$argument wrote to standard error: $(cat "$work/err")"
  else
    [ ! -s "$work/out" ] || fail "$argument wrote to standard output"
    [ "$(wc -l <"$work/err")" = 2 ] || fail "$argument wrote $(wc -l <"$work/err") lines, not 2"
    [ "$(head -n1 "$work/err")" = "$first" ] || fail "$argument said '$(head -n1 "$work/err")'"
    [ "$(tail -n1 "$work/err")" = "$hint" ] || fail "$argument gave no usage hint"
  fi
  echo "ok: $argument -> $status"
done <<TABLE
--help|0|usage: quorvel [--window[=WxH]] [--aspect=stretch|keep] [--audio=required|auto|off]
-h|0|usage: quorvel [--window[=WxH]] [--aspect=stretch|keep] [--audio=required|auto|off]
--version|0|quorvel $version
--bogus|2|quorvel: unknown option '--bogus'
--window=0x0|2|quorvel: bad value '0x0' for --window (WIDTHxHEIGHT, for example 800x600)
--window=abc|2|quorvel: bad value 'abc' for --window (WIDTHxHEIGHT, for example 800x600)
--aspect=round|2|quorvel: bad value 'round' for --aspect (stretch or keep)
--audio=loud|2|quorvel: bad value 'loud' for --audio (required, auto or off)
TABLE

# --help lists every option.
"$game" --help >"$work/help"
for option in --help --version --window --aspect=stretch --aspect=keep \
  --audio=required --audio=auto --audio=off; do
  grep -q -- "$option" "$work/help" || fail "--help does not list $option"
done
# The files the game must not write: none appear in the working directory.
[ -z "$(ls -A "$work" | grep -v -e '^out$' -e '^err$' -e '^help$')" ] || fail "files were written"
echo "the command line answers without a display"
