// The key decoder: turns the bytes a terminal sends for its keys into the
// key bytes of a DOS keyboard (an ordinary key is its character, an extended
// key is 0 followed by its PC scan code).
//
// It knows the key strings of the terminal's description (loaded from
// terminfo, see term_caps.h) and, besides them, the generic xterm/ECMA-48
// forms: CSI n ~, CSI 1;m X with a modifier, SS3 X, the Linux console's
// ESC [ [ X, and Esc in front of a character for Alt.  An Esc in front of
// a key's sequence (Esc and then Up typed quickly: ESC ESC [ A) is the Esc
// key, then that key.  Unknown sequences are dropped whole.  It is fed bytes as they arrive; a sequence
// that has not ended waits for more bytes or for DecodeKeyTimeout, which the
// reader calls when about 50 ms pass without a byte (a lone Esc).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The keys a sequence can name besides characters.
enum class TermKey : uint8_t {
  None, Char, Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del, BackTab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Modifier bits, as xterm counts them (its parameter is 1 + these).
inline constexpr uint8_t kModShift = 1;
inline constexpr uint8_t kModAlt = 2;
inline constexpr uint8_t kModCtrl = 4;

// One decoded key: a named key or a character (`ch`, for Char), with
// modifiers.
struct TermKeyEvent {
  TermKey key = TermKey::None;
  uint8_t mods = 0;
  uint8_t ch = 0;
};

// A key string of the terminal's description and the key it stands for.
struct KnownKeyString {
  std::string bytes;
  TermKeyEvent event;
};

struct KeyDecoder {
  std::vector<KnownKeyString> known;  // from terminfo, first entry wins
  uint8_t backspaceByte = 127;        // the terminal's kbs when one byte
  bool lineFeedIsEnter = false;       // headless input: LF (and CR LF) is Enter
  std::string pending;                // bytes of a sequence not yet ended
  bool discarding = false;            // dropping the rest of an overlong sequence
  bool lastWasCr = false;             // for CR LF on headless input
};

// Adds a key string from the terminal's description.  Strings that do not
// begin with Esc, or are Esc alone, are ignored (single bytes are decoded
// as characters).
void AddKnownKeyString(KeyDecoder& decoder, std::string_view bytes, TermKeyEvent event);

// Decodes `input`, appending DOS key bytes to `out`.  A sequence longer
// than 32 bytes is noise: it is dropped up to its final byte, and none of
// its bytes comes out as typed text.  Returns true when a
// Ctrl-C byte (3) was among them: the caller raises Ctrl-Break; the byte
// itself is not a key.
bool DecodeKeyBytes(KeyDecoder& decoder, std::string_view input, std::string& out);

// No byte came for the Esc time-out: a pending lone Esc is the Esc key
// (27), Esc Esc two of them, a known string that is also the start of a
// longer one is that key, Esc and one byte is Alt and that byte; anything
// else pending (also the rest of an overlong sequence) is dropped.
void DecodeKeyTimeout(KeyDecoder& decoder, std::string& out);

// True while bytes of an unfinished sequence wait for more.
bool KeyDecoderPending(const KeyDecoder& decoder);

// The DOS key bytes for a decoded key: 0 and the PC scan code for extended
// keys (Up 72, F1 59, Shift-F1 84, Ctrl-F1 94, Alt-F1 104, Alt-Q 16 ...),
// the character for a plain Char; empty when a DOS keyboard has no such key.
std::string DosKeyBytes(TermKeyEvent event);
