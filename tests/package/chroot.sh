#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packages in a clean Debian 12 (bookworm) chroot, made by debootstrap
# from the archive this machine's apt is configured with (its tarball is kept
# in CACHE and made again only when missing):
#   - piuparts installs and purges them, with nothing left behind;
#   - with only the packages and what they depend on installed (no
#     Recommends), the game started as a user, not root, by its menu entry's
#     command, shows its title in an Xvfb of this machine and ends with status
#     0 on Escape; then again after classic SDL 1.2 replaced the compatibility
#     library (the two conflict, so they are tried one after the other);
#   - the autopkgtest tests of debian/tests run against the installed packages.
# Skipped (status 77) when neither root nor sudo without a password is at
# hand (a chroot needs root), or when the archive cannot be reached.
# Usage: chroot.sh GAME.deb BUILD CACHE
# A chroot needs root: through sudo when it asks for no password.
if [ "$(id -u)" != 0 ] && command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  exec sudo -n bash "$0" "$@"
fi
deb=${1:?game package}
cache=${3:?cache folder}
. "$(dirname "$0")/../xvfb/lib.sh" "${2:?build folder}"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
data_deb=$(ls "$(dirname "$deb")"/quorvel-data_*_all.deb)
export PATH=$PATH:/usr/sbin:/sbin

skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "not root and no sudo without a password: debootstrap, piuparts and chroot need root"

# The first archive apt names for bookworm (deb822 or one-line sources).
mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null \
  | awk '/^URIs:/ {u=$2} /^Suites:/ && / bookworm( |$)/ && !done {print u; done=1}')
[ -n "$mirror" ] || mirror=$(sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) bookworm .*/\2/p' \
  /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | head -n 1)
[ -n "$mirror" ] || skip "apt names no archive for bookworm"
host=${mirror#*://}
host=${host%%/*}
if [[ "$mirror" != file:* ]] && ! getent ahosts "$host" >/dev/null; then
  skip "the archive $mirror cannot be reached (no network?)"
fi

mkdir -p "$cache"
tarball=$cache/bookworm-minbase.tar.gz
if [ ! -s "$tarball" ]; then
  echo "making $tarball with debootstrap from $mirror"
  debootstrap --variant=minbase bookworm "$WORK/base" "$mirror" >"$WORK/debootstrap.log" 2>&1 \
    || { tail -n 20 "$WORK/debootstrap.log"; skip "debootstrap cannot make a chroot from $mirror"; }
  tar -C "$WORK/base" -czf "$tarball.new" .
  mv "$tarball.new" "$tarball"
  rm -rf "$WORK/base"
fi

echo "== piuparts: install and purge"
piuparts --basetgz="$tarball" --mirror="$mirror" --distribution=bookworm --no-upgrade-test \
  --tmpdir="$WORK" "$data_deb" "$deb" >"$WORK/piuparts.log" 2>&1 \
  || { tail -n 60 "$WORK/piuparts.log"; fail "piuparts failed"; }
grep -m1 'PASS:' "$WORK/piuparts.log" || true

echo "== the game in a clean chroot"
root=$WORK/root
mkdir "$root"
tar -C "$root" -xzf "$tarball"
mounts=()
bind() {  # bind HOST_PATH: the same path inside the chroot
  mkdir -p "$root$1"
  mount --bind "$1" "$root$1"
  mounts=("$root$1" "${mounts[@]}")
}
unmount_all() {
  local m
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done
  cleanup
}
trap unmount_all EXIT
bind /proc
bind /dev
bind /tmp/.X11-unix
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
cp "$data_deb" "$deb" "$root/tmp/"
in_root apt-get update -qq >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt-get update in the chroot"; }
in_root apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$data_deb")" "/tmp/$(basename "$deb")" >>"$WORK/apt.log" 2>&1 \
  || { tail -n 30 "$WORK/apt.log"; fail "the packages do not install with their dependencies"; }
in_root useradd --create-home player

start_xvfb 800 600
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/quorvel.desktop")
# as_player WHAT: the menu entry's command as the user, with a user's path;
# shows the title and ends with 0 on Escape.
as_player() {
  chroot --userspec=player:player "$root" env -i HOME=/home/player DISPLAY="$DISPLAY" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games SDL_AUDIODRIVER=dummy \
    sh -c "cd /home/player && exec $command" &
  GAME_PID=$!
  title_then_escape "$1"
  echo "$1: the title showed and Escape ended the game with status 0"
}
as_player "with the compatibility library"

echo "== autopkgtest's tests"
depends=$(sed -n 's/^Depends: //p' "$source_dir/debian/tests/control" | tr ',' '\n' | sed 's/ //g' \
  | grep -vx quorvel | sort -u)
# shellcheck disable=SC2086
in_root apt-get install -y -qq --no-install-recommends $depends >>"$WORK/apt.log" 2>&1 \
  || { tail -n 30 "$WORK/apt.log"; fail "the tests' dependencies do not install"; }
for test in $(sed -n 's/^Tests: //p' "$source_dir/debian/tests/control"); do
  cp "$source_dir/debian/tests/$test" "$root/tmp/$test"
  status=0
  in_root "/tmp/$test" || status=$?
  if [ "$status" = 77 ] && grep -A3 "^Tests: $test\$" "$source_dir/debian/tests/control" | grep -q skippable; then
    echo "autopkgtest $test: skipped"
  elif [ "$status" = 0 ]; then
    echo "autopkgtest $test: passed"
  else
    fail "autopkgtest $test: status $status"
  fi
done

echo "== classic SDL 1.2 in place of the compatibility library"
in_root apt-get install -y -qq --no-install-recommends libsdl1.2debian >>"$WORK/apt.log" 2>&1 \
  || { tail -n 30 "$WORK/apt.log"; fail "classic SDL does not install"; }
in_root dpkg-query -W -f '${Status}\n' quorvel | grep -qx 'install ok installed' \
  || fail "installing classic SDL removed the game"
! in_root dpkg-query -W -f '${Status}\n' libsdl1.2-compat-shim 2>/dev/null | grep -q 'ok installed' \
  || fail "the compatibility library is still installed"
as_player "with classic SDL"
echo "ok"
