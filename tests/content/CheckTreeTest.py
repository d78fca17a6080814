#!/usr/bin/env python3
"""The checkout checks of the content gate (tools/contentcheck/check_tree.py) on small git
repositories made for each case: a clean one passes; case-only duplicate paths, a tracked
product of the content build and a stage declared done that went back each fail, named."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "contentcheck", "check_tree.py")


class CheckTreeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.dir.name, "repo")
        self.game = os.path.join(self.dir.name, "game")
        os.makedirs(os.path.join(self.root, "content"))
        os.makedirs(os.path.join(self.game, "Bundles"))
        open(os.path.join(self.game, "Bundles", "GameBundle.bdl"), "wb").write(b"MOIK\0")
        open(os.path.join(self.game, "Bundles", "bundles.stamp"), "w").write("")
        self.git("init", "-q")
        self.write("content/stage.txt", "c2 done\nc3 open\n")
        self.commit("stages")

    def tearDown(self):
        self.dir.cleanup()

    def git(self, *args):
        subprocess.run(["git", "-C", self.root, "-c", "user.name=t", "-c", "user.email=t@t", *args], check=True,
                       capture_output=True)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        open(full, "w").write(text)
        self.git("add", path)

    def commit(self, message):
        self.git("commit", "-q", "-m", message)

    def run_check(self):
        r = subprocess.run([sys.executable, SCRIPT, self.root, self.game], capture_output=True, text=True)
        return r.returncode, r.stdout

    def test_a_clean_checkout_passes(self):
        self.write("content/Notes.txt", "stamps and texts are no products\n")
        self.write("bundles.stamp", "")
        self.assertEqual(self.run_check(), (0, ""))

    def test_paths_differing_only_in_case_fail(self):
        self.write("tools/SfxGen.cpp", "")
        self.write("tools/sfxgen.cpp", "")
        self.assertEqual(self.run_check(), (1, "check_tree: tools/SfxGen.cpp and tools/sfxgen.cpp differ only in case\n"))

    def test_a_tracked_product_fails(self):
        self.write("tests/goldens/GameBundle.bdl", "")
        self.assertEqual(self.run_check(),
                         (1, "check_tree: tests/goldens/GameBundle.bdl is tracked, but the content build makes a file "
                             "of that name\n"))

    def test_a_stage_once_done_cannot_go_back(self):
        self.write("content/stage.txt", "c2 done\nc3 done\n")
        self.commit("c3 done")
        self.write("content/stage.txt", "c2 done\nc3 open\n")
        self.commit("c3 back")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertRegex(out, r"^check_tree: content/stage\.txt: stage c3 was declared done in [0-9a-f]{10} and is not done now\n$")
        # Nor in the working tree alone.
        self.write("content/stage.txt", "c3 open\n")
        code, out = self.run_check()
        self.assertIn("stage c2 was declared done", out)

    def test_outside_a_checkout_the_check_is_skipped(self):
        r = subprocess.run([sys.executable, SCRIPT, self.game, self.game], capture_output=True, text=True)
        self.assertEqual(r.returncode, 77)


if __name__ == "__main__":
    unittest.main()
