#!/usr/bin/env python3
"""A pseudo-terminal for the end-to-end tests that keeps every byte a
program sends, and a small terminal that reads them back.

  pty_screen.py run OUT ERR-TO-PTY [--keys-after TEXT KEYS] -- PROG ARG...
      Runs PROG in an 80x25 pseudo-terminal (standard input and output on
      it; standard error too when ERR-TO-PTY is 1, else into OUT.err) and
      writes every byte it sent to OUT; its exit code and the milliseconds
      from the first "Building" (or count) byte to its end to OUT.meta.
      With --keys-after, KEYS is typed once TEXT has been sent.  Gives up
      after 60 s.
  pty_screen.py rows25 FILE
      Every state row 25 of the program's screen went through, one a line.
  pty_screen.py agree FILE
      Compares the screen the terminal shows when the program leaves its
      alternate screen with the text it writes back after that; prints
      the difference and exits 1 when they disagree: a byte that reached
      the terminal past the program's console stays on the screen, where
      the console does not know of it.
"""
import fcntl
import os
import pty
import re
import struct
import sys
import termios
import time

LEAVE = b"\x1b[?1049l"
TOKEN = re.compile(rb"\x1b\[(\d*);(\d*)H|\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>]|[\x00-\x1f]|[^\x00-\x1f\x1b]+")


def run(out, err_to_pty, keys_after, args):
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        if not err_to_pty:
            os.dup2(os.open(out + ".err", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
        os.execvp(args[0], args)
    data = b""
    started = None
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        if started is None and (b"Building" in data or b"directories found" in data):
            started = time.monotonic()
        if keys_after and keys_after[0].encode() in data:
            os.write(fd, keys_after[1].encode())
            keys_after = None
    ended = time.monotonic()
    _, status = os.waitpid(pid, 0)
    with open(out, "wb") as f:
        f.write(data)
    shown = int((ended - started) * 1000) if started else 0
    with open(out + ".meta", "w") as f:
        f.write(f"{os.waitstatus_to_exitcode(status)} {shown}\n")


def screens(data, on_row_change=None):
    """The 25 rows the terminal shows when the program leaves its screen."""
    rows = [[" "] * 80 for _ in range(25)]
    row = col = 0
    for m in TOKEN.finditer(data):
        t = m.group(0)
        if m.group(1) is not None:
            row, col = int(m.group(1) or 1) - 1, int(m.group(2) or 1) - 1
        elif t == LEAVE:
            break
        elif t == b"\r":
            col = 0
        elif t == b"\n":
            row = min(row + 1, 24)
        elif t[0] >= 0x20:
            for ch in t.decode("utf-8", "replace"):
                if 0 <= row < 25 and col < 80:
                    rows[row][col] = ch
                col += 1
            if on_row_change:
                on_row_change(row, rows)
    return ["".join(r) for r in rows]


def rows25(path):
    seen = []

    def note(row, rows):
        line = "".join(rows[24])
        if row == 24 and (not seen or seen[-1] != line):
            seen.append(line)

    with open(path, "rb") as f:
        screens(f.read(), note)
    print("\n".join(seen))


def agree(path):
    with open(path, "rb") as f:
        data = f.read()
    if LEAVE not in data:
        print("the program never left its alternate screen")
        return 1
    shown = [r.rstrip() for r in screens(data)]
    while shown and not shown[-1]:
        shown.pop()
    while shown and not shown[0]:
        shown.pop(0)
    back = data.split(LEAVE, 1)[1].decode("utf-8", "replace").replace("\r", "").split("\n")
    while back and not back[-1]:
        back.pop()
    if shown == back:
        return 0
    print("the terminal showed:")
    print("\n".join(shown))
    print("the program's own screen:")
    print("\n".join(back))
    return 1


def main():
    what = sys.argv[1]
    if what == "run":
        out, err_to_pty = sys.argv[2], sys.argv[3] == "1"
        rest = sys.argv[4:]
        keys_after = None
        if rest and rest[0] == "--keys-after":
            keys_after = (rest[1], rest[2])
            rest = rest[3:]
        if rest and rest[0] == "--":
            rest = rest[1:]
        run(out, err_to_pty, keys_after, rest)
        return 0
    if what == "rows25":
        rows25(sys.argv[2])
        return 0
    if what == "agree":
        return agree(sys.argv[2])
    return 2


if __name__ == "__main__":
    sys.exit(main())
