// Test support for code that draws with the toolkit: a headless console with
// the toolkit's state reset and its ConsoleOut open on the console, and
// small helpers to script keys and read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/dos.h"
#include "toolkit/state.h"

// Opens the headless test console and gives Toolkit its start values, with
// ConsoleOut bound to the console and open for writing.
inline void OpenToolkitConsole() {
  ConsoleOpenForTest();
  IoCode();
  Toolkit = ToolkitState{};
  BindConsole(Toolkit.ConsoleOut);
  TextCreate(Toolkit.ConsoleOut);
  ASSERT_EQ(IoCode(), 0) << "ConsoleOut did not open";
}

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenToolkitConsole(); }
};

// An extended key in ReadKeyChar form: 0, then the scan code.
inline std::string ExtKey(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

namespace key {
inline const std::string Up = ExtKey(72), Down = ExtKey(80), Left = ExtKey(75), Right = ExtKey(77);
inline const std::string ShiftTab = ExtKey(15), Home = ExtKey(71), F1 = ExtKey(59);
inline const std::string Enter = "\r", Esc = "\x1b", Tab = "\t", Backspace = "\b";
}  // namespace key

// `len` screen characters of `row` from `col`, as raw codes.
inline std::string ScreenText(int col, int row, int len) { return ScreenRowText(row).substr(col - 1, len); }

// The attribute byte of a foreground on a background.
inline uint8_t Attr(int fore, int back) { return static_cast<uint8_t>((back << 4) | fore); }

// Fills rows 1 to 24 with `ch` in light grey on black; row 25 stays as it is
// (filling its column 80 would scroll the screen).
inline void FillScreen(char ch) {
  SetForeColor(7);
  SetBackColor(0);
  for (int row = 1; row <= 24; ++row) {
    MoveCursor(1, row);
    ConWrite(std::string(80, ch));
  }
}

// Columns 1 to 79 of row 25 filled with `ch` in light grey on black.
inline void FillStatusRow(char ch) {
  SetForeColor(7);
  SetBackColor(0);
  MoveCursor(1, 25);
  ConWrite(std::string(79, ch));
}
