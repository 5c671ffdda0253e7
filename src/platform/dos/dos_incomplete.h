// The mark of an incomplete result, as the end of the program reads it.
// Nothing outside src/platform/dos includes this.
#pragma once

// The exit code the program ends with for `code`: 99 in place of 0 once
// MarkResultIncomplete was called, else `code`.
int ExitCodeOfResult(int code);

// Forgets the mark (a new run's start).
void ForgetResultIncomplete();
