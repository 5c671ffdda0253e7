// What the presenter sends to the terminal, taken once from its terminfo
// description: the control strings, with every cursor position and every
// colour attribute worked out in advance, so that drawing (also from a
// signal handler) only copies bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console/term_choices.h"
#include "platform/console/term_keys.h"

// How one character code is sent where UTF-8 is not used: one byte, in the
// alternate character set when `acs`.
struct TermGlyph {
  char byte = ' ';
  bool acs = false;
};

struct TermCaps {
  std::string terminalName;
  std::vector<std::string> moveTo;      // cursor to (col, row): [(row-1)*80 + col-1]
  std::vector<std::string> attribute;   // the 256 DOS colour attributes, each from a reset
  std::string clearAll;                 // attributes reset, whole terminal cleared
  std::string cursorHidden, cursorUnderline, cursorBlock;
  std::string beep;
  std::string keypadOn;                 // keypad-transmit mode, so terminfo's key strings hold
  std::string restore;                  // attributes, cursor shape and visibility, keypad back
  // The alternate screen (smcup, rmcup): the program draws there and the
  // terminal shows its own screen again when it is left.  Both empty when
  // the terminal has none (vt100, linux).
  std::string enterScreen, leaveScreen;
  int colors = 0;
  // Fewer than 8 colours, or NO_COLOR: a cell whose background is not black
  // is drawn in reverse video, every other cell plain.
  bool monochrome = false;
  // Without UTF-8: the form of each code, and the strings that switch the
  // alternate character set on and off (enable: sent before every whole
  // frame).
  bool utf8 = true;
  TermGlyph glyphs[256];
  std::string acsOn, acsOff, acsEnable;
  bool resetEndsAcs = false;  // the attribute reset (sgr0) also switches the set off
  bool lastCellScrolls = false;  // writing the bottom-right cell scrolls (am without xenl)
  int describedCols = 0, describedRows = 0;  // the description's size, when it gives one
};

enum class TermLoad { Loaded, UnknownType, CannotMove };

// Reads the description of terminal type `name` (nullptr: $TERM) and fills
// `caps`, drawn as `choices` say, and the decoder's key strings.  `fd` is
// the terminal's output (any descriptor for a description read in a test).
// UnknownType when terminfo has no such type, CannotMove when the type
// cannot position its cursor (nothing is filled then).
TermLoad LoadTermCaps(const char* name, int fd, TermCaps& caps, KeyDecoder& keys, const TermChoices& choices = {});

// The terminal's size as it reports it, or the description's when it does
// not say; 0 when neither knows.
void TerminalSize(int fd, const TermCaps& caps, int& cols, int& rows);
