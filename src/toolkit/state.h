// The toolkit's shared state: everything its routines leave for their callers
// and keep between calls, in one place for the whole run.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/dos.h"

struct ToolkitState {
  // Console text output through which WriteAt and ShowErrorLine write.  Bound
  // to the console and opened by the run sequence at start-up.
  TextFile ConsoleOut;

  // Register set shared by CursorOff, CursorOn and CursorBlock.
  Registers CursorRegs;

  // Set by PadLeft and CenterText when they return their text unchanged.
  bool FitFailed = false;

  // Value of the last edited field (EditField, TrimTrailing).
  std::string FieldResult;

  // How the last EditField ended: exactly one of the first four is set.
  bool EnterExit = false;
  bool NextExit = false;   // Tab or Down
  bool BackExit = false;   // Shift-Tab or Up
  bool EscExit = false;
  bool EmptyResult = false;  // not required and ended empty

  // Refused-key check of the editor; off in this program.
  bool RefusalOn = false;
  std::string RefusedChars;
  std::string RefusedScans;
  bool KeyRefused = false;
};

extern ToolkitState Toolkit;
