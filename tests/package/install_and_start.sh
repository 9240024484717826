#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages: lintian finds no error and no warning (its pedantic
# and informational tags are listed, not failed), the desktop entry, metainfo
# and manual page are valid, the game's package names what starts it, both
# install into an empty root, the installed game started by the menu entry's
# command from an unrelated folder shows its title and ends with status 0 on
# Escape, and removing them leaves nothing behind.
# Usage: install_and_start.sh GAME.deb BUILD   (BUILD: for image-check; the
# data package lies beside the game's)
deb=${1:?package}
shift
data_deb=$(ls "$(dirname "$deb")"/quorvel-data_*_all.deb)
. "$(dirname "$0")/../xvfb/lib.sh"
export SDL_AUDIODRIVER=dummy
export PATH=$PATH:/usr/sbin:/sbin   # dpkg wants ldconfig and friends on the path

# The .changes file names every package of the build and the .buildinfo.
changes=$(ls "$(dirname "$deb")"/quorvel_*.changes)
lintian --tag-display-limit 0 --pedantic -I "$changes" 2>&1 \
  | grep -v '^running with root privileges' >"$WORK/lintian.txt" || true
cat "$WORK/lintian.txt"
! grep -q '^[EW]: ' "$WORK/lintian.txt" || fail "lintian reports errors or warnings"

# What dpkg-shlibdeps cannot see: SDL 2 under the compatibility library opens
# libGL.so.1 at run time, GLX needs a vendor library and a Mesa driver; the
# compatibility library comes first, classic SDL 1.2 is the alternative.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in 'libc6 ' 'libopengl0' 'libvorbisfile3 ' 'libgl1,' 'libglx-mesa0 | libglx-vendor' \
  'libgl1-mesa-dri' 'libsdl1.2-compat-shim (>= 1.2.60) | libsdl1.2debian' 'quorvel-data (= '; do
  [[ "$depends, " == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "the data package is not Architecture: all"

# An empty root with its own package database.
root=$WORK/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
pkg() { dpkg --root="$root" --force-not-root --force-depends "$@"; }
pkg -i "$data_deb" "$deb" >"$WORK/dpkg.txt" 2>&1 || { cat "$WORK/dpkg.txt"; fail "dpkg cannot install the package"; }
# Everything under the root but the database belongs to the package.
(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print | sed 's|^\.||' | sort) >"$WORK/present"
pkg -L quorvel quorvel-data | grep -v '^/\.$' | sort -u >"$WORK/listed"
extra=$(comm -23 "$WORK/present" "$WORK/listed")
[ -z "$extra" ] || fail "installed but not listed by the package: $extra"

share=$root/usr/share
desktop=$share/applications/quorvel.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry's categories"
appstreamcli validate --pedantic --no-net "$share"/metainfo/*.metainfo.xml >/dev/null \
  || fail "the metainfo is not valid"
# The second validator, in its relaxed mode: the strict one wants a web
# address and screenshots, which the project does not have yet.
if command -v appstream-util >/dev/null; then
  appstream-util validate-relax --nonet "$share"/metainfo/*.metainfo.xml >/dev/null \
    || fail "appstream-util: the metainfo is not valid"
fi
grep -q '<project_license>MIT</project_license>' "$share"/metainfo/*.metainfo.xml \
  || fail "the metainfo names no project licence"
for doc in quorvel quorvel-data; do
  grep -q '^License: Expat' "$share/doc/$doc/copyright" || fail "$doc: no licence in its copyright file"
done
for size in 32 64 128; do
  identify -format '%wx%h' "$share/icons/hicolor/${size}x${size}/apps/quorvel.png" \
    | grep -qx "${size}x${size}" || fail "no ${size} px icon"
done
MANWIDTH=80 man -l "$share/man/man6/quorvel.6.gz" 2>"$WORK/man.err" >"$WORK/man.txt"
[ ! -s "$WORK/man.err" ] || fail "man: $(cat "$WORK/man.err")"
# The version and date written once, in the changelog, are those of the
# package, the metainfo's release and the manual page's footer.
version=$(dpkg-deb -f "$deb" Version)
date=$(date -u -d "$(zcat "$share/doc/quorvel/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n 1)" +%F)
grep -q "<release version=\"$version\" date=\"$date\"/>" "$share"/metainfo/*.metainfo.xml \
  || fail "the metainfo's release is not $version of $date"
tail -n 1 "$WORK/man.txt" | grep -q "^quorvel $version  *$date  *QUORVEL(6)\$" \
  || fail "the manual page's footer is not version $version of $date: $(tail -n 1 "$WORK/man.txt")"
for section in OPTIONS KEYS 'EXIT STATUS' FILES BUGS 'SEE ALSO' COPYRIGHT; do
  grep -q "^$section" "$WORK/man.txt" || fail "the manual page lacks $section"
done

# The menu entry's command, with the unpacked root's games folder on the path,
# from a folder holding no data, on a machine whose sound device cannot open:
# the player still sees the game.
command=$(sed -n 's/^Exec=//p' "$desktop")
start_xvfb 800 600
(cd "$WORK" && PATH=$root/usr/games:$PATH SDL_AUDIODRIVER=bogus exec $command) &
GAME_PID=$!
title_then_escape "the installed game"

# The game copied away from its tree finds no data beside it: it uses the
# installed folder (/usr/share/games/quorvel/dat/, shown here by laying the
# root's /usr/share over the machine's in a private namespace), else dat/ in
# the working folder, else it ends with status 44.
mkdir "$WORK/alone"
cp "$root/usr/games/quorvel" "$WORK/alone/"
alone_escape() {  # alone_escape WHAT: the lone game shows a window and ends with 0 on Escape
  GAME_PID=$!
  wait_window
  escape_ends_with_0 "$1"
}
if [ ! -e /usr/share/games/quorvel/dat ]; then  # not installed on this machine
  (cd "$WORK" && exec "$WORK/alone/quorvel") &
  GAME_PID=$!
  wait_game_status
  [ "$GAME_STATUS" = 44 ] || fail "without any data the game gave $GAME_STATUS, not 44"
  overlay='mount -t overlay overlay -o "lowerdir=$1/usr/share:/usr/share" /usr/share'
  if unshare -rm sh -c "$overlay" - "$root" 2>/dev/null; then
    (cd "$WORK" && exec unshare -rm sh -c "$overlay"' && exec "$2"' - "$root" "$WORK/alone/quorvel") &
    alone_escape "with the data in /usr/share/games/quorvel/dat/"
  else
    echo "no private mounts here: the installed folder is not tried on its own"
  fi
fi
(cd "$share/games/quorvel" && exec "$WORK/alone/quorvel") &
alone_escape "with dat/ in the working folder"

pkg -r quorvel quorvel-data >/dev/null
left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)
[ -z "$left" ] || fail "left behind after removal: $left"
echo "ok"
