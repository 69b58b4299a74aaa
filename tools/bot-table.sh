#!/bin/sh
# Plays every shipped level with the bot at the three skills, seeds 1..K (default 5), JOBS runs
# at a time (default 4), and prints a Markdown table per level and skill: win rate, mean stars,
# mean shots used, and the runs the frame cap stopped. Stars count on wins only (a lost level
# earns none, though the result line gives the stars its score reached). The JSON lines go to
# OUT (default build/bot-runs.jsonl).
#   tools/bot-table.sh [K] [build/app/desktop/bubble]
set -eu
seeds=${1:-5}
program=${2:-build/app/desktop/bubble}
out=${OUT:-build/bot-runs.jsonl}
jobs=${JOBS:-4}
levels=$(ls Resources/EmigratedLeve | sed -n 's/^Level_\([0-9]*\)\.json$/\1/p' | sort -n)
for level in $levels; do
  for skill in beginner average strong; do
    seed=1
    while [ "$seed" -le "$seeds" ]; do
      echo "$level $skill $seed"
      seed=$((seed + 1))
    done
  done
done | xargs -P "$jobs" -n 3 sh -c '"$0" --headless --level "$1" --bot "$2" --seed "$3" 2>/dev/null' "$program" > "$out"
python3 - "$out" <<'PY'
import json, sys, collections
runs = collections.defaultdict(list)
for line in open(sys.argv[1]):
    r = json.loads(line)
    runs[(r["level"], r["skill"])].append(r)
skills = ["beginner", "average", "strong"]
print("| level | " + " | ".join(f"{s} win % | {s} stars | {s} shots" for s in skills) + " | unended |")
print("|---" * (1 + 3 * len(skills) + 1) + "|")
for level in sorted({k[0] for k in runs}):
    cells, unended = [], 0
    for s in skills:
        rs = runs[(level, s)]
        n = len(rs) or 1
        cells += [f"{100 * sum(r['won'] for r in rs) / n:.0f}", f"{sum(r['stars'] if r['won'] else 0 for r in rs) / n:.1f}",
                  f"{sum(r['shots_used'] for r in rs) / n:.1f}"]
        unended += sum(not r["ended"] for r in rs)
    print(f"| {level} | " + " | ".join(cells) + f" | {unended} |")
PY
