#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A build check for arm64 with Debian's cross compiler (aarch64-linux-gnu-g++),
# not a run: every object file of the game, its data tools and the run driver
# (BUILD_TESTING off: everything but the tests and benchmarks) compiles
# warning-free with -Werror, and none holds a fused multiply-add or
# multiply-accumulate, which GCC would emit there by default. Linking is left
# out: the arm64 libraries are not installed, so the cross compiler takes only
# the host's architecture-independent headers (SDL, OpenGL, stb, Vorbis,
# libebur128) after its own C and C++ libraries' headers.
# Skipped (status 77) without the cross compiler.
# Usage: cross_aarch64.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=${1:?source folder}
build=${2:?build folder}/cross-aarch64
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v aarch64-linux-gnu-g++ >/dev/null \
  || { echo "SKIP: no aarch64-linux-gnu-g++ (package g++-aarch64-linux-gnu)"; exit 77; }

mkdir -p "$build"
cat >"$build/toolchain.cmake" <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
TOOLCHAIN
host_lib=/usr/lib/$(gcc -print-multiarch)
PKG_CONFIG_LIBDIR=$host_lib/pkgconfig:/usr/share/pkgconfig \
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$build/toolchain.cmake" \
  -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="-Werror -idirafter /usr/include" -DCMAKE_C_FLAGS="-Werror -idirafter /usr/include" \
  -DOPENGL_opengl_LIBRARY="$host_lib/libOpenGL.so" -DOPENGL_glx_LIBRARY="$host_lib/libGLX.so" \
  -DOPENGL_INCLUDE_DIR=/usr/include >/dev/null
mapfile -t objects < <(ninja -C "$build" -t targets all | sed -n 's/^\([^:]*\.o\): .*/\1/p')
[ "${#objects[@]}" -ge 60 ] || fail "only ${#objects[@]} object files to build"
ninja -C "$build" "${objects[@]}" >"$build/ninja.log" \
  || { tail -n 40 "$build/ninja.log" >&2; fail "the sources do not compile for arm64"; }
echo "${#objects[@]} object files compile for arm64 without a warning"

fused=0
for object in "${objects[@]}"; do
  n=$(aarch64-linux-gnu-objdump -d "$build/$object" | grep -cE $'\t(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)\t' || true)
  [ "$n" = 0 ] || { echo "FAIL: $n fused multiply-adds in $object" >&2; fused=1; }
done
[ "$fused" = 0 ] || fail "the arm64 objects fuse multiply-adds"
echo "no arm64 object fuses a multiply and an add"
