// What the presenter sends to the terminal, taken once from its terminfo
// description: the control strings, with every cursor position and every
// colour attribute worked out in advance, so that drawing (also from a
// signal handler) only copies bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console/term_keys.h"

struct TermCaps {
  std::string terminalName;
  std::vector<std::string> moveTo;      // cursor to (col, row): [(row-1)*80 + col-1]
  std::vector<std::string> attribute;   // the 256 DOS colour attributes, each from a reset
  std::string clearAll;                 // attributes reset, whole terminal cleared
  std::string cursorHidden, cursorUnderline, cursorBlock;
  std::string beep;
  std::string keypadOn;                 // keypad-transmit mode, so terminfo's key strings hold
  std::string restore;                  // attributes, cursor shape and visibility, keypad back
  int colors = 0;
  bool lastCellScrolls = false;  // writing the bottom-right cell scrolls (am without xenl)
  int describedCols = 0, describedRows = 0;  // the description's size, when it gives one
};

enum class TermLoad { Loaded, UnknownType, CannotMove };

// Reads the description of terminal type `name` (nullptr: $TERM) and fills
// `caps` and the decoder's key strings.  `fd` is the terminal's output (any
// descriptor for a description read in a test).  UnknownType when terminfo
// has no such type, CannotMove when the type cannot position its cursor
// (nothing is filled then).
TermLoad LoadTermCaps(const char* name, int fd, TermCaps& caps, KeyDecoder& keys);

// The terminal's size as it reports it, or the description's when it does
// not say; 0 when neither knows.
void TerminalSize(int fd, const TermCaps& caps, int& cols, int& rows);
