// Cursor shapes through the shared register set, the tone sweeps and the
// key event.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/toolkit_fixture.h"
#include "toolkit/screen.h"

namespace {

using CursorTonesKeys = ToolkitTest;

// The three cursor calls as a value, so a table row can name the one it wants and SetShape can
// dispatch it.
enum class Shape { Off, On, Block };

void SetShape(Shape shape) {
  switch (shape) {
    case Shape::Off:
      CursorOff();
      break;
    case Shape::On:
      CursorOn();
      break;
    case Shape::Block:
      CursorBlock();
      break;
  }
}

struct CursorCase {
  const char* name;
  uint16_t axBefore;  // what an earlier call left in AX
  Shape call;
  uint16_t wantCx;
  CursorShape wantShape;
};

TEST_F(CursorTonesKeys, CursorRoutinesLoadTheirRegistersAndKeepTheRest) {
  // The routine reads AL as an earlier call left it: 0x0103 and 0x0000 both give CX 0x0607, while
  // 0x0107, whose low byte is 7, gives 0x0C0D.
  const CursorCase cases[] = {
      {"off", 0x0000, Shape::Off, 0x2000, CursorShape::Hidden},
      {"on, first call", 0x0000, Shape::On, 0x0607, CursorShape::Underline},
      {"on after a colour-mode call", 0x0103, Shape::On, 0x0607, CursorShape::Underline},
      {"on with AL 7: monochrome", 0x0107, Shape::On, 0x0C0D, CursorShape::Underline},
      {"block", 0x0003, Shape::Block, 0x000D, CursorShape::Block},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from cleared registers, so the CX checked below comes from this call and not
    // from the row before.
    Toolkit.CursorRegs = Registers{};
    Toolkit.CursorRegs.ax = c.axBefore;
    Toolkit.CursorRegs.bx = 0x1234;  // loaded by none of them
    Toolkit.CursorRegs.dx = 0x5678;
    SetShape(c.call);
    EXPECT_EQ(Toolkit.CursorRegs.cx, c.wantCx);
    EXPECT_EQ(Toolkit.CursorRegs.ax >> 8, 0x01);  // the set-shape service
    EXPECT_EQ(Toolkit.CursorRegs.bx, 0x1234);
    EXPECT_EQ(Toolkit.CursorRegs.dx, 0x5678);
    EXPECT_EQ(CursorShapeNow(), c.wantShape);
  }
}

TEST_F(CursorTonesKeys, TheFieldCursorSequenceEndsAsABlock) {
  // As the editor shows it: underline first, then the block over it.
  CursorOff();
  // CursorOn runs before CursorBlock because the last shape set wins; swapped, the sequence would
  // end as an underline.
  CursorOn();
  CursorBlock();
  EXPECT_EQ(CursorShapeNow(), CursorShape::Block);
  CursorOff();
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
}

TEST_F(CursorTonesKeys, ToneSweepsStepBy90HzAndStopBelowTheLimit) {
  struct Sweep {
    const char* name;
    void (*beep)();
    int tones, lastTone, ms;
  };
  // With steps of 90 Hz, six tones ending at 1450 start at 1000, and five ending at 860 start at
  // 500. The pauses come to 10 ms a tone in both sweeps.
  const Sweep sweeps[] = {{"ErrorBeep", ErrorBeep, 6, 1450, 60}, {"EdgeBeep", EdgeBeep, 5, 860, 50}};
  for (const Sweep& s : sweeps) {
    SCOPED_TRACE(s.name);
    // Reopening the console brings the tone and pause counts back to zero, which the exact totals
    // below rely on.
    OpenToolkitConsole();
    s.beep();
    EXPECT_EQ(ConsoleToneCount(), s.tones);
    EXPECT_EQ(ConsoleLastTone(), s.lastTone);
    EXPECT_EQ(ConsolePausedMs(), s.ms);
    s.beep();  // the speaker was stopped: the second sweep starts after a silence
    EXPECT_EQ(ConsoleBellCount(), 2);
  }
}

struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<int, int>> events;  // (KeyChar, KeyScan)
};

TEST_F(CursorTonesKeys, ReadKeyPairGivesOneEventPerKey) {
  const KeyCase cases[] = {
      {"typed ahead", "ab", {{'a', 0}, {'b', 0}}},
      {"arrows", key::Left + key::Right + key::Up + key::Down, {{0, 75}, {0, 77}, {0, 72}, {0, 80}}},
      {"shift-tab then a key", key::ShiftTab + "x", {{0, 15}, {'x', 0}}},
      {"a key then an extended key", "P" + key::Home, {{'P', 0}, {0, 71}}},
      {"enter, esc", "\r\x1b", {{13, 0}, {27, 0}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConsolePushKeys(c.bytes);
    for (const auto& [wantChar, wantScan] : c.events) {
      // 0xEE is not an expected value in the table, so a byte that ReadKeyPair failed to set would
      // show up as a mismatch.
      uint8_t keyChar = 0xEE, keyScan = 0xEE;
      ReadKeyPair(keyChar, keyScan);
      EXPECT_EQ(keyChar, wantChar);
      EXPECT_EQ(keyScan, wantScan);
    }
    // An empty queue shows that an extended key used up both its bytes: the four arrows push eight
    // bytes and give four events.
    EXPECT_FALSE(KeyWaiting());
  }
}

}  // namespace
