// The toolkit's colour setters and its cursor move: each hands the console
// the low 8 bits of the 16-bit value it was given, as the byte-wide console
// calls of the original machine received them.
#include "platform/console.h"
#include "toolkit/screen.h"

void SetFore(uint16_t color) { SetForeColor(color & 0xFF); }

void SetBack(uint16_t color) { SetBackColor(color & 0xFF); }

void MoveTo(uint16_t col, uint16_t row) { MoveCursor(col & 0xFF, row & 0xFF); }
