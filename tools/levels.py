#!/usr/bin/env python3
"""Level sources <-> the level files the game reads.

A level is written as a small text file, assets-src/levels/Level_<n>.txt, with its board drawn
cell by cell, and turned into Resources/EmigratedLeve/Level_<n>.json by this tool:

    tools/levels.py build [N ...]     write the level files of the given (default: all) sources,
                                      and the map's tables (FolderCSV/Point.csv, "levelCount")
    tools/levels.py check             exit 1 if a level file or a map table differs from what
                                      the sources make
    tools/levels.py import N [N ...]  write a source from an existing level file
    tools/levels.py preview N [N ...] a PNG of each level's whole board as the game draws it,
                                      in build/previews/Level_<n>.png
    tools/levels.py sheet [FILE]      previews of every shipped level in one picture
                                      (default build/previews/levels.png)

preview and sheet use the build's program and tools (BUBBLE_BUILD, default build/).

Source format (assets-src/levels/README.md has an example):
    # comment                            anywhere; also after a line's content
    shots 30                             the shot budget ("BallNumber")
    goal pop red 12                      goal: pop 12 red (type 1); also
    goal pieces star 5                   uncover 5 star pieces (type 0), and
    goal gems gemgoal 2                  break 2 gems (type 2)
    stars 9100 15200 20300               score thresholds of one, two and three stars
    chance red 33 yellow 33 blue 33      the kinds ready bubbles are drawn from, with weights
    board                                then one line per row from row 0, a token per column

Board tokens: "." empty; colours r y g b p o k c (red yellow green blue purple orange pink
cyan); A air, L lightning, S stone, H black hole, T trapped cat; G<n> a gem centre of colour n
(1-8), gp a gem part (it takes the colour of the gem centre next to it). A token may end in "~"
(the bubble wears a cloud) and then "*" (a star piece lies under the cell; ".*" is a piece on an
empty cell). Odd rows hold 10 cells and are usually drawn indented by half a cell; leading
spaces do not matter.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

# LEVELS_ROOT lets the tool's own test work on a copy of the tree.
ROOT = os.environ.get("LEVELS_ROOT") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = os.path.join(ROOT, "assets-src", "levels")
LEVELS = os.path.join(ROOT, "Resources", "EmigratedLeve")
MAP_TABLE = os.path.join(ROOT, "Resources", "FolderCSV", "Point.csv")
UI_CONFIG = os.path.join(ROOT, "Resources", "UI", "ui_cfg.json")
# A map page holds eight level buttons, zig-zagging up the page (x, y from the page's top).
MAP_PAGE_SPOTS = [(180, 1150), (540, 1020), (360, 890), (180, 760), (540, 630), (360, 500),
                  (180, 370), (540, 240)]
LEVEL_COUNT_LINE = re.compile(r'("levelCount":\s*)(-?\d+)')

COLOURS = {"r": "red", "y": "yellow", "g": "green", "b": "blue", "p": "purple", "o": "orange",
           "k": "pink", "c": "cyan"}
SPECIALS = {"A": "air", "L": "lightning", "S": "stone", "H": "hole", "T": "cat"}
COVER_SUFFIX = {"~": "cloud"}
PIECE_SUFFIX = {"*": "star"}
GOAL_TYPES = {"pieces": 0, "pop": 1, "gems": 2}


class SourceError(Exception):
    pass


def cols_in_row(row):
    return 11 if row % 2 == 0 else 10


def neighbour_offsets(row):
    """Cells around a gem centre in the order its parts are numbered 1..6: left, right, upper
    left, upper right, lower left, lower right."""
    diagonal = 1 if row % 2 == 1 else -1
    up = [(-1, min(0, diagonal)), (-1, max(0, diagonal))]
    down = [(1, min(0, diagonal)), (1, max(0, diagonal))]
    return [(0, -1), (0, 1)] + up + down


def parse_token(token, where):
    cover = piece = None
    body = token
    if body and body[-1] in PIECE_SUFFIX:
        piece = PIECE_SUFFIX[body[-1]]
        body = body[:-1]
    if body and body[-1] in COVER_SUFFIX:
        cover = COVER_SUFFIX[body[-1]]
        body = body[:-1]
    if body == ".":
        if cover:
            raise SourceError(f"{where}: a cover on an empty cell")
        return None, piece
    if body in COLOURS:
        cell = {"key": COLOURS[body]}
    elif body in SPECIALS:
        cell = {"key": SPECIALS[body]}
    elif body == "gp":
        cell = {"key": "gem", "part": True}
    elif len(body) == 2 and body[0] == "G" and body[1] in "12345678":
        cell = {"key": "gem", "colour": int(body[1])}
    else:
        raise SourceError(f"{where}: unknown cell token '{token}'")
    cell["cover"] = cover or "N"
    return cell, piece


def strip_comment(line):
    return line.split("#", 1)[0].rstrip()


def parse_source(text, name):
    level = {"chance": [], "cells": {}, "pieces": []}
    lines = text.splitlines()
    board_at = None
    for number, raw in enumerate(lines, 1):
        line = strip_comment(raw)
        if not line.strip():
            continue
        words = line.split()
        where = f"{name}:{number}"
        head = words[0]
        if head == "board":
            board_at = number
            break
        if head == "shots" and len(words) == 2:
            level["shots"] = int(words[1])
        elif head == "goal" and len(words) == 4 and words[1] in GOAL_TYPES:
            level["goal"] = (GOAL_TYPES[words[1]], int(words[3]), words[2])
        elif head == "stars" and len(words) == 4:
            level["stars"] = [int(w) for w in words[1:]]
        elif head == "chance" and len(words) >= 3 and len(words) % 2 == 1:
            level["chance"] = [(words[i], int(words[i + 1])) for i in range(1, len(words), 2)]
        else:
            raise SourceError(f"{where}: cannot read '{line.strip()}'")
    for key in ("shots", "goal", "stars"):
        if key not in level:
            raise SourceError(f"{name}: no '{key}' line")
    if board_at is None:
        raise SourceError(f"{name}: no 'board' line")
    row = 0
    for number in range(board_at, len(lines)):
        line = strip_comment(lines[number])
        if not line.strip():
            continue
        tokens = line.split()
        where = f"{name}:{number + 1}"
        if len(tokens) != cols_in_row(row):
            raise SourceError(f"{where}: row {row} needs {cols_in_row(row)} cells, has {len(tokens)}")
        for col, token in enumerate(tokens):
            cell, piece = parse_token(token, f"{where} (row {row}, column {col})")
            if cell:
                level["cells"][(row, col)] = cell
            if piece:
                level["pieces"].append((row, col, piece))
        row += 1
    number_gem_parts(level["cells"], name)
    return level


def number_gem_parts(cells, name):
    for (row, col), cell in sorted(cells.items()):
        if cell["key"] != "gem" or cell.get("part"):
            continue
        cell["I"], cell["C"] = 0, cell["colour"]
        for index, (dr, dc) in enumerate(neighbour_offsets(row), 1):
            part = cells.get((row + dr, col + dc))
            if part and part.get("part") and "I" not in part:
                part["I"], part["C"] = index, cell["colour"]
    for (row, col), cell in cells.items():
        if cell.get("part") and "I" not in cell:
            raise SourceError(f"{name}: gem part at row {row}, column {col} is next to no gem centre")


def to_level_file(level):
    bubbles = []
    for (row, col), cell in sorted(level["cells"].items()):
        bubbles.append({"key": cell["key"], "x": row, "y": col, "T": 0, "I": cell.get("I", 0),
                        "C": cell.get("C", 0), "F": cell["cover"]})
    goal_type, goal_number, goal_key = level["goal"]
    data = {
        "ObjChance": [{"Key": key, "P": weight} for key, weight in level["chance"]],
        "bubble": bubbles,
        "sub": [],
        "tile": [{"key": key, "x": row, "y": col, "T": 0} for row, col, key in sorted(level["pieces"])],
        "Star": dict(zip(("star1", "star2", "star3"), level["stars"])),
        "LevelType": {"Type": goal_type, "Number": goal_number, "Key": goal_key},
        "BallNumber": level["shots"],
    }
    return json.dumps(data, indent=1) + "\n"


def numbered_files(folder, suffix):
    """The level numbers of the "Level_<n><suffix>" files in folder, in order."""
    numbers = []
    for name in os.listdir(folder):
        if name.startswith("Level_") and name.endswith(suffix):
            numbers.append(int(name[len("Level_"):-len(suffix)]))
    return sorted(numbers)


def source_numbers():
    return numbered_files(SOURCES, ".txt")


def shipped_numbers():
    return numbered_files(LEVELS, ".json")


def source_path(number):
    return os.path.join(SOURCES, f"Level_{number}.txt")


def level_path(number):
    return os.path.join(LEVELS, f"Level_{number}.json")


def made_level_file(number):
    with open(source_path(number), encoding="utf-8") as f:
        return to_level_file(parse_source(f.read(), f"Level_{number}.txt"))


def level_count():
    """The number of levels the map shows: the sources, numbered 1..n without a gap."""
    sources = source_numbers()
    if sources != list(range(1, len(sources) + 1)):
        missing = sorted(set(range(1, max(sources, default=0) + 1)) - set(sources))
        raise SourceError(f"level sources are not numbered 1..n: Level_{missing[0]}.txt is missing")
    return len(sources)


def made_map_table(count):
    lines = ["level,x,y,unused,page"]
    for number in range(1, count + 1):
        x, y = MAP_PAGE_SPOTS[(number - 1) % len(MAP_PAGE_SPOTS)]
        lines.append(f"{number},{x},{y},0,{(number - 1) // len(MAP_PAGE_SPOTS) + 1}")
    return "\n".join(lines) + "\n"


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


def made_ui_config(count):
    """ui_cfg.json with "levelCount" set, the rest of the file as it stands."""
    text = read_text(UI_CONFIG)
    if text is None or not LEVEL_COUNT_LINE.search(text):
        raise SourceError(f"{os.path.relpath(UI_CONFIG, ROOT)} has no \"levelCount\" to set")
    return LEVEL_COUNT_LINE.sub(lambda m: f"{m.group(1)}{count}", text, count=1)


def write_text(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {os.path.relpath(path, ROOT)}")


def build_map_tables():
    count = level_count()
    for path, text in ((MAP_TABLE, made_map_table(count)), (UI_CONFIG, made_ui_config(count))):
        if read_text(path) != text:
            write_text(path, text)


def build(numbers):
    level_count()  # a gap in the numbering stops the build before anything is written
    for number in numbers or source_numbers():
        write_text(level_path(number), made_level_file(number))
    build_map_tables()


def check_map_tables():
    count = level_count()
    stale = [path for path, text in ((MAP_TABLE, made_map_table(count)), (UI_CONFIG, made_ui_config(count)))
             if read_text(path) != text]
    for path in stale:
        print(f"{os.path.relpath(path, ROOT)} does not list the {count} level sources: run tools/levels.py build")
    return stale


def check():
    stale = []
    sources = source_numbers()
    for number in sources:
        try:
            with open(level_path(number), encoding="utf-8") as f:
                shipped = f.read()
        except OSError:
            shipped = None
        if shipped != made_level_file(number):
            stale.append(number)
    orphans = [n for n in shipped_numbers() if n not in sources]
    for number in stale:
        print(f"Level_{number}.json differs from its source: run tools/levels.py build {number}")
    for number in orphans:
        print(f"Level_{number}.json has no source in assets-src/levels")
    stale_tables = check_map_tables()
    return 1 if stale or orphans or stale_tables else 0


KIND_TOKENS = {kind: token for token, kind in {**COLOURS, **SPECIALS}.items()}


def cell_token(bubble):
    key = bubble["key"]
    if key == "gem":
        token = f"G{bubble['C']}" if bubble["I"] == 0 else "gp"
    elif key in KIND_TOKENS:
        token = KIND_TOKENS[key]
    else:
        raise SourceError(f"no token for kind '{key}'")
    if bubble["F"] != "N":
        token += {v: k for k, v in COVER_SUFFIX.items()}[bubble["F"]]
    return token


def import_level(number):
    with open(level_path(number), encoding="utf-8") as f:
        data = json.load(f)
    cells = {(b["x"], b["y"]): b for b in data["bubble"]}
    pieces = {(t["x"], t["y"]): t["key"] for t in data["tile"]}
    last_row = max([r for r, _ in cells] + [r for r, _ in pieces] + [0])
    goal = data["LevelType"]
    goal_word = {v: k for k, v in GOAL_TYPES.items()}[goal["Type"]]
    star = data["Star"]
    lines = [f"shots {data['BallNumber']}", f"goal {goal_word} {goal['Key']} {goal['Number']}",
             f"stars {star['star1']} {star['star2']} {star['star3']}",
             "chance " + " ".join(f"{c['Key']} {c['P']}" for c in data["ObjChance"]), "board"]
    piece_suffix = {v: k for k, v in PIECE_SUFFIX.items()}
    for row in range(last_row + 1):
        tokens = []
        for col in range(cols_in_row(row)):
            token = cell_token(cells[(row, col)]) if (row, col) in cells else "."
            if (row, col) in pieces:
                token += piece_suffix[pieces[(row, col)]]
            tokens.append(token.ljust(3))
        lines.append((" " if row % 2 else "") + " ".join(tokens).rstrip())
    with open(source_path(number), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {os.path.relpath(source_path(number), ROOT)}")


def build_folder():
    return os.environ.get("BUBBLE_BUILD", os.path.join(ROOT, "build"))


def preview_path(number):
    return os.path.join(build_folder(), "previews", f"Level_{number}.png")


def preview(numbers):
    """Runs the game's own drawing of each level's whole board into a picture; a throwaway save."""
    program = os.path.join(build_folder(), "app", "desktop", "bubble")
    if not os.access(program, os.X_OK):
        raise SourceError(f"{program} is missing: build the program first (make build)")
    os.makedirs(os.path.dirname(preview_path(0)), exist_ok=True)
    env = dict(os.environ)
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env["SDL_VIDEODRIVER"] = "dummy"
    with tempfile.TemporaryDirectory(prefix="bubble-preview-") as save:
        for number in numbers:
            out = preview_path(number)
            run = subprocess.run([program, "--preview", str(number), "--screenshot", out, "--frames", "3",
                                  "--save-dir", save], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                raise SourceError(f"the preview of level {number} failed: {run.stderr.strip()}")
            print(f"wrote {os.path.relpath(out, ROOT)}")


def sheet(out):
    numbers = shipped_numbers()
    preview(numbers)
    tool = os.path.join(build_folder(), "tools", "level_sheet")
    if not os.access(tool, os.X_OK):
        raise SourceError(f"{tool} is missing: build the tools first (make build)")
    out = out or os.path.join(build_folder(), "previews", "levels.png")
    run = subprocess.run([tool, out, "10"] + [preview_path(n) for n in numbers])
    if run.returncode != 0:
        raise SourceError("the contact sheet cannot be made")


def main(argv):
    if len(argv) < 2 or argv[1] not in ("build", "check", "import", "preview", "sheet"):
        print(__doc__.strip())
        return 2
    try:
        if argv[1] == "sheet":
            sheet(argv[2] if len(argv) > 2 else None)
            return 0
        numbers = [int(n) for n in argv[2:]]
        if argv[1] == "preview":
            preview(numbers or shipped_numbers())
        elif argv[1] == "build":
            build(numbers)
        elif argv[1] == "check":
            return check()
        else:
            for number in numbers:
                import_level(number)
    except (SourceError, ValueError, OSError) as error:
        print(f"levels.py: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
