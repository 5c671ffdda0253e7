// The console: an 80x25 colour text screen, the keyboard with its extended
// keys, the speaker and a millisecond wait, as a DOS program expects them.
//
// The screen is a virtual array of cells kept here; it is the single truth.
// Every write acts on it at once.  A presenter (term_out.cpp) shows it in the
// top-left 80x25 of the user's terminal, sending only the cells that
// changed: when the program waits (key read, key-waiting test, Pause, tone),
// at the end, and, while long work writes, no later than 50 ms after a
// change (also when the work then goes on without a console call).  The
// terminal is described by terminfo.  Where it has an alternate screen
// (smcup/rmcup: xterm, tmux, screen ...), the first frame enters it, so the
// user's own screen stays as it was; at the end (ConsoleRestore) the console
// leaves it, and what the program left on its screen is written below the
// user's command as plain lines: every row from the first to the last that
// shows a character, trailing blanks cut, or "^C" alone after an end by
// Ctrl-Break.  Without one (vt100, linux), the normal screen is used and
// what the program leaves on it stays after the end.
// Without a terminal the console runs headless: the same screen, keys from
// standard input (or from a test's script), nothing shown.
//
// One writer: the presenter remembers what the terminal shows (cells,
// colours, cursor) and sends only differences, so any byte that reaches the
// terminal another way garbles the screen.  While the console is open, every
// byte for the terminal (the screen, the bell, the progress count, a
// message on standard error) goes through this header; the notes for
// standard error are written after ConsoleRestore (EndProgram does so).
//
// Positions are column first, then row, both counted from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;

// One screen cell: a code page 437 character code and a colour attribute
// (bits 0-3 foreground, 4-6 background, 7 blink), as in DOS video memory.
struct Cell {
  uint8_t ch = 32;
  uint8_t attr = 0x07;
};

enum class CursorShape : uint8_t { Hidden, Underline, Block };

// ---------------------------------------------------------------- start, end

// How the console is opened.  `needScreen` is true for a run that draws
// (screen mode, the prompt, the help page): with a terminal smaller than
// 80x25 such a run is refused with a one-line message on standard error and
// exit code 2 before anything is drawn.  A run that does not need the screen
// stays headless when the terminal is too small.  Keys typed at a terminal
// and standard output redirected (`mrv '*.TXT' > out.txt`): a run that
// draws uses the controlling terminal (/dev/tty) for the screen and the
// keys; a run that does not is headless.  Standard input not a terminal
// (keys from a script), or no terminal at all: headless, keys from standard
// input.  The locale's character set decides between UTF-8 glyphs and
// one-byte forms (line drawing and ASCII); fewer than 8 colours or NO_COLOR,
// between colours and reverse video.
void ConsoleOpen(bool needScreen);

// A run that never draws (the host path listing): headless whatever the
// terminal, so nothing is written to it and its modes stay as they are.
// Ctrl-C (SIGINT) ends the run as Ctrl-Break does.
void ConsoleOpenHeadless();

// Tests: a headless console with an empty key script (reset screen, cursor
// (1,1), colours light grey on black).  The end of the script acts as
// Ctrl-Break.  Also makes EndProgram throw ProgramEnded (see dos.h).
void ConsoleOpenForTest();

// True when the console shows its screen in a real terminal.
bool ConsoleHasTerminal();

// Sends what changed to the terminal now (no-op headless).  The console does
// this itself at every wait; EndProgram calls it before the end.
void ConsolePresent();

// Restores the terminal's modes and shows its cursor, and gives the shell a
// line of its own below everything drawn: on the alternate screen, the
// user's screen back with the program's last text below the command (see
// above); on the normal screen, the cursor where the program's cursor was
// when no row below it shows a character (at the start of the next line
// when it was past column 1), else at column 1 below the last such row.
// A progress count on standard error is blanked.  Safe to call more than
// once and from a signal handler's path (a signal's end writes no text
// back).  EndProgram calls it.
void ConsoleRestore();

// ---------------------------------------------------------------- screen

// Mode 3 (80x25 colour): colours back to light grey on black, screen cleared,
// cursor to (1,1) and shown as an underline.  Other modes act as 3.
void SetTextMode(int mode);

// Every cell blank (code 32) in the current colours; cursor to (1,1).
void ClearScreen();

// Moves the output position.  A position off the screen (column not 1-80 or
// row not 1-25) is ignored: output goes on where it was.
void MoveCursor(int col, int row);

// 0-15; a value above 15 gives (value mod 16) blinking (143: blinking white).
void SetForeColor(int color);
// 0-7; value mod 8.
void SetBackColor(int color);

// Writes bytes at the cursor in the current colours.  After column 80 output
// goes on at column 1 of the next row; writing column 80 of row 25 scrolls the
// screen up one row.  Codes 7 (bell), 8 (backspace: one column left, not past
// column 1), 10 (line feed: next row, scrolling at row 25) and 13 (carriage
// return: column 1) act; every other code, 0 and 26 included, is stored as
// its glyph.
void ConWrite(std::string_view bytes);
void ConWriteChar(uint8_t ch);
// Decimal integer, padded on the left with blanks to `width` (never cut).
void ConWriteInt(long long value, int width = 0);

// The keyboard line read of standard input: echoed typing at the cursor,
// Backspace (8 or 127) erases a character, Esc the whole line, Enter ends it
// and moves to the next row.  At most 126 characters.  Headless, it reads a
// line of standard input (or of the test script); the end of the input acts
// as Ctrl-Break.
std::string ConReadLine();

// ---------------------------------------------------------------- keyboard

// True while a key byte is waiting.  Presents the screen first.
bool KeyWaiting();

// Waits for the next key byte: an ordinary key gives its character; an
// extended key gives 0, then its PC scan code on the next call (Up 72, Down
// 80, Left 75, Right 77, PgUp 73, PgDn 81, Home 71, End 79, F1-F4 59-62,
// Alt-F1 104, Del 83, Shift-Tab 15 ...).  Enter 13, Esc 27, Tab 9,
// Backspace 8.  Presents the screen first.
uint8_t ReadKeyChar();

// Ctrl-Break: the console checks for it at every operation; once seen, the
// next console operation (or ConsolePoll) discards waiting keys, writes "^C"
// and a line end and ends the program with exit code 255.  Called by the
// signal handler for SIGINT (what the terminal sends for Ctrl-C), and by the
// key reader for a Ctrl-C byte and for the end of headless input.
void ConsoleBreak();

// Forgets a Ctrl-Break not yet acted on, so that what is written next (the
// run-time error report) reaches the screen instead of ending the program.
void ConsoleForgetBreak();

// True after ConsoleOpenForTest: EndProgram then throws instead of ending.
bool ConsoleIsForTest();

// For every step of long work that makes no console call (a directory
// read, a block copied, a buffer of text read): ends the program as
// Ctrl-Break when one is pending, and shows the whole screen again when the
// terminal asked for it (a resize, the continue after Ctrl-Z).  Costs a
// flag test otherwise.
void ConsolePoll();

// ---------------------------------------------------------------- progress

// Where a progress count goes: on the screen from (col, row) on, in the
// colour attribute `attr` (as a Cell's); `label` goes before the digits on
// standard error.
struct CountPlace {
  int col = 1;
  int row = 1;
  uint8_t attr = 0x07;
  std::string_view label;
};

// The progress of long work as a count of what it has done so far (the
// directories a scan has found): shown at once at the first call, then at
// most five times a second by the console's clock; a call in between costs
// a clock reading.  With a terminal, the digits stand on the screen at
// `place` over the cells there; headless with standard error a terminal (a
// run that draws nothing), the label and the digits stand on standard
// error's line; else nothing.  Nothing in tests.
void ConsoleShowCount(long long count, const CountPlace& place);
// Takes the count away: the cells under it on the screen as they were
// before, the line on standard error blanked.  Nothing when none is shown.
void ConsoleEndCount();

// A line for standard error while the console is open and shows no screen
// (the run-time error report of a headless run): the count is taken away
// first, so the line stands alone.  Uses no heap.
void ConsoleErrorLine(std::string_view line);

// ---------------------------------------------------------------- sound, time

// The speaker: no speaker here; the sweep of tones is heard as one terminal
// bell when the tone first starts after a silence.  Returns at once.
void ToneOn(int hz);
void ToneOff();
// Waits this many milliseconds (presents the screen first).
void Pause(int ms);

// ---------------------------------------------------------------- BIOS, ports

// The register set of the BIOS video interrupt.
struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;
};

// Interrupt 10h.  Service AH=01h (cursor shape) is understood: CH bit 20h set
// hides the cursor; start line 0 gives a block; any other visible shape is an
// underline.  AL comes back as the video mode (3).  Other services and other
// interrupts leave the registers unchanged.
void VideoBios(int interrupt, Registers& regs);

// A write to an I/O port: accepted, does nothing.
void PortWrite(uint16_t port, uint8_t value);

// ---------------------------------------------------------------- reading back

// The cell at (col, row), 1-based.  For tests and the presenter.
Cell ScreenCell(int col, int row);
// The 80 characters of a row as raw codes.
std::string ScreenRowText(int row);
// Cursor position and shape.
int CursorCol();
int CursorRow();
CursorShape CursorShapeNow();
// Current colours.
int CurrentForeColor();
int CurrentBackColor();

// ---------------------------------------------------------------- test script

// Appends key bytes (in ReadKeyChar form: 0 and a scan code for extended
// keys) to the headless key script.
void ConsolePushKeys(std::string_view keyBytes);
// Appends a line (without its end) for ConReadLine.
void ConsolePushLine(std::string_view line);
// How many bells (tone sweeps starting after a silence) and how many tones
// were sounded since the console was opened, and the last frequency.
int ConsoleBellCount();
int ConsoleToneCount();
int ConsoleLastTone();
// Total milliseconds waited in Pause since the console was opened.
long long ConsolePausedMs();
// Bytes the presenter has written to the terminal since the program started
// (0 headless): what a redraw costs, for benchmarks.
long long ConsoleBytesSent();
