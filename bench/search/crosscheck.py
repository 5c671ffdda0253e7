#!/usr/bin/env python3
"""Cross-checks a report run of mrv against GNU find on a real tree.

usage: crosscheck.py MRV ROOT [PATTERN]
       crosscheck.py --same MRV-A MRV-B ROOT PATTERN

Runs `mrv PATTERN /D /D` with ROOT as drive D (the report lands in a
temporary directory on drive C) and lists, with find, the files the same
rules give: directories whose name begins with "." pruned, files down to the
twelfth level of directories below ROOT, non-empty regular files (and links
to them).  PATTERN is '*.*' (every 8.3 name matches it) or '*.EXT' for an
extension of letters and digits, which find matches as -iname '*.ext'
(the short name's extension is the text after the last dot).

Names differ (the report shows 8.3 short names), so the two sides are
compared as multisets of (depth of the directory, size of the file).  find
walks the tree before and after mrv: every file both walks list must be in
the report, and no file neither lists; a file that appeared or vanished
between them (packages being installed) may be in the report or not.
Prints the counts and exits 0 when they agree, 1 with the first differences
when they do not.

With --same, runs two builds of mrv (say the one before a change and the
one after) with the same PATTERN on ROOT and compares their MORVAL.OUT byte
for byte: exits 0 when they are identical, 1 with the first differing line
when not.
"""
import collections
import os
import re
import subprocess
import sys
import tempfile


def report_bytes(mrv, root, pattern):
    """The MORVAL.OUT of `mrv PATTERN /D /D` with ROOT as drive D."""
    with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR", "/tmp")) as work:
        env = dict(os.environ, MRV_DRIVES="C=/;D=" + root)
        run = subprocess.run([mrv, pattern, "/D", "/D"], cwd=work, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        if run.returncode != 0:
            sys.exit("mrv ended with %d" % run.returncode)
        return open(os.path.join(work, "MORVAL.OUT"), "rb").read()


def same_report(first, second, root, pattern):
    a, b = report_bytes(first, root, pattern), report_bytes(second, root, pattern)
    lines = a.count(b"\r\n")
    if a == b:
        print("%s under %s: %d report lines, byte-identical" % (pattern, root, lines))
        return 0
    one, two = a.split(b"\r\n"), b.split(b"\r\n")
    at = next((i for i, (x, y) in enumerate(zip(one, two)) if x != y), min(len(one), len(two)))
    print("%s under %s: the reports differ (%d and %d lines), first at line %d:" %
          (pattern, root, len(one) - 1, len(two) - 1, at + 1))
    print("  ", one[at] if at < len(one) else b"(end)")
    print("  ", two[at] if at < len(two) else b"(end)")
    return 1


def report_side(mrv, root, pattern):
    data = report_bytes(mrv, root, pattern)
    found = collections.Counter()
    for line in data.split(b"\r\n"):
        if not line:
            continue
        # Dir is right-justified in 26 columns; a longer one shifts the line.
        shift = max(0, len(line) - 74)
        directory = line[: 26 + shift].strip()
        size = line[44 + shift: 56 + shift].strip().replace(b",", b"")
        depth = 0 if directory.endswith(b":\\") else directory.count(b"\\")
        found[(depth, int(size))] += 1
    return found


def find_side(root, pattern):
    """The (depth, size) of every file find lists, its size taken as it lists
    it: a file gone a moment later is counted as it was, not lost."""
    command = ["find", root, "-maxdepth", "13", "(", "-name", ".*", "-type", "d", "-prune", ")", "-o"]
    name = [] if pattern == "*.*" else ["-iname", pattern.lower()]
    # Regular files with their size; links to regular files by path, the
    # size read through the link here.
    command += ["(", "-type", "f"] + name + ["-printf", "f %d %s\\0", ")", "-o",
                "(", "-type", "l", "-xtype", "f"] + name + ["-printf", "l %d %p\\0", ")"]
    listed = subprocess.run(command, stdout=subprocess.PIPE, check=True).stdout
    found = collections.Counter()
    for entry in listed.split(b"\0"):
        if not entry:
            continue
        kind, depth, rest = entry.split(b" ", 2)
        if kind == b"f":
            size = int(rest)
        else:
            try:
                size = os.stat(rest).st_size
            except OSError:
                continue  # the link or its file went away since find saw it
        if size > 0:
            found[(int(depth) - 1, size)] += 1
    return found


def crosscheck(mrv, root, pattern):
    # find walks the tree before and after mrv does.  A file that is there
    # for both walks must be in the report; the report may hold no file that
    # neither walk saw.  What came or went between the two (a package being
    # installed into /usr) may be in the report or not.
    before = find_side(root, pattern)
    mine = report_side(mrv, root, pattern)
    after = find_side(root, pattern)
    kept, seen = before & after, before | after
    print("%s under %s: mrv %d matches, find %d before and %d after" %
          (pattern, root, sum(mine.values()), sum(before.values()), sum(after.values())))
    missing, extra = kept - mine, mine - seen
    if not missing and not extra:
        changed = sum((seen - kept).values())
        print("same multiset of (depth, size)" + (" (%d changed between the walks)" % changed if changed else ""))
        return 0
    print("only in the report:", list(extra.items())[:10])
    print("only in find:", list(missing.items())[:10])
    return 1


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--same":
        first, second = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
        return same_report(first, second, os.path.abspath(sys.argv[4]), sys.argv[5])
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    mrv, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    pattern = sys.argv[3] if len(sys.argv) == 4 else "*.*"
    if pattern != "*.*" and not re.fullmatch(r"\*\.[A-Za-z0-9]{1,3}", pattern):
        sys.exit("pattern must be *.* or *.EXT")
    # A file that came and went within mrv's walk alone is seen by neither
    # find: a difference counts only when three tries in a row show one.
    for _ in range(3):
        if crosscheck(mrv, root, pattern) == 0:
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
