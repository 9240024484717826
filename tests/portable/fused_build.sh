#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Results that hold on every architecture: the data and the walkthrough
# results of a second build made with fused multiply-adds allowed everywhere
# (-mfma -ffp-contract=fast, what GCC does by default on arm64, ppc64el and
# s390x) are byte for byte those of this build and of the stored file.
# Skipped (status 77) where the processor cannot run FMA code.
# Usage: fused_build.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=${1:?source folder}
build=${2:?build folder}
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(uname -m)" != x86_64 ] || ! grep -qw fma /proc/cpuinfo; then
  echo "SKIP: no x86-64 processor with FMA here, so the fused build cannot run"
  exit 77
fi

fused=$build/portable
cmake -S "$source_dir" -B "$fused" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_C_FLAGS="-mfma -ffp-contract=fast" -DCMAKE_CXX_FLAGS="-mfma -ffp-contract=fast" >/dev/null
ninja -C "$fused" tileset_data sample_data quorvel-run >"$fused/ninja.log" \
  || { tail -n 40 "$fused/ninja.log" >&2; fail "the fused build failed"; }

# Every generated file, the tileset and each sound.
count=0
different=()
while IFS= read -r -d '' file; do
  name=${file#"$build/dat/"}
  count=$((count + 1))
  cmp -s "$file" "$fused/dat/$name" || different+=("$name")
done < <(find "$build/dat" -type f -print0)
[ "$count" -ge 47 ] || fail "only $count data files in $build/dat"
[ "$(find "$fused/dat" -type f | wc -l)" = "$count" ] || fail "the fused build made another set of files"
failed=0
if [ "${#different[@]}" = 0 ]; then
  echo "all $count data files are the same"
else
  echo "FAIL: ${#different[@]} of $count data files differ: ${different[*]}" >&2
  failed=1
fi

# The walkthrough replayed by the fused run driver on the fused data.
expected=$source_dir/tests/run/walkthrough.expected
seed=$(sed -n 's/^seed //p' "$expected")
"$fused/quorvel-run" "$source_dir/tests/run/walkthrough.keys" --seed "$seed" --data "$fused/dat/" \
  --expected >"$fused/walkthrough.got" || true  # a failed expectation shows in the compare
if diff <(grep -v '^#' "$expected") <(grep -v '^#' "$fused/walkthrough.got") >&2; then
  echo "the walkthrough results are the same"
else
  echo "FAIL: the fused build's walkthrough results differ from $expected" >&2
  failed=1
fi
exit "$failed"
