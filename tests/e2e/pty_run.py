# Runs argv[1:] with its standard input, output and error on a new pty,
# writes what the pty showed to standard output and exits with the run's
# exit code.
# usage: python3 pty_run.py PROGRAM ARGS...
import os
import pty
import sys

pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
shown = b""
while True:
    try:
        chunk = os.read(fd, 4096)
    except OSError:  # the run ended and the pty closed
        break
    if not chunk:
        break
    shown += chunk
_, status = os.waitpid(pid, 0)
sys.stdout.buffer.write(shown)
sys.exit(os.waitstatus_to_exitcode(status))
