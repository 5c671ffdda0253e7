// What the process's standard output is.
#include <unistd.h>

#include "platform/dos.h"

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
