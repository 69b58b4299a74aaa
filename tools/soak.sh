#!/usr/bin/env bash
# Sanitizer soak: the address/undefined-behaviour sanitizer build of the program plays every
# shipped level with the bot for seeds 1..K (default 25) and counts sanitizer reports and hangs.
#   tools/soak.sh [K] [SKILL]        (JOBS runs at a time, default: all cores)
# Builds build-sanitize/ first if needed. A run counts as a hang when it is still running after
# TIMEOUT seconds (default 900) or its result line says the level did not end; as a report when
# the sanitizers wrote anything or the program failed. Logs of such runs are kept under
# build-sanitize/soak/. Exit status 1 when there is any report or hang.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-25}
skill=${2:-average}
jobs=${JOBS:-$(nproc)}
timeout=${TIMEOUT:-900}
build=build-sanitize
program=$build/app/desktop/bubble

if [ ! -x "$program" ]; then
  cmake -S . -B "$build" -DBUBBLE_SANITIZE=ON -DBUBBLE_TESTS=OFF -DBUBBLE_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$jobs" --target bubble >/dev/null
fi

logs=$build/soak
rm -rf "$logs"
mkdir -p "$logs"
levels=$(ls Resources/EmigratedLeve | sed -n 's/^Level_\([0-9]*\)\.json$/\1/p' | sort -n)

# One run: its result line goes to $logs/L-S.json, its diagnostics to $logs/L-S.err, and the
# verdict (ok, report or hang) to $logs/L-S.verdict.
run_one() {
  local level=$1 seed=$2 base=$logs/$1-$2 status=0
  ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 SDL_AUDIODRIVER=dummy \
    timeout "$timeout" "$program" --headless --level "$level" --seed "$seed" --bot "$skill" \
    >"$base.json" 2>"$base.err" || status=$?
  if [ "$status" -eq 124 ] || grep -q '"ended": false' "$base.json"; then
    echo hang >"$base.verdict"
  elif [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$base.err"; then
    echo report >"$base.verdict"
  else
    echo ok >"$base.verdict"
    rm -f "$base.err"
  fi
}
export -f run_one
export logs program skill timeout

started=$(date +%s)
for level in $levels; do
  for seed in $(seq 1 "$seeds"); do
    echo "$level $seed"
  done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$0" "$1"'
elapsed=$(( $(date +%s) - started ))

runs=$(ls "$logs"/*.verdict | wc -l)
reports=$(grep -l report "$logs"/*.verdict | wc -l || true)
hangs=$(grep -l hang "$logs"/*.verdict | wc -l || true)
won=$(cat "$logs"/*.json | grep -c '"won": true' || true)
frames=$(cat "$logs"/*.json | sed -n 's/.*"frames": \([0-9]*\).*/\1/p' | awk '{s += $1} END {print s + 0}')
echo "soak: $runs runs ($skill, seeds 1..$seeds) in ${elapsed} s on $jobs jobs: $won won, $frames frames;" \
  "sanitizer reports: $reports, hangs: $hangs"
grep -l -E 'report|hang' "$logs"/*.verdict 2>/dev/null | sed 's/\.verdict$/.err/' | head -20 || true
[ "$reports" -eq 0 ] && [ "$hangs" -eq 0 ]
