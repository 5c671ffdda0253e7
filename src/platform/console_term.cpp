// The terminal side of the console.  This first version is headless only: it
// keeps the virtual screen and shows nothing.  The presenter replaces it.
#include "platform/console_internal.h"

bool TermOpen(bool) { return false; }
bool TermActive() { return false; }
void TermPresent() {}
void TermTick() {}
void TermPollKeys(bool) { Con.inputEnded = true; }
void TermBell() {}
void TermRestore() {}
