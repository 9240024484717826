#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# instrumented_vorbis.sh -- builds libogg and libvorbis from Debian's own source
# packages with the fuzzer's instrumentation (coverage, AddressSanitizer,
# UndefinedBehaviorSanitizer), so that sample_fuzz sees inside the Vorbis parser.
#
# Usage: tests/fuzz/instrumented_vorbis.sh CACHE_DIR
# Prints the install prefix (CACHE_DIR/VERSIONS/prefix) as its last line.
# The sources are fetched with apt-get from the same archive and suites the
# machine uses, through a private sources list (the machine's apt
# configuration is left as it is); apt checks the archive's signature on the
# index and every file's hash against it, and dpkg-source unpacks them with
# the package's own patches. The result is kept under a folder named by the
# two versions installed on the machine and the flags, so a later run builds
# nothing.
set -euo pipefail
cache=$(mkdir -p "$1" && cd "$1" && pwd)

version() { dpkg-query -W -f='${source:Version}' "$1"; }
ogg_version=$(version libogg-dev)
vorbis_version=$(version libvorbis-dev)
# The sanitizers a fuzzing service builds with. The checks of undefined
# behaviour are recoverable in these two libraries only, so that the fuzzer's
# run can let the known harmless cases pass by name (tests/fuzz/ubsan.supp,
# each with its reason) while it halts on any other (halt_on_error=1).
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"
flags+=" -fsanitize-recover=undefined"
key="ogg-$ogg_version-vorbis-$vorbis_version-$(printf '%s' "$flags" | md5sum | cut -c1-8)"
prefix="$cache/$key/prefix"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/$key/work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$cache/apt/lists/partial" "$cache/apt/archives/partial"

# Source entries for the suites the machine's own entries name, with the
# machine's keyring: only deb.debian.org's main archive is needed.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
. /etc/os-release
cat > "$cache/apt/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian $VERSION_CODENAME main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $VERSION_CODENAME-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $VERSION_CODENAME-security main
LIST
apt_options=(
  -o "Dir::Etc::SourceList=$cache/apt/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$cache/apt/lists"
  -o "Dir::Cache=$cache/apt"
  -o Debug::NoLocking=1
  -o APT::Sandbox::User=root
)
apt-get "${apt_options[@]}" -qq update >&2
(cd "$work" && apt-get "${apt_options[@]}" -qq source "libogg=$ogg_version" "libvorbis=$vorbis_version" >&2)

build() {
  local source=$1
  shift
  (cd "$source" && CC=clang CFLAGS="$flags" ./configure --prefix="$prefix" --disable-shared --enable-static \
    --disable-dependency-tracking "$@" >&2 && make -j"$(nproc)" >&2 && make install >&2)
}
build "$(ls -d "$work"/libogg-*/)"
# libvorbis finds this libogg, not the machine's, through pkg-config.
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" build "$(ls -d "$work"/libvorbis-*/)" --disable-examples \
  --with-ogg="$prefix"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
