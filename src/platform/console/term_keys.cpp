// The key decoder: byte sequences of terminal keys to DOS key bytes.
#include "platform/console/term_keys.h"

#include <cstring>

#include "platform/cp437/glyphs.h"

namespace {

constexpr char kEsc = 27;
constexpr size_t kLongestSequence = 32;  // longer "sequences" are noise

// PC scan codes of the extended keys: plain, with Shift, Ctrl, Alt.  Shift
// does not change the cursor keys on a PC keyboard.
struct ScanCodes {
  TermKey key;
  uint8_t plain, shift, ctrl, alt;
};

constexpr ScanCodes kScanCodes[] = {
    {TermKey::Up, 72, 72, 141, 152},     {TermKey::Down, 80, 80, 145, 160},
    {TermKey::Left, 75, 75, 115, 155},   {TermKey::Right, 77, 77, 116, 157},
    {TermKey::PgUp, 73, 73, 132, 153},   {TermKey::PgDn, 81, 81, 118, 161},
    {TermKey::Home, 71, 71, 119, 151},   {TermKey::End, 79, 79, 117, 159},
    {TermKey::Ins, 82, 82, 146, 162},    {TermKey::Del, 83, 83, 147, 163},
    {TermKey::BackTab, 15, 15, 15, 15},  {TermKey::F11, 133, 135, 137, 139},
    {TermKey::F12, 134, 136, 138, 140},
};

// Alt with a character: the scan code of its key (0 when it has none).
uint8_t AltCharScan(uint8_t ch) {
  static const char kRow1[] = "qwertyuiop";  // 16-25
  static const char kRow2[] = "asdfghjkl";   // 30-38
  static const char kRow3[] = "zxcvbnm";     // 44-50
  static const char kDigits[] = "1234567890-=";  // 120-131
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<uint8_t>(ch - 'A' + 'a');
  if (ch == 0) return 0;
  if (const char* p = std::strchr(kRow1, ch)) return static_cast<uint8_t>(16 + (p - kRow1));
  if (const char* p = std::strchr(kRow2, ch)) return static_cast<uint8_t>(30 + (p - kRow2));
  if (const char* p = std::strchr(kRow3, ch)) return static_cast<uint8_t>(44 + (p - kRow3));
  if (const char* p = std::strchr(kDigits, ch)) return static_cast<uint8_t>(120 + (p - kDigits));
  switch (ch) {
    case '[': return 26;
    case ']': return 27;
    case ';': return 39;
    case '\'': return 40;
    case '`': return 41;
    case '\\': return 43;
    case ',': return 51;
    case '.': return 52;
    case '/': return 53;
    case 8:
    case 127: return 14;  // Alt-Backspace
    case 13: return 28;   // Alt-Enter
    case 9: return 165;   // Alt-Tab
    default: return 0;
  }
}

std::string Extended(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// ---- recognising where a sequence ends

enum class Shape { Waiting, Ended, Broken };

bool IsFinal(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// The shape of `seq`, which begins with Esc and is not Esc Esc: still
// waiting for bytes, ended by its last byte, or broken by its last byte.
Shape SequenceShape(std::string_view seq) {
  if (seq.size() < 2) return Shape::Waiting;
  if (seq.size() > kLongestSequence) return Shape::Broken;
  uint8_t kind = static_cast<uint8_t>(seq[1]);
  if (kind != '[' && kind != 'O') return Shape::Ended;  // Esc and one byte
  if (seq.size() == 2) return Shape::Waiting;
  if (kind == '[' && seq[2] == '[') {  // the Linux console's ESC [ [ A
    if (seq.size() == 3) return Shape::Waiting;
    return IsFinal(static_cast<uint8_t>(seq[3])) ? Shape::Ended : Shape::Broken;
  }
  uint8_t last = static_cast<uint8_t>(seq.back());
  if (IsFinal(last)) return Shape::Ended;
  if (last >= 0x20 && last <= 0x3F) return Shape::Waiting;  // parameters, intermediates
  return Shape::Broken;
}

// ---- the generic forms

// The parameters of a CSI or SS3 body (the bytes between the introducer and
// the final byte): up to two numbers separated by ';'.  False for anything
// else (private markers, intermediates, more numbers).
bool ParseParams(std::string_view body, int& first, int& second) {
  first = second = 0;
  int* target = &first;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      if (*target > 1000) return false;
      *target = *target * 10 + (c - '0');
    } else if (c == ';' && target == &first) {
      target = &second;
    } else {
      return false;
    }
  }
  return true;
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4 (Meta 8 counts as Alt).
uint8_t ModsFromParam(int param) {
  if (param < 2) return 0;
  int bits = param - 1;
  uint8_t mods = static_cast<uint8_t>(bits & 7);
  if (bits & 8) mods |= kModAlt;
  return mods;
}

TermKey KeyOfLetter(char final) {
  switch (final) {
    case 'A': return TermKey::Up;
    case 'B': return TermKey::Down;
    case 'C': return TermKey::Right;
    case 'D': return TermKey::Left;
    case 'H': return TermKey::Home;
    case 'F': return TermKey::End;
    case 'P': return TermKey::F1;
    case 'Q': return TermKey::F2;
    case 'R': return TermKey::F3;
    case 'S': return TermKey::F4;
    case 'Z': return TermKey::BackTab;
    default: return TermKey::None;
  }
}

// CSI n ~ (VT220 style): the number names the key.
TermKey KeyOfTildeNumber(int n) {
  switch (n) {
    case 1: case 7: return TermKey::Home;
    case 2: return TermKey::Ins;
    case 3: return TermKey::Del;
    case 4: case 8: return TermKey::End;
    case 5: return TermKey::PgUp;
    case 6: return TermKey::PgDn;
    case 11: return TermKey::F1;
    case 12: return TermKey::F2;
    case 13: return TermKey::F3;
    case 14: return TermKey::F4;
    case 15: return TermKey::F5;
    case 17: return TermKey::F6;
    case 18: return TermKey::F7;
    case 19: return TermKey::F8;
    case 20: return TermKey::F9;
    case 21: return TermKey::F10;
    case 23: return TermKey::F11;
    case 24: return TermKey::F12;
    default: return TermKey::None;
  }
}

TermKeyEvent DecodeCsi(std::string_view seq) {
  TermKeyEvent ev;
  if (seq[2] == '[') {  // ESC [ [ A .. E: F1-F5 on the Linux console
    if (seq[3] >= 'A' && seq[3] <= 'E') ev.key = static_cast<TermKey>(static_cast<int>(TermKey::F1) + (seq[3] - 'A'));
    return ev;
  }
  char final = seq.back();
  int first, second;
  if (!ParseParams(seq.substr(2, seq.size() - 3), first, second)) return ev;
  switch (final) {
    case '~': ev.key = KeyOfTildeNumber(first); ev.mods = ModsFromParam(second); break;
    case '^': ev.key = KeyOfTildeNumber(first); ev.mods = kModCtrl; break;  // rxvt
    case '@': ev.key = KeyOfTildeNumber(first); ev.mods = kModCtrl | kModShift; break;
    default:
      if (first > 1) return ev;
      ev.key = KeyOfLetter(final);
      ev.mods = ModsFromParam(second);
  }
  return ev;
}

// SS3 keys: cursor keys and F1-F4, with an optional modifier parameter
// (ESC O 1;5P, ESC O 5P), and the application keypad's characters.
TermKeyEvent DecodeSs3(std::string_view seq) {
  TermKeyEvent ev;
  char final = seq.back();
  int first, second;
  if (!ParseParams(seq.substr(2, seq.size() - 3), first, second)) return ev;
  ev.mods = ModsFromParam(second ? second : first);
  if (final == 'M') {
    ev.key = TermKey::Char;
    ev.ch = 13;
  } else if (final >= 'j' && final <= 'y') {
    static const char kKeypad[] = "*+,-./0123456789";
    ev.key = TermKey::Char;
    ev.ch = static_cast<uint8_t>(kKeypad[final - 'j']);
  } else if (final == 'X') {
    ev.key = TermKey::Char;
    ev.ch = '=';
  } else {
    ev.key = KeyOfLetter(final);
  }
  return ev;
}

// A sequence that SequenceShape says has ended, by the generic forms.
TermKeyEvent DecodeGeneric(std::string_view seq) {
  if (seq[1] == '[') return DecodeCsi(seq);
  if (seq[1] == 'O') return DecodeSs3(seq);
  return TermKeyEvent{TermKey::Char, kModAlt, static_cast<uint8_t>(seq[1])};
}

// ---- the terminal's own strings

const KnownKeyString* FindKnown(const KeyDecoder& d, std::string_view seq) {
  for (const KnownKeyString& k : d.known)
    if (k.bytes == seq) return &k;
  return nullptr;
}

bool StartsLongerKnown(const KeyDecoder& d, std::string_view seq) {
  for (const KnownKeyString& k : d.known)
    if (k.bytes.size() > seq.size() && std::string_view(k.bytes).substr(0, seq.size()) == seq) return true;
  return false;
}

// ---- feeding

void Emit(TermKeyEvent ev, std::string& out) { out += DosKeyBytes(ev); }

// A byte outside any sequence.
bool FeedPlain(KeyDecoder& d, uint8_t b, std::string& out) {
  bool afterCr = d.lastWasCr;
  d.lastWasCr = b == 13;
  switch (b) {
    case 0: out += Extended(3); return false;  // Ctrl-@
    case 3: return true;                       // Ctrl-C: Ctrl-Break
    case 8: case 127: out += '\b'; return false;
    case 10:
      if (!d.lineFeedIsEnter) out += '\n';
      else if (!afterCr) out += '\r';
      return false;
    default:
      if (b == d.backspaceByte) b = 8;
      out += static_cast<char>(b);
      return false;
  }
}

bool Feed(KeyDecoder& d, uint8_t b, std::string& out);

// The UTF-8 character in `pending` is complete when it has all the bytes
// its lead byte announces; a character of code page 437 becomes its code.
bool FeedUtf8(KeyDecoder& d, uint8_t b, std::string& out) {
  if ((b & 0xC0) != 0x80) {  // not a continuation: the character is broken
    d.pending.clear();
    return Feed(d, b, out);
  }
  d.pending += static_cast<char>(b);
  uint8_t lead = static_cast<uint8_t>(d.pending[0]);
  size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (d.pending.size() < need) return false;
  char32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < need; ++i) cp = (cp << 6) | (static_cast<uint8_t>(d.pending[i]) & 0x3F);
  d.pending.clear();
  int code = Cp437FromCodePoint(cp);
  if (code >= 0) out += static_cast<char>(code);
  return false;
}

// An Esc followed by another Esc is the Esc key on its own: Esc and then a
// key typed quickly arrive together (ESC ESC [ A is Esc, then Up), and the
// program has no use for Alt with the keys that send sequences.  Only a
// string of the terminal's description that itself begins with two Escs
// keeps them together.
bool EscKeyBeforeAnother(const KeyDecoder& d, std::string_view seq) {
  if (seq.size() < 2 || seq[1] != kEsc) return false;
  return !FindKnown(d, seq) && !StartsLongerKnown(d, seq);
}

// Looks at the Esc sequence in `pending` after a byte was added: emits it
// when it has ended, keeps waiting, or drops what a broken byte ended.
bool ResolveEscape(KeyDecoder& d, std::string& out) {
  while (EscKeyBeforeAnother(d, d.pending)) {
    out += kEsc;
    d.pending.erase(0, 1);
  }
  std::string_view seq = d.pending;
  if (seq.size() < 2 || StartsLongerKnown(d, seq)) return false;
  if (const KnownKeyString* k = FindKnown(d, seq)) {
    d.pending.clear();
    Emit(k->event, out);
    return false;
  }
  Shape shape = SequenceShape(seq);
  if (shape == Shape::Waiting) return false;
  if (shape == Shape::Ended) {
    uint8_t second = static_cast<uint8_t>(seq[1]);
    if (seq.size() == 2 && second < 0x20 && second != 8 && second != 9 && second != 13) {
      // Esc and a control byte: the Esc key, then that byte on its own.
      d.pending.clear();
      out += kEsc;
      return Feed(d, second, out);
    }
    TermKeyEvent ev = DecodeGeneric(seq);
    d.pending.clear();
    Emit(ev, out);
    return false;
  }
  // Broken by its last byte: drop the sequence, keep that byte.
  uint8_t last = static_cast<uint8_t>(d.pending.back());
  d.pending.clear();
  if (seq.size() > kLongestSequence && last >= 0x20 && last <= 0x3F) {
    d.discarding = true;  // too long, its final byte still to come
    return false;
  }
  return Feed(d, last, out);
}

// The rest of an overlong sequence: its parameter bytes and its final byte
// go; any other byte ends it and counts on its own.
bool FeedDiscarded(KeyDecoder& d, uint8_t b, std::string& out) {
  if (b >= 0x20 && b <= 0x3F) return false;
  d.discarding = false;
  if (IsFinal(b)) return false;
  return Feed(d, b, out);
}

bool Feed(KeyDecoder& d, uint8_t b, std::string& out) {
  if (d.discarding) return FeedDiscarded(d, b, out);
  if (d.pending.empty()) {
    if (b == kEsc) {
      d.pending = std::string(1, kEsc);
      d.lastWasCr = false;
      return false;
    }
    if (b >= 0xC2 && b <= 0xF4) {  // the lead byte of a UTF-8 character
      d.pending = std::string(1, static_cast<char>(b));
      d.lastWasCr = false;
      return false;
    }
    if (b >= 0x80) return false;  // a stray continuation or invalid byte
    return FeedPlain(d, b, out);
  }
  if (d.pending[0] != kEsc) return FeedUtf8(d, b, out);
  d.pending += static_cast<char>(b);
  return ResolveEscape(d, out);
}

}  // namespace

void AddKnownKeyString(KeyDecoder& decoder, std::string_view bytes, TermKeyEvent event) {
  if (bytes.size() < 2 || bytes[0] != kEsc) return;
  if (FindKnown(decoder, bytes)) return;
  decoder.known.push_back(KnownKeyString{std::string(bytes), event});
}

bool DecodeKeyBytes(KeyDecoder& decoder, std::string_view input, std::string& out) {
  bool brk = false;
  for (char c : input) brk |= Feed(decoder, static_cast<uint8_t>(c), out);
  return brk;
}

void DecodeKeyTimeout(KeyDecoder& decoder, std::string& out) {
  decoder.discarding = false;
  std::string seq;
  seq.swap(decoder.pending);
  if (seq.empty() || seq[0] != kEsc) return;  // half a UTF-8 character: dropped
  if (const KnownKeyString* k = FindKnown(decoder, seq)) {
    Emit(k->event, out);
    return;
  }
  // What waits is an Esc alone, Esc and one byte, or the start of a longer
  // string of the description (which may begin with two Escs).
  std::string_view body = seq;
  while (body.size() >= 2 && body[1] == kEsc) {
    out += kEsc;
    body.remove_prefix(1);
  }
  if (body.size() == 1) {
    out += kEsc;
  } else if (const KnownKeyString* k = FindKnown(decoder, body)) {
    Emit(k->event, out);
  } else if (body.size() == 2) {
    Emit(TermKeyEvent{TermKey::Char, kModAlt, static_cast<uint8_t>(body[1])}, out);
  }
}

bool KeyDecoderPending(const KeyDecoder& decoder) { return !decoder.pending.empty() || decoder.discarding; }

std::string DosKeyBytes(TermKeyEvent ev) {
  bool alt = ev.mods & kModAlt, ctrl = ev.mods & kModCtrl, shift = ev.mods & kModShift;
  if (ev.key == TermKey::None) return {};
  if (ev.key == TermKey::Char) {
    if (!alt) return std::string(1, static_cast<char>(ev.ch));
    uint8_t scan = AltCharScan(ev.ch);
    return scan ? Extended(scan) : std::string();
  }
  if (ev.key >= TermKey::F1 && ev.key <= TermKey::F10) {
    int i = static_cast<int>(ev.key) - static_cast<int>(TermKey::F1);
    int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
    return Extended(static_cast<uint8_t>(base + i));
  }
  for (const ScanCodes& s : kScanCodes)
    if (s.key == ev.key) return Extended(alt ? s.alt : ctrl ? s.ctrl : shift ? s.shift : s.plain);
  return {};
}
