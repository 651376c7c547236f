#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/fuzz_<name>.cpp) with clang, libFuzzer and the address and
# undefined-behaviour sanitizers in build-fuzz/, then runs each for SECONDS.
#
#   bash scripts/fuzz.sh SECONDS [name...]      e.g. bash scripts/fuzz.sh 300 vda go_split
#
# Every target starts from its seeds in fuzz/corpus/<name>/ (read only; fuzz/<name>.dict, when
# there is one, gives libFuzzer the format's tokens) and grows a work corpus in
# build-fuzz/corpus/<name>/, kept between runs. An input that crashes, hangs, leaks or breaks
# a check is written to build-fuzz/crashes/<name>/; rerun it with
#   build-fuzz/fuzz/fuzz_<name> build-fuzz/crashes/<name>/<file>
# Exits non-zero when any target found something. Environment: FUZZ_JOBS parallel targets
# (default: half the cores), FUZZ_BUILD_TYPE (default RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: bash scripts/fuzz.sh SECONDS [target...]" >&2
  exit 2
fi
seconds="$1"
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do
    n="$(basename "$f" .cpp)"
    targets+=("${n#fuzz_}")
  done
fi
for t in "${targets[@]}"; do
  if [ ! -f "fuzz/fuzz_$t.cpp" ]; then
    echo "no fuzz target fuzz/fuzz_$t.cpp" >&2
    exit 2
  fi
done

bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DHELIOS_FUZZ=ON \
  -DCMAKE_BUILD_TYPE="${FUZZ_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

jobs="${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}"
out="$root/build-fuzz"
mkdir -p "$out/logs"

# One target; libFuzzer's exit code goes to logs/<name>.rc (0: nothing found).
run_target() {
  local t="$1" rc=0
  mkdir -p "$out/corpus/$t" "$out/crashes/$t"
  local seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  local dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/crashes/$t/" "${dict[@]}" \
    "$out/corpus/$t" "${seeds[@]}" >"$out/logs/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$out/logs/$t.rc"
}

echo "Fuzzing ${targets[*]} for $seconds s each, $jobs at a time."
for t in "${targets[@]}"; do
  rm -f "$out/logs/$t.rc"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$t" &
done
wait

status=0
for t in "${targets[@]}"; do
  rc="$(cat "$out/logs/$t.rc" 2>/dev/null || echo 1)"
  log="$out/logs/$t.log"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)"
  corpus="$(find "$out/corpus/$t" -type f | wc -l)"
  if [ "$rc" -eq 0 ]; then
    echo "fuzz_$t: nothing found; ${runs:-?} runs, ${cov:-?} edges covered, $corpus inputs in build-fuzz/corpus/$t"
  else
    status=1
    echo "fuzz_$t: FOUND A FAULT (exit $rc); input in build-fuzz/crashes/$t/, log build-fuzz/logs/$t.log:"
    grep -E 'ERROR|runtime error|check failed|Test unit written|deadly signal|timeout|leak' "$log" | head -20 | sed 's/^/  /'
  fi
done
exit "$status"
