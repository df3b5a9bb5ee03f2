#!/usr/bin/env python3
"""Puts slips into a copy of the tree one at a time and reports which no test caught.

A slip list is a text file with one slip a line, four fields split by tabs:

    file <TAB> test target <TAB> text before <TAB> text after

The text before must stand exactly once in the file. `\\t` and `\\n` in the texts stand for a tab
and a line end; lines starting with '#' are comments. For each slip the copy is changed, the
test target rebuilt and run through ctest, and the change undone. The checkout this runs from
is never written: the copy lives in its own folder (default: a new one under /tmp).

    tools/slips/try-slips.py slips.tsv [--copy DIR] [--jobs N] [--lines 3,8-12] [--tree CHECKOUT] [--sanitize]

`--tree` takes the copy from another checkout (say an older commit's worktree), to see which
slips its tests missed.
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def read_slips(path):
    slips = []
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 4:
                sys.exit(f"{path}:{number}: want four tab-separated fields, found {len(fields)}")
            file, target, before, after = (f.replace("\\t", "\t").replace("\\n", "\n") for f in fields)
            slips.append((number, file.strip(), target.strip(), before, after))
    return slips


def run(command, cwd, quiet=True):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None, text=True)


def make_copy(tree, copy):
    # The tree as it stands, uncommitted changes included, without build folders.
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=tree,
                           stdout=subprocess.PIPE, check=True).stdout.split(b"\0")
    for name in filter(None, files):
        source = os.path.join(tree, name.decode())
        target = os.path.join(copy, name.decode())
        if not os.path.isfile(source):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(source, "rb") as a, open(target, "wb") as b:
            b.write(a.read())
        os.chmod(target, os.stat(source).st_mode & 0o777)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("slips")
    parser.add_argument("--copy", help="folder for the copy (made, or reused when it holds one)")
    parser.add_argument("--jobs", default="4")
    parser.add_argument("--lines", help="only the slips on these lines of the list (as 3,8-12)")
    parser.add_argument("--tree", default=ROOT, help="the checkout to copy (default: this one)")
    parser.add_argument("--sanitize", action="store_true",
                        help="build as make check does, so reads past an end are caught too")
    args = parser.parse_args()
    slips = read_slips(args.slips)
    if args.lines:
        wanted = set()
        for part in args.lines.split(","):
            first, _, last = part.partition("-")
            wanted.update(range(int(first), int(last or first) + 1))
        slips = [slip for slip in slips if slip[0] in wanted]
    copy = os.path.abspath(args.copy) if args.copy else tempfile.mkdtemp(prefix="tarvik-slips-")
    tree = os.path.realpath(args.tree)
    for checkout in {tree, os.path.realpath(ROOT)}:
        if os.path.realpath(copy) == checkout or os.path.realpath(copy).startswith(checkout + os.sep):
            sys.exit("the copy must lie outside the checkout")
    os.makedirs(copy, exist_ok=True)
    make_copy(tree, copy)
    build = os.path.join(copy, "build-check" if args.sanitize else "build")
    configure = ["cmake", "-S", copy, "-B", build, "-G", "Ninja"]
    if args.sanitize:
        configure += ["-DCMAKE_BUILD_TYPE=Debug", "-DTARVIK_SANITIZE=ON", "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1",
                      "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1"]
    if run(configure, copy).returncode != 0:
        sys.exit("cmake failed in " + copy)
    missed = 0
    for number, file, target, before, after in slips:
        path = os.path.join(copy, file)
        if not os.path.isfile(path):
            print(f"line {number}: {file}: no such file; skipped")
            continue
        with open(path, encoding="utf-8") as f:
            original = f.read()
        if original.count(before) != 1:
            print(f"line {number}: {file}: the text before stands {original.count(before)} times; skipped")
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(original.replace(before, after))
        try:
            built = run(["cmake", "--build", build, "-j", args.jobs, "--target", target], copy)
            if built.returncode != 0:
                verdict = "does not build"
            else:
                tested = run(["ctest", "--test-dir", build, "-R", f"^{target}$", "--output-on-failure"], copy)
                verdict = "caught" if tested.returncode != 0 else "MISSED"
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        missed += verdict == "MISSED"
        print(f"line {number}: {verdict}: {file}: {before.strip()[:60]!r} -> {after.strip()[:60]!r}", flush=True)
    print(f"{missed} of {len(slips)} slips missed; the copy is in {copy}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
