#!/usr/bin/env python3
"""The content gate's checks of the checkout itself, through git: no two tracked paths differ
only in case (a checkout on a file system that folds case would lose one); no built product is
tracked anywhere (a tracked file named like a binary file of the staged game folder: the game
loads only what the tools build); and no stage of content/stage.txt once declared "done" is
anything else now, in any commit of the file's history.

  check_tree.py CHECKOUT GAME-FOLDER

Each fault is printed as "check_tree: ..." and the check exits with 1; outside a git checkout
it says so and exits with 77 (the test is skipped).
"""
import os
import subprocess
import sys

# The binary products of the content build, by extension.
PRODUCTS = {".bdl", ".qim", ".lup", ".wav", ".caf", ".m4a", ".tga", ".png", ".bin"}


def git(root, *args):
    return subprocess.run(["git", "-C", root, *args], check=True, capture_output=True, text=True).stdout


def stages(text):
    done = set()
    for line in text.splitlines():
        words = line.split("#")[0].split()
        if len(words) == 2 and words[1] == "done":
            done.add(words[0])
    return done


def check(root, game_folder):
    faults = []
    tracked = [p for p in git(root, "ls-files", "-z").split("\0") if p]
    folded = {}
    for path in tracked:
        other = folded.setdefault(path.lower(), path)
        if other != path:
            faults.append(f"{other} and {path} differ only in case")
    staged = set()
    for folder, _, files in os.walk(game_folder):
        for name in files:
            if os.path.splitext(name)[1].lower() in PRODUCTS:
                staged.add(name)
    for path in tracked:
        if os.path.basename(path) in staged:
            faults.append(f"{path} is tracked, but the content build makes a file of that name")
    now = stages(open(os.path.join(root, "content", "stage.txt"), encoding="utf-8").read())
    for commit in git(root, "log", "--format=%H", "--", "content/stage.txt").split():
        try:
            then = stages(git(root, "show", f"{commit}:content/stage.txt"))
        except subprocess.CalledProcessError:
            continue  # the commit that removed the file
        for stage in sorted(then - now):
            faults.append(f"content/stage.txt: stage {stage} was declared done in {commit[:10]} and is not done now")
    return faults


def main():
    if len(sys.argv) != 3:
        print("usage: check_tree.py CHECKOUT GAME-FOLDER", file=sys.stderr)
        return 2
    root, game_folder = sys.argv[1], sys.argv[2]
    try:
        git(root, "rev-parse", "--git-dir")
    except (OSError, subprocess.CalledProcessError):
        print(f"check_tree: {root} is no git checkout; the checks of tracked files need one")
        return 77
    faults = check(root, game_folder)
    for f in faults:
        print("check_tree: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
