#!/usr/bin/env bash
# One libFuzzer target as a test: runs every input of the checked-in corpus, then fuzzes for a
# few seconds. What it grows and finds goes to WORK_DIR (emptied first), never into the corpus.
# Usage: fuzz/run_briefly.sh BINARY CORPUS_DIR WORK_DIR SECONDS [LIBFUZZER_OPTION...]
set -euo pipefail
binary="$1" corpus="$2" work="$3" seconds="$4"
shift 4
rm -rf "$work"
mkdir -p "$work/grown" "$work/findings"
# The limits of scripts/fuzz.sh, with a longer time per input: a test may share a loaded machine.
exec "$binary" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -print_final_stats=1 -artifact_prefix="$work/findings/" "$@" "$work/grown" "$corpus"
