#!/usr/bin/env python3
"""Records the bot's result line of every shipped level (seed 1, average skill) for the suite.

    tools/bot-results.py [--program build/app/desktop/bubble] [--jobs N] [--out FILE]

Each line of the output is `<level> <sha256 of its level file> <result line>`; the suite's
`bot.level_<n>` tests (tests/bot/CheckBotResult.cmake) hold every level whose file is unchanged
to its line, result and hash alike. Run it after a change that is meant to change how levels
play (the rules, a level file, the bot) and commit the file with that change; a level added
later has no line until this is run again.
"""
import argparse
import concurrent.futures
import hashlib
import os
import subprocess
import sys

from levels import LEVELS, shipped_numbers

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = ("# The bot's result line of every shipped level, seed 1, average skill: level, sha256 of its\n"
          "# level file, the line. Written by tools/bot-results.py; do not edit by hand.\n")


def result_line(program, level):
    command = [program, "--headless", "--level", str(level), "--seed", "1", "--bot", "average"]
    done = subprocess.run(command, capture_output=True, text=True,
                          env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    lines = [line for line in done.stdout.splitlines() if line.startswith("{")]
    if done.returncode != 0 or not lines:
        raise RuntimeError(f"level {level}: exit {done.returncode}\n{done.stderr[-2000:]}")
    return lines[-1]


def level_sha(level):
    with open(os.path.join(LEVELS, f"Level_{level}.json"), "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "app", "desktop", "bubble"))
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 4))
    parser.add_argument("--out", default=os.path.join(ROOT, "tests", "bot", "shipped-results.txt"))
    args = parser.parse_args()
    if not os.access(args.program, os.X_OK):
        print(f"bot-results.py: no program at {args.program} (build it first: make build)", file=sys.stderr)
        return 2
    levels = shipped_numbers()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        lines = list(pool.map(lambda level: result_line(args.program, level), levels))
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(HEADER)
        for level, line in zip(levels, lines):
            f.write(f"{level} {level_sha(level)} {line}\n")
    print(f"{len(levels)} levels recorded in {os.path.relpath(args.out, os.getcwd())}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
