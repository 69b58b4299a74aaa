#!/usr/bin/env python3
"""Plays every shipped level with the bot, seeds 1..K per skill, and writes a report.

    tools/validate-levels.py [--seeds K] [--skills average,strong] [--levels 1-40]
                             [--jobs N] [--program build/app/desktop/bubble]
                             [--report FILE.md] [--csv FILE.csv] [--runs FILE.jsonl]

Every run is `bubble --headless --level N --seed S --bot SKILL`, whose result line is a pure
function of the level file, the seed and the skill, so the report is the same on every machine
for the same binary and levels. The report gives per level and skill the win rate, the stars
reached on wins, the shots left on wins and the winning scores, and flags what must not happen: a
goal met with a score below "star1" (the level is then lost without a star), a goal met with a
star in a lost level, and a run the frame cap stopped. It also checks the difficulty curve (the first five levels easy, every fifth level
from 10 on hard, none the strong bot cannot win) and suggests star thresholds from the scores.
Exit status 1 when a level bug or a curve miss is found, 0 otherwise.
"""
import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import statistics
import subprocess
import sys
import time

from levels import LEVELS, shipped_numbers

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Only a full run may replace the committed report; a run over some levels, seeds or skills
# writes beside the build so it never leaves a report of one level behind.
COMMITTED_REPORT = os.path.join(ROOT, "assets-src", "levels", "report.md")
PARTIAL_REPORT = os.path.join(ROOT, "build", "level-report.md")
FULL_SEEDS = 20
FULL_SKILLS = "beginner,average,strong"
EASY_LEVELS = range(1, 6)
EASY_WIN_RATE = 90
HARD_WIN_RATE = (25, 55)
# From here on no level is a walkover for the middle skill, except the relief after a hard one.
NO_WALKOVER_FROM = 41
WALKOVER_RATE = 95
BEST_WIN_RATE = 60
STRETCH = 10  # levels per stretch of the set-wide checks
# The beginner's wins fall from this stretch on (a stretch may win a little more than the one
# before, FALL_TOLERANCE points, for its relief levels; none beats the first), and the last
# stretch is the hardest of all.
FALLING_FROM = 31
FALL_TOLERANCE = 5
HARDEST_STRETCH = range(91, 101)
GOAL_NAMES = {0: "uncover", 1: "pop", 2: "break"}


def parse_levels(text):
    numbers = set()
    for part in text.split(","):
        low, _, high = part.partition("-")
        numbers.update(range(int(low), int(high or low) + 1))
    return sorted(numbers)


def is_hard_level(level):
    return level >= 10 and level % 5 == 0


def is_relief_level(level):
    return is_hard_level(level - 1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def play_digest(path):
    """The level file without its star thresholds: they only classify a run's final score (the
    same board, shots, goal and seed play out the same whatever they are), so a run made before
    the thresholds changed still holds once its stars are counted again."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if isinstance(data, dict):
        data.pop("Star", None)
    return hashlib.sha256(json.dumps(data, sort_keys=True).encode()).hexdigest()[:16]


def rescored(run, thresholds):
    """A reused run's stars and result under the level's current thresholds: a met goal below
    "star1" is a loss."""
    run = dict(run)
    if "score" in run:
        run["stars"] = stars_for(run["score"], thresholds)
        run["won"] = bool(run.get("goal_met")) and run["stars"] > 0
    return run


def reusable_runs(path, program_digest, level_digests):
    """Result lines of an earlier run (--runs) that the same program made from the same level
    files (up to their star thresholds): a run is a pure function of these, the skill and the
    seed, so it need not be played again."""
    reused = {}
    if not path or not os.path.exists(path):
        return reused
    with open(path, encoding="utf-8") as f:
        for line in f:
            try:
                r = json.loads(line)
            except ValueError:
                continue
            if ("error" not in r and r.get("program_digest") == program_digest
                    and r.get("level_digest") == level_digests.get(r.get("level"))):
                reused[(r["level"], r["skill"], r["seed"])] = r
    return reused


def play(program, level, skill, seed):
    command = [program, "--headless", "--level", str(level), "--seed", str(seed), "--bot", skill]
    done = subprocess.run(command, capture_output=True, text=True)
    lines = [line for line in done.stdout.splitlines() if line.startswith("{")]
    if done.returncode != 0 or not lines:
        return {"level": level, "seed": seed, "skill": skill, "error": f"exit {done.returncode}",
                "stderr": done.stderr[-2000:]}
    return json.loads(lines[-1])


def level_facts(level):
    with open(os.path.join(LEVELS, f"Level_{level}.json"), encoding="utf-8") as f:
        data = json.load(f)
    goal = data.get("LevelType", {})
    star = data.get("Star", {})
    return {
        "goal": f"{GOAL_NAMES.get(goal.get('Type'), '?')} {goal.get('Number')} {goal.get('Key')}",
        "shots": data.get("BallNumber"),
        "stars": [star.get("star1", 0), star.get("star2", 0), star.get("star3", 0)],
        "rows": 1 + max((b["x"] for b in data.get("bubble", [])), default=-1),
    }


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def round_down(value, step=100):
    return int(value) // step * step


def summarise(runs):
    wins = [r for r in runs if r.get("won")]
    goal_met = [r for r in runs if r.get("goal_met")]
    n = len(runs)
    return {
        "runs": n,
        "win_rate": 100.0 * len(wins) / n if n else 0.0,
        "stars": collections.Counter(r["stars"] for r in wins),
        "shots_left": statistics.mean(r["shots_left"] for r in wins) if wins else None,
        "win_scores": sorted(r["score"] for r in wins),
        # The goal met below "star1" ends the level lost: a level bug.
        "below_star1": sum(1 for r in goal_met if r["stars"] == 0),
        # The goal met with a star but the level lost: a game bug.
        "met_but_lost": sum(1 for r in goal_met if r["stars"] > 0 and not r.get("won")),
        "goal_scores": sorted(r["score"] for r in goal_met),
        "unended": sum(1 for r in runs if not r.get("ended", True)),
        "errors": sum(1 for r in runs if "error" in r),
    }


def mean_stars(runs_summary):
    wins = sum(runs_summary["stars"].values())
    return sum(k * v for k, v in runs_summary["stars"].items()) / wins if wins else None


def stars_for(score, thresholds):
    return sum(1 for t in thresholds if score >= t)


def mean_stars_at(scores, thresholds):
    return sum(stars_for(s, thresholds) for s in scores) / len(scores) if scores else None


def lowest_and_best(skills):
    """The skill whose stars must not beat the best skill's."""
    return ("beginner" if "beginner" in skills else skills[0]), middle_and_best(skills)[1]


def middle_and_best(skills):
    """The skill the curve is measured with and the one that must win every level."""
    middle = "average" if "average" in skills else skills[0]
    best = "strong" if "strong" in skills else skills[-1]
    return middle, best


def suggest_stars(by_skill, skills):
    """One star for any win (below the lowest winning score seen at any skill), two for a typical
    win of the middle skill, three for a good win of the best skill."""
    all_wins = [s for skill in skills for s in by_skill[skill]["win_scores"]]
    goal_scores = [s for skill in skills for s in by_skill[skill]["goal_scores"]]
    if not all_wins or not goal_scores:
        return None
    middle_skill, best_skill = middle_and_best(skills)
    middle = by_skill[middle_skill]["win_scores"] or all_wins
    best = by_skill[best_skill]["win_scores"] or all_wins
    star1 = max(100, round_down(min(goal_scores) * 0.9))
    star2 = max(star1 + 100, round_down(percentile(middle, 0.5)))
    star3 = max(star2 + 100, round_down(percentile(best, 0.8)))
    lowest, _ = lowest_and_best(skills)
    return skill_rewarding_stars([star1, star2, star3], by_skill[lowest]["win_scores"], best)


def skill_rewarding_stars(base, low_scores, best_scores):
    """The thresholds nearest the base ones under which the best skill's wins earn on average
    at least as many stars as the lowest skill's: more skill never means fewer stars."""
    def fair(thresholds):
        low = mean_stars_at(low_scores, thresholds)
        return low is None or mean_stars_at(best_scores, thresholds) >= low
    if fair(base):
        return base
    star1 = base[0]
    # Cut points just above a seen score: a threshold between two wins separates them.
    cuts = sorted({round_down(s) + 100 for s in low_scores + best_scores if round_down(s) + 100 > star1})
    best_pair, best_cost = None, None
    for i, star2 in enumerate(cuts):
        for star3 in cuts[i + 1:]:
            candidate = [star1, star2, star3]
            if not fair(candidate):
                continue
            cost = abs(star2 - base[1]) / base[1] + abs(star3 - base[2]) / base[2]
            if best_cost is None or cost < best_cost:
                best_pair, best_cost = candidate, cost
    return best_pair or base


def curve_verdict(level, by_skill, skills):
    middle, best = middle_and_best(skills)
    lowest, _ = lowest_and_best(skills)
    problems = []
    if best in by_skill and by_skill[best]["win_rate"] == 0:
        problems.append(f"{best} never wins")
    elif best in by_skill and by_skill[best]["win_rate"] < BEST_WIN_RATE:
        problems.append(f"{best} wins {by_skill[best]['win_rate']:.0f} % (< {BEST_WIN_RATE} %)")
    if lowest != best and lowest in by_skill and best in by_skill:
        low, high = mean_stars(by_skill[lowest]), mean_stars(by_skill[best])
        if low is not None and high is not None and high < low:
            problems.append(f"{best} earns {high:.2f} stars a win, {lowest} {low:.2f}")
    rate = by_skill[middle]["win_rate"] if middle in by_skill else None
    if (rate is not None and level >= NO_WALKOVER_FROM and not is_relief_level(level)
            and rate > WALKOVER_RATE):
        problems.append(f"{middle} wins {rate:.0f} % (> {WALKOVER_RATE} %, not a relief level)")
    if rate is not None and level in EASY_LEVELS and rate < EASY_WIN_RATE:
        problems.append(f"easy level: {middle} wins {rate:.0f} % (< {EASY_WIN_RATE} %)")
    if rate is not None and is_hard_level(level) and not HARD_WIN_RATE[0] <= rate <= HARD_WIN_RATE[1]:
        problems.append(f"hard level: {middle} wins {rate:.0f} % (not {HARD_WIN_RATE[0]}-{HARD_WIN_RATE[1]} %)")
    return problems


def stretches(levels):
    """Whole ten-level stretches (1-10, 11-20, ...) the run covers."""
    present = set(levels)
    firsts = sorted({(l - 1) // STRETCH * STRETCH + 1 for l in levels})
    return [range(f, f + STRETCH) for f in firsts if all(l in present for l in range(f, f + STRETCH))]


def stretch_rate(table, stretch, skill):
    return statistics.mean(table[l][1][skill]["win_rate"] for l in stretch)


def set_verdict(levels, skills, table):
    """Checks over the whole set: the beginner's wins fall stretch by stretch, and the last
    stretch is the hardest for the middle skill."""
    middle, _ = middle_and_best(skills)
    lowest, _ = lowest_and_best(skills)
    whole = stretches(levels)
    problems = []
    falling = [s for s in whole if s.start >= FALLING_FROM]
    if lowest in skills and falling:
        first = stretch_rate(table, falling[0], lowest)
        for before, after in zip(falling, falling[1:]):
            rate_before, rate_after = stretch_rate(table, before, lowest), stretch_rate(table, after, lowest)
            if after.start == before.stop and (rate_after > rate_before + FALL_TOLERANCE or rate_after > first):
                problems.append(f"{lowest} wins {rate_after:.1f} % of {after.start}-{after.stop - 1}, "
                                f"{before.start}-{before.stop - 1} {rate_before:.1f} % (the first stretch {first:.1f} %)")
    if middle in skills and HARDEST_STRETCH in whole:
        last = stretch_rate(table, HARDEST_STRETCH, middle)
        for other in whole:
            if other != HARDEST_STRETCH and stretch_rate(table, other, middle) <= last:
                problems.append(f"{middle} wins {stretch_rate(table, other, middle):.1f} % of {other.start}-"
                                f"{other.stop - 1}, no more than of {HARDEST_STRETCH.start}-"
                                f"{HARDEST_STRETCH.stop - 1} ({last:.1f} %)")
    return problems


def star_text(summary):
    counts = " / ".join(str(summary["stars"].get(k, 0)) for k in (0, 1, 2, 3))
    mean = mean_stars(summary)
    return counts if mean is None else f"{counts} ({mean:.2f})"


def write_report(path, levels, skills, seeds, table, set_problems):
    middle, best = middle_and_best(skills)
    lowest, _ = lowest_and_best(skills)
    out = []
    out.append("# Level validation report")
    out.append("")
    out.append(f"Generated by `tools/validate-levels.py --seeds {seeds} --skills {','.join(skills)}`; "
               "do not edit by hand.")
    out.append(f"Every level played by the bot with seeds 1..{seeds} at each skill "
               f"({len(levels) * len(skills) * seeds} runs).")
    out.append("")
    out.append("Columns per skill: win % · stars on wins as counts of 0 / 1 / 2 / 3 stars (mean stars "
               "a win) · mean shots left on a win · lowest and median winning score. \"Below star1\" counts runs "
               "that met the goal with a score below \"star1\" (lost without a star): a level bug; "
               "\"goal met, lost\" counts runs lost with the goal met and a star: a game bug. \"Curve\" checks the "
               f"first five levels ({middle} wins at least {EASY_WIN_RATE} %), every fifth level "
               f"from 10 on (hard: {middle} wins {HARD_WIN_RATE[0]}-{HARD_WIN_RATE[1]} %), that from level "
               f"{NO_WALKOVER_FROM} on {middle} wins at most {WALKOVER_RATE} % except on the relief level "
               f"after a hard one, that {best} wins every level, at least {BEST_WIN_RATE} % of its runs, and "
               f"that {best}'s wins earn on average at least as many stars as {lowest}'s. Over the set "
               f"(\"Stretches\"): from {FALLING_FROM} on {lowest}'s mean win rate over ten levels rises by at "
               f"most {FALL_TOLERANCE} points from one stretch to the next (a relief level) and never above "
               f"the first of them, and {HARDEST_STRETCH.start}-{HARDEST_STRETCH.stop - 1} is the hardest for {middle}.")
    out.append("")
    head = ["level", "goal", "shots", "rows", "star1 / star2 / star3"]
    for skill in skills:
        head += [f"{skill} win %", f"{skill} stars 0/1/2/3", f"{skill} shots left", f"{skill} win score min / median"]
    head += ["below star1", "goal met, lost", "unended", "curve", "suggested stars"]
    out.append("| " + " | ".join(head) + " |")
    out.append("|" + "---|" * len(head))
    headline = collections.Counter()
    for level in levels:
        facts, by_skill, problems, suggestion = table[level]
        row = [str(level), facts["goal"], str(facts["shots"]), str(facts["rows"]),
               " / ".join(str(s) for s in facts["stars"])]
        for skill in skills:
            s = by_skill[skill]
            scores = s["win_scores"]
            row += [f"{s['win_rate']:.0f}", star_text(s),
                    f"{s['shots_left']:.1f}" if s["shots_left"] is not None else "-",
                    f"{scores[0]} / {int(statistics.median(scores))}" if scores else "-"]
        below = sum(by_skill[k]["below_star1"] for k in skills)
        met_but_lost = sum(by_skill[k]["met_but_lost"] for k in skills)
        unended = sum(by_skill[k]["unended"] + by_skill[k]["errors"] for k in skills)
        row += [str(below), str(met_but_lost), str(unended), "ok" if not problems else "; ".join(problems),
                " / ".join(str(v) for v in suggestion) if suggestion else "-"]
        out.append("| " + " | ".join(row) + " |")
        headline["below"] += below
        headline["met_but_lost"] += met_but_lost
        headline["unended"] += unended
        headline["curve"] += 1 if problems else 0
    if stretches(levels):
        out.append("")
        out.append("## Stretches")
        out.append("")
        out.append("Mean win % over each ten levels.")
        out.append("")
        out.append("| levels | " + " | ".join(skills) + " |")
        out.append("|---|" + "---|" * len(skills))
        for stretch in stretches(levels):
            out.append(f"| {stretch.start}-{stretch.stop - 1} | "
                       + " | ".join(f"{stretch_rate(table, stretch, skill):.1f}" for skill in skills) + " |")
        out.append("")
        out.append("Set checks: " + ("ok." if not set_problems else "; ".join(set_problems) + "."))
    out.append("")
    out.append("## Headline")
    out.append("")
    for skill in skills:
        rates = [table[l][1][skill]["win_rate"] for l in levels]
        runs = sum(table[l][1][skill]["runs"] for l in levels)
        wins = sum(round(table[l][1][skill]["win_rate"] * table[l][1][skill]["runs"] / 100) for l in levels)
        out.append(f"- {skill}: {wins} of {runs} runs won ({100.0 * wins / runs:.1f} %); "
                   f"lowest level win rate {min(rates):.0f} %, levels always won {sum(r == 100 for r in rates)}.")
    out.append(f"- Goals met below star1: {headline['below']}. Goals met but lost: "
               f"{headline['met_but_lost']}. Runs not ended (frame cap or error): "
               f"{headline['unended']}. Levels off the curve: {headline['curve']}. "
               f"Set checks missed: {len(set_problems)}.")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    return headline


def write_csv(path, levels, skills, table):
    lines = ["level,skill,runs,win_rate,stars0,stars1,stars2,stars3,mean_shots_left,min_win_score,"
             "median_win_score,below_star1,unended"]
    for level in levels:
        for skill in skills:
            s = table[level][1][skill]
            scores = s["win_scores"]
            lines.append(",".join(str(v) for v in [
                level, skill, s["runs"], f"{s['win_rate']:.1f}", *(s["stars"].get(k, 0) for k in range(4)),
                f"{s['shots_left']:.2f}" if s["shots_left"] is not None else "",
                scores[0] if scores else "", int(statistics.median(scores)) if scores else "",
                s["below_star1"], s["unended"] + s["errors"]]))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seeds", type=int, default=FULL_SEEDS)
    parser.add_argument("--skills", default=FULL_SKILLS,
                        help="comma-separated; the curve is measured with average and strong")
    parser.add_argument("--levels", help="e.g. 1-12,15 (default: every shipped level)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "app", "desktop", "bubble"))
    parser.add_argument("--report", default=None,
                        help=f"default: {os.path.relpath(COMMITTED_REPORT, ROOT)} for a full run (every level, "
                             f"{FULL_SEEDS} seeds, every skill), {os.path.relpath(PARTIAL_REPORT, ROOT)} otherwise")
    parser.add_argument("--csv", default=None, help="also write the per level and skill figures as CSV")
    parser.add_argument("--runs", default=None, help="also keep every result line (JSON lines)")
    parser.add_argument("--reuse", default=None,
                        help="a --runs file of an earlier run: its lines for unchanged level files and "
                             "the same program are taken instead of played again")
    args = parser.parse_args()
    if not os.access(args.program, os.X_OK):
        print(f"validate-levels.py: no program at {args.program} (build it first: make build)", file=sys.stderr)
        return 2
    skills = args.skills.split(",")
    levels = parse_levels(args.levels) if args.levels else shipped_numbers()
    if args.report is None:
        full = levels == shipped_numbers() and args.seeds == FULL_SEEDS and args.skills == FULL_SKILLS
        args.report = COMMITTED_REPORT if full else PARTIAL_REPORT
        os.makedirs(os.path.dirname(args.report), exist_ok=True)
    jobs = [(level, skill, seed) for level in levels for skill in skills for seed in range(1, args.seeds + 1)]
    program_digest = digest(args.program)
    level_digests = {level: play_digest(os.path.join(LEVELS, f"Level_{level}.json")) for level in levels}
    reused = reusable_runs(args.reuse, program_digest, level_digests)
    thresholds = {level: level_facts(level)["stars"] for level in levels}

    def run(job):
        if job in reused:
            return rescored(reused[job], thresholds[job[0]])
        result = play(args.program, *job)
        result.update(program_digest=program_digest, level_digest=level_digests[job[0]])
        return result
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(run, jobs))
    wall = time.monotonic() - started
    played = sum(1 for job in jobs if job not in reused)
    if args.runs:
        with open(args.runs, "w", encoding="utf-8") as f:
            for r in results:
                f.write(json.dumps(r) + "\n")
    grouped = collections.defaultdict(list)
    for r in results:
        grouped[(r["level"], r["skill"])].append(r)
        if "error" in r:
            print(f"level {r['level']} {r['skill']} seed {r['seed']}: {r['error']}\n{r['stderr']}", file=sys.stderr)
    table = {}
    for level in levels:
        by_skill = {skill: summarise(grouped[(level, skill)]) for skill in skills}
        table[level] = (level_facts(level), by_skill, curve_verdict(level, by_skill, skills),
                        suggest_stars(by_skill, skills))
    set_problems = set_verdict(levels, skills, table)
    headline = write_report(args.report, levels, skills, args.seeds, table, set_problems)
    if args.csv:
        write_csv(args.csv, levels, skills, table)
    frames = sum(r.get("frames", 0) for job, r in zip(jobs, results) if job not in reused)
    print(f"{len(results)} runs ({played} played, {len(results) - played} reused), {frames} frames in "
          f"{wall:.1f} s wall on {args.jobs} jobs "
          f"({frames / max(wall, 1e-9) / args.jobs:.0f} frames/s per job, {frames / max(wall, 1e-9) / args.jobs / 60:.1f}x real time); "
          f"report: {os.path.relpath(args.report, os.getcwd())}")
    for level in levels:
        for problem in table[level][2]:
            print(f"level {level}: {problem}")
    for problem in set_problems:
        print(f"set: {problem}")
    missed = headline["below"] or headline["met_but_lost"] or headline["unended"] or headline["curve"]
    return 1 if missed or set_problems else 0


if __name__ == "__main__":
    sys.exit(main())
