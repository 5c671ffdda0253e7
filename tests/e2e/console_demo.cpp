// A small program on the console alone, for the console's end-to-end test.
//   console_demo screen    draws a known screen, waits for a key, ends with 0
//   console_demo keys      shows each key read as "K<n>: <bytes>" on row 3
//                          (headless: prints that line on standard output);
//                          Ctrl-C or the end of the input ends it with 255
//   console_demo progress  writes "Working 1", computes 300 ms, writes
//                          "Working 2" and at once "Working 3", computes 4 s
//                          without a console call, ends with 0
//   console_demo report    opens without needing the screen, writes a line,
//                          ends with 0
//   console_demo crash     draws "crashing", then aborts (SIGABRT)
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/dos.h"

namespace {

void At(int col, int row, int fore, int back, std::string_view text) {
  MoveCursor(col, row);
  SetForeColor(fore);
  SetBackColor(back);
  ConWrite(text);
}

void Code(int col, int row, int fore, int back, uint8_t ch) { At(col, row, fore, back, std::string(1, static_cast<char>(ch))); }

void DrawKnownScreen() {
  At(1, 1, 15, 1, "MORVAL console demo");
  At(80, 1, 4, 3, "Z");  // red on cyan in the last column
  // A double box, code 26, a CP437 letter, a smiley, Esc and code 0.
  Code(1, 3, 14, 0, 201);
  Code(2, 3, 14, 0, 205);
  Code(3, 3, 14, 0, 187);
  Code(1, 4, 14, 0, 186);
  Code(3, 4, 14, 0, 186);
  Code(1, 5, 14, 0, 200);
  Code(2, 5, 14, 0, 205);
  Code(3, 5, 14, 0, 188);
  Code(10, 3, 7, 0, 26);
  Code(12, 3, 7, 0, 130);
  Code(14, 3, 7, 0, 1);
  Code(16, 3, 7, 0, 27);
  Code(18, 3, 7, 0, 0);
  Code(20, 3, 7, 0, 219);
  At(1, 7, 143, 0, "BLINK");
  for (int c = 0; c < 16; ++c) Code(1 + c, 9, c, c == 0 ? 7 : 0, '#');
  for (int b = 0; b < 8; ++b) Code(1 + b, 10, b == 7 ? 0 : 15, b, ' ');
  At(1, 12, 7, 0, "ready");
}

void ShowKey(int count, std::string_view bytes) {
  std::string line = "K";
  line += std::to_string(count);
  line += ':';
  for (unsigned char b : bytes) {
    line += ' ';
    line += std::to_string(b);
  }
  if (!ConsoleHasTerminal()) std::printf("%s\n", line.c_str()), std::fflush(stdout);
  MoveCursor(1, 3);
  SetForeColor(7);
  SetBackColor(0);
  ConWrite(line);
  ConWrite(std::string(40, ' '));
}

[[noreturn]] void ReadKeys() {
  At(1, 1, 7, 0, "keys");
  for (int count = 1;; ++count) {
    std::string bytes(1, static_cast<char>(ReadKeyChar()));
    if (bytes[0] == 0) bytes += static_cast<char>(ReadKeyChar());
    ShowKey(count, bytes);
  }
}

// Busy work that makes no console call for `ms` milliseconds.
void Compute(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  volatile unsigned long spin = 0;
  while (std::chrono::steady_clock::now() < end) spin = spin + 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "screen";
  ConsoleOpen(mode != "report");
  SetTextMode(3);
  if (mode == "keys") ReadKeys();
  if (mode == "progress") {
    At(1, 25, 7, 0, "Working 1");
    Compute(300);
    At(1, 25, 7, 0, "Working 2");
    At(1, 25, 7, 0, "Working 3");  // right after a frame: only the late frame shows it
    Compute(4000);
    EndProgram(0);
  }
  if (mode == "report") {
    At(1, 1, 7, 0, ConsoleHasTerminal() ? "terminal" : "headless");
    std::printf("report %s\n", ConsoleHasTerminal() ? "terminal" : "headless");
    std::fflush(stdout);
    EndProgram(0);
  }
  if (mode == "crash") {
    At(1, 1, 7, 0, "crashing");
    ConsolePresent();
    Registers hide;
    hide.ax = 0x0100;
    hide.cx = 0x2000;
    VideoBios(0x10, hide);
    std::abort();
  }
  DrawKnownScreen();
  ReadKeyChar();
  MoveCursor(1, 14);
  EndProgram(0);
}
