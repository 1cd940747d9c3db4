#!/usr/bin/env bash
# Fuzzing campaign. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Builds the libFuzzer targets of fuzz/ with ASan and UBSan (every project library carries the
# coverage hooks), runs each TARGET (default: all) for SECONDS (default 600) over a copy of its
# checked-in corpus, at most ZEF_FUZZ_JOBS (default 8) at a time, with the options of
# fuzz/<target>.options when there is one, and prints per target the inputs run, the coverage
# reached and the findings, as the Markdown table docs/fuzzing.md shows. Everything is left under
# build-fuzz/campaign/<target>/ (docs/fuzzing.md says what to do with it):
#   corpus/    the copy the fuzzer grew
#   new/       the grown inputs that add coverage over fuzz/corpus/<target>/
#   findings/  every crash, leak, time-out and out-of-memory input
#   log        the fuzzer's output
# The exit code is 1 when any target found something.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."

seconds="${1:-600}"
shift || true
build_dir="${ZEF_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${ZEF_FUZZ_JOBS:-8}"
cxx="${ZEF_FUZZ_CXX:-clang++-16}"
cc="${cxx/clang++/clang}"
out="$build_dir/campaign"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*.cpp; do
    name="$(basename "$source" .cpp)"
    [ "$name" = replay_main ] || targets+=("$name")
  done
fi

# The build's percentage as it goes: one line rewritten on a terminal, a line per step in a log.
show_progress() {
  local line last=""
  while IFS= read -r line; do
    [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
    [ "${BASH_REMATCH[1]}" = "$last" ] && continue
    last="${BASH_REMATCH[1]}"
    if [ -t 1 ]; then printf '\rfuzz: building, %s%%' "$last"; else echo "fuzz: building, $last%"; fi
  done
  if [ -t 1 ]; then echo; fi
}

echo "fuzz: configuring $build_dir with $cxx"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_CXX_COMPILER="$cxx" -DZEF_FUZZ=ON -DZEF_SANITIZE=ON -DZEF_BUILD_BENCH=OFF >/dev/null
echo "fuzz: building ${#targets[@]} targets (log: $build_dir/fuzz-build.log)"
if ! cmake --build "$build_dir" -j "$jobs" --target "${targets[@]/#/fuzz_}" 2>&1 |
  tee "$build_dir/fuzz-build.log" | show_progress; then
  cat "$build_dir/fuzz-build.log"
  exit 1
fi
# Findings name functions and lines, not addresses.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer >/dev/null; then
  export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"
fi

# One target's campaign. libFuzzer stops at a finding, so the run is resumed (over the grown
# corpus) until the time is spent, and every finding is kept.
campaign() {
  local name="$1" dir="$out/$1"
  local binary="$build_dir/bin/fuzz_$name" options=()
  if [ -f "fuzz/$name.options" ]; then read -ra options <"fuzz/$name.options"; fi
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/findings" "$dir/new"
  cp -r "fuzz/corpus/$name/." "$dir/corpus/"
  local end=$((SECONDS + seconds)) runs=0 restarts=0
  : >"$dir/log"
  while [ $((end - SECONDS)) -gt 0 ] && [ "$restarts" -lt 50 ]; do
    # Allocations beyond 512 MiB count as findings: no decoder of ours needs that much.
    "$binary" -max_total_time=$((end - SECONDS)) -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -print_final_stats=1 -artifact_prefix="$dir/findings/" "${options[@]}" "$dir/corpus" >>"$dir/log" 2>&1 || true
    runs=$((runs + $(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/log" | tail -1 | grep -o '[0-9]*$' || echo 0)))
    restarts=$((restarts + 1))
  done
  # The inputs that add coverage over the checked-in corpus.
  local merged="$dir/merged"
  rm -rf "$merged" && mkdir -p "$merged"
  cp -r "fuzz/corpus/$name/." "$merged/"
  "$binary" -merge=1 -timeout=10 -rss_limit_mb=2048 "${options[@]}" "$merged" "$dir/corpus" >>"$dir/merge.log" 2>&1 || true
  for file in "$merged"/*; do
    [ -e "fuzz/corpus/$name/$(basename "$file")" ] || mv "$file" "$dir/new/"
  done
  rm -rf "$merged"
  local line cov ft
  line="$(grep -E '^#[0-9]+.*cov: ' "$dir/log" | tail -1 || true)"
  cov="$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$line")"
  ft="$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$line")"
  printf '%s %s %s %s %s %s\n' "$name" "$runs" "${cov:-0}" "${ft:-0}" \
    "$(find "$dir/new" -type f | wc -l)" "$(find "$dir/findings" -type f | wc -l)" >"$dir/summary"
}

mkdir -p "$out"
echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $jobs at a time; results in $out"
running=0
for name in "${targets[@]}"; do
  campaign "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

# 1234567 as 1,234,567, as the table in docs/fuzzing.md writes counts.
grouped() { sed -E ':again; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; t again' <<<"$1"; }

status=0
echo "| Target | Runs | Edges | Features | New | Findings |"
echo "|---|---:|---:|---:|---:|---:|"
for name in "${targets[@]}"; do
  read -r _ runs cov ft new findings <"$out/$name/summary"
  echo "| \`$name\` | $(grouped "$runs") | $(grouped "$cov") | $(grouped "$ft") | $new | $findings |"
  if [ "$findings" -gt 0 ]; then status=1; fi
done
for name in "${targets[@]}"; do
  find "$out/$name/findings" -type f | sed "s/^/findings of $name: /"
done
exit "$status"
