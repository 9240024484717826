#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, builds and runs the whole test suite:
#   - a clang build of everything with ThreadSanitizer, whose audio tests run
#     the real loader thread and a device thread against the main thread;
#   - a clang libFuzzer build of the tileset loader and of the sound loader,
#     each run for a bounded time, side by side; the sound loader is linked
#     with libogg and libvorbis built from Debian's source packages with the
#     same instrumentation (once, then kept in build-fuzz-deps by version);
#   - the Debian packages (scripts/package.sh, dpkg-buildpackage) built twice,
#     in two folders under different umasks, locales and time zones, which the
#     tests compare byte for byte, check with lintian, install into an empty
#     root, start and remove, and install and purge in a clean Debian chroot;
#   - a second build of the synthesizer and the run driver with fused
#     multiply-adds allowed, whose data and walkthrough must not change;
#   - a g++ build with AddressSanitizer and UndefinedBehaviorSanitizer of the
#     game, its tools and tests: unit tests, audio tests, data checks, the
#     replayed runs, the soak and the real-window tests under Xvfb, all with
#     the leak check on.
# Every build treats warnings as errors. Usage: scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

scripts/install-deps.sh

echo "== ThreadSanitizer build (clang)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_AUDIO_TESTS_ONLY=ON \
  -DCMAKE_CXX_FLAGS="-Werror -fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
ninja -C build-tsan audio_tests

echo "== libFuzzer build (clang)"
vorbis_prefix=$(tests/fuzz/instrumented_vorbis.sh "$root/build-fuzz-deps" | tail -n 1)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON \
  -DQUORVEL_FUZZ_VORBIS_PREFIX="$vorbis_prefix" -DCMAKE_CXX_FLAGS=-Werror >/dev/null
ninja -C build-fuzz tileset_fuzz sample_fuzz

echo "== Clang warnings check of everything"
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-Werror >/dev/null
ninja -C build-clang

echo "== Debian packages, built twice"
# The suite runs in full below, so the package builds skip their own tests.
package=$(umask 022 && LC_ALL=C.UTF-8 TZ=UTC DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
  scripts/package.sh "$root/build-package" | tail -n 1)
(umask 002 && LC_ALL=C TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
  scripts/package.sh "$root/build-package-again" >/dev/null)

echo "== Checked build (g++, AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-Werror -fsanitize=address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUORVEL_TSAN_AUDIO_TESTS="$root/build-tsan/audio_tests" \
  -DQUORVEL_TILESET_FUZZER="$root/build-fuzz/tileset_fuzz" \
  -DQUORVEL_SAMPLE_FUZZER="$root/build-fuzz/sample_fuzz" \
  -DQUORVEL_PACKAGE="$package" -DQUORVEL_PACKAGE_AGAIN="$root/build-package-again" >/dev/null
ninja -C build-check

echo "== Tests"
# Leaks are checked in every sanitizer run; the few allocations of libraries
# that live until exit are named, each with its reason, in tests/lsan.supp.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-check --output-on-failure -j "$jobs" --timeout 900
cat build-check/*.coverage
