#!/usr/bin/env bash
# Sanitizer soak: the address/undefined-behaviour sanitizer build of the program (float-to-int
# overflow included) plays every shipped level with the bot for seeds 1..K (default 25) and counts
# sanitizer reports and hangs.
#   tools/soak.sh [K] [SKILLS]       SKILLS: one skill, several joined by commas, or "all"
#                                    (JOBS runs at a time, default: all cores)
# With MINUTES set, no run starts after that many minutes: seeds go in order (every level and
# skill of seed 1, then of seed 2, ...), so a large K soaks for as many seeds as fit. FIRST_SEED
# (default 1) starts later, to go on from an earlier soak.
# Builds build-sanitize/ first (configured once, brought up to date every time). A run counts as a hang when it is still running after
# TIMEOUT seconds (default 900) or its result line says the level did not end; as a report when
# the sanitizers wrote anything or the program failed. Logs of such runs are kept under
# build-sanitize/soak/. Exit status 1 when there is any report or hang.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-25}
skills=${2:-average}
[ "$skills" = all ] && skills=beginner,average,strong
jobs=${JOBS:-$(nproc)}
minutes=${MINUTES:-0}
first=${FIRST_SEED:-1}
timeout=${TIMEOUT:-900}
build=build-sanitize
program=$build/app/desktop/bubble

# Always brought up to date, so the soak tests the code as it stands.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DBUBBLE_SANITIZE=ON -DBUBBLE_TESTS=OFF -DBUBBLE_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target bubble >/dev/null

logs=$build/soak
rm -rf "$logs"
mkdir -p "$logs"
levels=$(ls Resources/EmigratedLeve | sed -n 's/^Level_\([0-9]*\)\.json$/\1/p' | sort -n)

# One run: its result line goes to $logs/L-S-SKILL.json, its diagnostics to .err, and the
# verdict (ok, report or hang) to .verdict. Past the deadline it does not start.
run_one() {
  local level=$1 seed=$2 skill=$3 base=$logs/$1-$2-$3 status=0
  if [ "$deadline" -gt 0 ] && [ "$(date +%s)" -ge "$deadline" ]; then
    return 0
  fi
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
started=$(date +%s)
deadline=0
[ "$minutes" -gt 0 ] && deadline=$(( started + minutes * 60 ))
export -f run_one
export logs program timeout deadline

for seed in $(seq "$first" "$seeds"); do
  for level in $levels; do
    for skill in ${skills//,/ }; do
      echo "$level $seed $skill"
    done
  done
done | xargs -P "$jobs" -n 3 bash -c 'run_one "$0" "$1" "$2"'
elapsed=$(( $(date +%s) - started ))

runs=$(ls "$logs"/*.verdict | wc -l)
reports=$(grep -l report "$logs"/*.verdict | wc -l || true)
hangs=$(grep -l hang "$logs"/*.verdict | wc -l || true)
won=$(cat "$logs"/*.json | grep -c '"won": true' || true)
frames=$(cat "$logs"/*.json | sed -n 's/.*"frames": \([0-9]*\).*/\1/p' | awk '{s += $1} END {print s + 0}')
last=$(ls "$logs"/*.verdict | sed 's/.*-\([0-9]*\)-[a-z]*\.verdict$/\1/' | sort -n | tail -1)
echo "soak: $runs runs ($skills, seeds $first..$last) in ${elapsed} s on $jobs jobs: $won won, $frames frames;" \
  "sanitizer reports: $reports, hangs: $hangs"
grep -l -E 'report|hang' "$logs"/*.verdict 2>/dev/null | sed 's/\.verdict$/.err/' | head -20 || true
[ "$reports" -eq 0 ] && [ "$hangs" -eq 0 ]
