#!/usr/bin/env python3
"""Keeps the floors of the code: every project include names its path from the top of the
checkout, and a file includes only its own floor and the floors below it.

Each floor is one CMake module (a static library) or, last, the programs; a floor may include
what it names below and whatever those may include. A refused include is printed as
"FILE:LINE: #include PATH: why", and the check exits with 1.

  check_floors.py                  checks this checkout
  check_floors.py --root DIR       checks another tree laid out the same way
  check_floors.py --table          prints the table of floors as the README shows it
  check_floors.py --readme FILE    checks that FILE shows that table
"""
import argparse
import os
import re
import sys

# (floor, its folders, the floors it includes directly), from the ground up.
FLOORS = [
    ("qim_core", ["src/core"], []),
    ("qim_scene", ["src/scene"], ["qim_core"]),
    ("qim_app", ["src/app"], ["qim_scene"]),
    ("qim_ogl", ["src/XSOGLES"], ["qim_scene"]),
    ("qim_render", ["src/render"], ["qim_app", "qim_ogl"]),
    ("qim_xml", ["src/xml"], ["qim_core"]),
    ("qim_zip", ["src/zip"], ["qim_core"]),
    ("qim_help", ["src/qimhelp"], ["qim_render", "qim_zip"]),
    ("qim_game_framework", ["game/framework"], ["qim_app", "qim_xml"]),
    ("qim_net", ["net"], ["qim_game_framework"]),
    ("qim_frontend", ["frontend"], ["qim_game_framework", "qim_help"]),
    ("qim_game_systems",
     ["game/world", "game/data", "game/actors", "game/ai", "game/hud", "game/screens", "game/lobby", "game/match"],
     ["qim_net", "qim_frontend", "qim_help"]),
    ("qim_game_top", ["game/app"], ["qim_game_systems"]),
    ("programs", ["platform", "tools", "tests", "bench", "fuzz"], ["qim_game_top"]),
]

SOURCE_ENDINGS = (".h", ".cpp", ".inc", ".mm")
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')


def reachable():
    """Each floor with every floor it may include: itself and the floors below it."""
    direct = {name: below for name, _, below in FLOORS}
    result = {}
    for name, _, _ in FLOORS:
        seen, todo = {name}, list(direct[name])
        while todo:
            floor = todo.pop()
            if floor not in seen:
                seen.add(floor)
                todo.extend(direct[floor])
        result[name] = seen
    return result


def floor_of(path):
    for name, folders, _ in FLOORS:
        if any(path == f or path.startswith(f + "/") for f in folders):
            return name
    return None


def source_files(root):
    for _, folders, _ in FLOORS:
        for folder in folders:
            for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
                dirnames.sort()
                for f in sorted(filenames):
                    if f.endswith(SOURCE_ENDINGS):
                        yield os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")


def check(root):
    """The refusals, as lines, and the number of project includes read."""
    allowed = reachable()
    refusals, count = [], 0
    for path in source_files(root):
        floor = floor_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                exists = os.path.isfile(os.path.join(root, name))
                # System headers come in angle brackets; a project header in them is still checked.
                if kind == "<" and not exists:
                    continue
                count += 1
                where = "%s:%d: #include %s%s%s: " % (path, number, kind, name, '"' if kind == '"' else ">")
                if not exists:
                    refusals.append(where + "names no file by its path from the top of the checkout")
                    continue
                target = floor_of(name)
                if target is None:
                    refusals.append(where + "the file belongs to no floor")
                elif target not in allowed[floor]:
                    refusals.append(where + "%s may not include %s, a floor above it or beside it" % (floor, target))
    return refusals, count


def table():
    lines = ["| floor | folders | includes, with what they include |", "|---|---|---|"]
    for name, folders, below in FLOORS:
        lines.append("| `%s` | %s | %s |" % (name, ", ".join("`%s/`" % f for f in folders),
                                             ", ".join("`%s`" % b for b in below) or "nothing"))
    return "\n".join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that includes keep the floors of the code.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--table", action="store_true")
    parser.add_argument("--readme")
    args = parser.parse_args(argv)
    if args.table:
        print(table())
        return 0
    if args.readme:
        with open(args.readme, encoding="utf-8") as text:
            if table() not in text.read():
                print("%s: the table of floors differs from the check's (check_floors.py --table)" % args.readme)
                return 1
        print("%s shows the table of floors" % args.readme)
        return 0
    refusals, count = check(os.path.normpath(args.root))
    for line in refusals:
        print(line)
    if refusals:
        print("%d of %d project includes break the floors" % (len(refusals), count))
        return 1
    print("%d project includes keep their floors" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
