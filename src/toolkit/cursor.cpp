// Cursor shapes through the video BIOS's set-shape service (AH 01h), with one
// register set shared by the three routines: what a routine does not load
// keeps what the previous call left there.
#include "platform/console.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"

namespace {

constexpr uint16_t kSetShape = 0x0100;  // AH 01h

void CallVideo() { VideoBios(0x10, Toolkit.CursorRegs); }

}  // namespace

void CursorOff() {
  Toolkit.CursorRegs.ax = kSetShape;
  Toolkit.CursorRegs.cx = 0x2000;  // CH bit 20h: cursor off
  CallVideo();
}

void CursorOn() {
  Registers& regs = Toolkit.CursorRegs;
  // AL still holds what the previous call returned: the video mode.  Mode 7
  // (monochrome) has a 14-line cell, so its underline is lines 12-13.
  const bool monochrome = (regs.ax & 0xFF) == 7;
  regs.cx = monochrome ? 0x0C0D : 0x0607;
  regs.ax = kSetShape;
  CallVideo();
}

void CursorBlock() {
  Registers& regs = Toolkit.CursorRegs;
  regs.ax = static_cast<uint16_t>(kSetShape | (regs.ax & 0x00FF));  // only AH is loaded
  regs.cx = 0x000D;                                                // lines 0 to 13
  CallVideo();
}
