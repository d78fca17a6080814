#!/usr/bin/env python3
# The floor check on small trees of its own: what it refuses, and what it lets through.
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_floors.py")


def run(files):
    """The check's exit code and output over a tree of the given files (path: text)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout


# One header on each of the floors the cases reach.
BASE = {
    "src/core/object/QimObject.h": "#pragma once\n",
    "src/app/TaskKinds.h": '#pragma once\n#include "src/core/object/QimObject.h"\n',
    "game/framework/TaskMan.h": '#pragma once\n#include "src/app/TaskKinds.h"\n',
    "game/world/Camera.h": '#pragma once\n#include "game/framework/TaskMan.h"\n',
    "game/app/GameFlow.h": '#pragma once\n#include "game/world/Camera.h"\n',
    "net/NetworkMan.h": '#pragma once\n#include "game/framework/TaskMan.h"\n',
}


class FloorCheckTest(unittest.TestCase):
    def test_a_tree_whose_includes_run_down_passes(self):
        code, out = run(dict(BASE, **{"tests/game/CameraTest.cpp": '#include "game/app/GameFlow.h"\n#include <vector>\n'}))
        self.assertEqual(code, 0, out)
        self.assertIn("6 project includes keep their floors", out)

    def test_upward_and_sideways_includes_are_refused_by_file_line_and_include(self):
        cases = [
            ("src/core/object/QimPtr.h", '#pragma once\n\n#include "game/world/Camera.h"\n',
             'src/core/object/QimPtr.h:3: #include "game/world/Camera.h": qim_core may not include qim_game_systems'),
            ("game/framework/ActivityMan.cpp", '#include "game/world/Camera.h"\n',
             'game/framework/ActivityMan.cpp:1: #include "game/world/Camera.h": qim_game_framework may not include qim_game_systems'),
            ("game/framework/TaskMan.cpp", '#include "net/NetworkMan.h"\n',
             'game/framework/TaskMan.cpp:1: #include "net/NetworkMan.h": qim_game_framework may not include qim_net'),
            ("game/world/Water.cpp", '#include "game/app/GameFlow.h"\n',
             'game/world/Water.cpp:1: #include "game/app/GameFlow.h": qim_game_systems may not include qim_game_top'),
            ("frontend/framework/FrontendMan.cpp", '#include "net/NetworkMan.h"\n',
             'frontend/framework/FrontendMan.cpp:1: #include "net/NetworkMan.h": qim_frontend may not include qim_net'),
            ("game/world/Sky.cpp", '#  include <game/app/GameFlow.h>\n',
             'game/world/Sky.cpp:1: #include <game/app/GameFlow.h>: qim_game_systems may not include qim_game_top'),
            ("src/app/Audio.cpp", '#include "tests/support/TestEngine.h"\n',
             'src/app/Audio.cpp:1: #include "tests/support/TestEngine.h": qim_app may not include programs'),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                files = dict(BASE, **{path: text})
                files["tests/support/TestEngine.h"] = "#pragma once\n"
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)
                self.assertIn("1 of ", out)

    def test_an_include_by_bare_name_or_relative_path_is_refused(self):
        for text in ('#include "TaskMan.h"\n', '#include "../framework/TaskMan.h"\n', '#include "game/world/Nowhere.h"\n'):
            with self.subTest(text=text):
                code, out = run(dict(BASE, **{"game/world/Water.cpp": text}))
                self.assertEqual(code, 1, out)
                self.assertIn("game/world/Water.cpp:1:", out)
                self.assertIn("names no file by its path from the top of the checkout", out)

    def test_two_headers_of_one_name_are_each_included_by_their_path(self):
        files = dict(BASE, **{
            "game/world/State.h": "#pragma once\n",
            "game/framework/State.h": "#pragma once\n",
            "game/world/Water.cpp": '#include "game/framework/State.h"\n#include "game/world/State.h"\n',
        })
        code, out = run(files)
        self.assertEqual(code, 0, out)

    def test_a_file_outside_every_floor_is_refused(self):
        code, out = run(dict(BASE, **{"content/Recipe.h": "#pragma once\n",
                                      "tools/Tool.cpp": '#include "content/Recipe.h"\n'}))
        self.assertEqual(code, 1, out)
        self.assertIn('tools/Tool.cpp:1: #include "content/Recipe.h": the file belongs to no floor', out)


if __name__ == "__main__":
    unittest.main()
