#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (the "fuzz" preset: clang) and runs each for SECONDS
# (default 3), from its committed corpus in fuzz/corpus/<target>. New inputs go to
# build/fuzz/corpus/<target>, never into the committed corpus; a crash, a hang or a leak leaves
# its input in build/fuzz/artifacts/ and fails the run.
#   tools/run-fuzz.sh            # a few seconds each, as the test run does
#   tools/run-fuzz.sh 600        # ten minutes each
#   tools/run-fuzz.sh 60 save_file settings_file
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(save_file csv_tables stage_board settings_file input_script shop_rows story_script)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/artifacts
failed=()
for t in "${targets[@]}"; do
  work="build/fuzz/corpus/$t"
  log="build/fuzz/$t.log"
  mkdir -p "$work"
  echo "fuzz: $t, ${seconds} s ..."
  if "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$t-" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t ok, $runs inputs, corpus $(ls "$work" | wc -l) new + $(ls "fuzz/corpus/$t" | wc -l) committed"
  else
    echo "fuzz: $t FAILED (log $log):" >&2
    tail -n 40 "$log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran ${seconds} s each without a fault"
