#!/usr/bin/env python3
"""The level tools on a copy of the tree: a new level source alone reaches the map's tables."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, "tools", "levels.py")
COPIED = ["assets-src/levels", "Resources/EmigratedLeve", "Resources/FolderCSV", "Resources/UI/ui_cfg.json"]


def run(root, *args):
    env = dict(os.environ, LEVELS_ROOT=root)
    return subprocess.run([sys.executable, TOOL, *args], env=env, capture_output=True, text=True)


class NewLevelSourceTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        for part in COPIED:
            source, target = os.path.join(ROOT, part), os.path.join(self.root, part)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, target)
        sources = os.path.join(self.root, "assets-src", "levels")
        self.count = len([n for n in os.listdir(sources) if n.startswith("Level_") and n.endswith(".txt")])

    def read(self, part):
        with open(os.path.join(self.root, part), encoding="utf-8") as f:
            return f.read()

    def add_source(self, number):
        sources = os.path.join(self.root, "assets-src", "levels")
        shutil.copy(os.path.join(sources, "Level_1.txt"), os.path.join(sources, f"Level_{number}.txt"))

    def test_build_writes_the_level_file_the_map_row_and_the_level_count(self):
        new = self.count + 1
        self.add_source(new)
        self.assertEqual(run(self.root, "check").returncode, 1)
        self.assertEqual(run(self.root, "build", str(new)).returncode, 0)
        self.assertEqual(run(self.root, "check").returncode, 0)
        self.assertTrue(os.path.exists(os.path.join(self.root, "Resources", "EmigratedLeve", f"Level_{new}.json")))
        rows = self.read("Resources/FolderCSV/Point.csv").splitlines()
        self.assertEqual(len(rows), new + 1)  # the header and one row per level
        page = (new - 1) // 8 + 1
        self.assertTrue(rows[-1].startswith(f"{new},") and rows[-1].endswith(f",{page}"), rows[-1])
        self.assertIn(f'"levelCount": {new},', self.read("Resources/UI/ui_cfg.json"))

    def test_a_gap_in_the_numbering_is_refused(self):
        self.add_source(self.count + 2)
        done = run(self.root, "build")
        self.assertEqual(done.returncode, 2)
        self.assertIn(f"Level_{self.count + 1}.txt is missing", done.stderr)


if __name__ == "__main__":
    unittest.main()
