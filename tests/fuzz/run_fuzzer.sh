#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_fuzzer.sh -- runs one libFuzzer target for a bounded time from its seeds
# and records the coverage it reached, which scripts/test.sh prints at the end.
# Usage: tests/fuzz/run_fuzzer.sh FUZZER SEEDS SECONDS
# Run from the build folder: the corpus grows in fuzz-corpus-NAME there, the
# coverage line goes to NAME.coverage. Ends with the fuzzer's status.
set -uo pipefail
fuzzer=$1 seeds=$2 seconds=$3
name=$(basename "$fuzzer")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "fuzz-corpus-$name"
# Undefined behaviour halts the run, except the library cases named in
# ubsan.supp (they are recoverable in the instrumented libraries only).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp"
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "fuzz-corpus-$name" "$seeds" >"$name.log" 2>&1 || status=$?
counters=$(sed -n 's/.*Loaded [0-9]* modules *(\([0-9]*\) inline 8-bit counters).*/\1/p' "$name.log" | head -n 1)
coverage=$(grep -o 'cov: [0-9]*' "$name.log" | tail -n 1 | cut -d' ' -f2)
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$name.log")
line="$name: coverage ${coverage:-?} of ${counters:-?} counters after ${runs:-?} runs in $seconds s, status $status"
echo "$line" | tee "$name.coverage"
[ "$status" = 0 ] || tail -n 60 "$name.log"
exit "$status"
