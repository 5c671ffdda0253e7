// Reading the terminal's description through terminfo (ncurses' libtinfo):
// only the description is used, never curses' own screen handling, which
// would take over the terminal with its alternate screen and refresh.
#include "platform/console/term_caps.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/cp437/glyphs.h"

// Last: <term.h> defines a macro for every capability's long name.
#include <term.h>

namespace {

// Terminfo's "$<5>" padding is for tputs on slow lines; a string written
// straight to the terminal must not carry it.
std::string WithoutPadding(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  std::string_view s(text);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// A string capability, or nullptr when the description lacks it.
const char* Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

std::string Text(const char* name) { return WithoutPadding(Capability(name)); }

std::string WithParams(const char* capability, long p1, long p2 = 0) {
  if (capability == nullptr) return {};
  return WithoutPadding(tparm(capability, p1, p2, 0L, 0L, 0L, 0L, 0L, 0L, 0L));
}

// DOS colours count blue 1, green 2, red 4; ANSI counts red 1, green 2, blue 4.
int AnsiColor(int dos) { return ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2); }

// Without colours the background alone decides: not black is reverse video
// (standout where the terminal has no reverse), so the highlight and the
// header bars stay visible; everything else is plain.
std::string MonochromeAttributeText(int attr) {
  std::string s = Text("sgr0");
  if ((attr & 0x70) != 0) s += Capability("rev") ? Text("rev") : Text("smso");
  return s;
}

std::string AttributeText(int attr, int colors) {
  const char* setaf = Capability("setaf");
  const char* setab = Capability("setab");
  int fore = attr & 0x0F, back = (attr >> 4) & 0x07;
  std::string s = Text("sgr0");
  if (attr & 0x80) s += Text("blink");
  if (fore >= 8 && (colors < 16 || setaf == nullptr)) s += Text("bold");
  if (setaf != nullptr) s += WithParams(setaf, AnsiColor(fore & 7) + (fore >= 8 && colors >= 16 ? 8 : 0));
  if (setab != nullptr) s += WithParams(setab, AnsiColor(back));
  return s;
}

struct KeyCapability {
  const char* name;
  TermKeyEvent event;
};

constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", {TermKey::Up}},   {"kcud1", {TermKey::Down}}, {"kcub1", {TermKey::Left}},
    {"kcuf1", {TermKey::Right}}, {"kpp", {TermKey::PgUp}},  {"knp", {TermKey::PgDn}},
    {"khome", {TermKey::Home}}, {"kend", {TermKey::End}},   {"kich1", {TermKey::Ins}},
    {"kdch1", {TermKey::Del}},  {"kcbt", {TermKey::BackTab}},
};

// kf1-kf12 plain, kf13-kf24 with Shift, kf25-kf36 Ctrl, kf37-kf48
// Ctrl-Shift, kf49-kf60 Alt, kf61-kf63 Alt-Shift: the usual numbering of
// modified function keys in terminfo.
void AddFunctionKeys(KeyDecoder& keys) {
  static constexpr uint8_t kModsOfBlock[] = {0, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt, kModAlt | kModShift};
  for (int n = 1; n <= 63; ++n) {
    std::string name = "kf" + std::to_string(n);
    const char* value = Capability(name.c_str());
    if (value == nullptr) continue;
    int block = (n - 1) / 12;
    TermKeyEvent ev;
    ev.key = static_cast<TermKey>(static_cast<int>(TermKey::F1) + (n - 1) % 12);
    ev.mods = kModsOfBlock[block];
    AddKnownKeyString(keys, WithoutPadding(value), ev);
  }
}

void LoadKeyStrings(KeyDecoder& keys) {
  for (const KeyCapability& k : kKeyCapabilities)
    if (const char* value = Capability(k.name)) AddKnownKeyString(keys, WithoutPadding(value), k.event);
  AddFunctionKeys(keys);
  std::string backspace = Text("kbs");
  if (backspace.size() == 1) keys.backspaceByte = static_cast<uint8_t>(backspace[0]);
}

void LoadCursorShapes(TermCaps& caps) {
  const char* shape = Capability("Ss");  // DECSCUSR, an extended capability
  std::string normal = Text("cnorm");
  caps.cursorHidden = Text("civis");
  caps.cursorUnderline = normal + WithParams(shape, 4);  // steady underline
  caps.cursorBlock = normal + (shape ? WithParams(shape, 2) : Text("cvvis"));  // steady block
  std::string shapeBack = Capability("Se") ? Text("Se") : WithParams(shape, 0);
  caps.restore = Text("sgr0") + shapeBack + normal + Text("rmkx");
}

void LoadScreenStrings(TermCaps& caps) {
  const char* cup = Capability("cup");
  caps.moveTo.assign(kScreenCols * kScreenRows, std::string());
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      caps.moveTo[(row - 1) * kScreenCols + (col - 1)] = WithParams(cup, row - 1, col - 1);
  caps.colors = tigetnum(const_cast<char*>("colors"));
  if (caps.colors < 8) caps.monochrome = true;
  caps.lastCellScrolls = tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
  caps.attribute.assign(256, std::string());
  for (int attr = 0; attr < 256; ++attr)
    caps.attribute[attr] = caps.monochrome ? MonochromeAttributeText(attr) : AttributeText(attr, caps.colors);
  caps.clearAll = Text("sgr0") + Text("clear");
  caps.beep = Capability("bel") ? Text("bel") : std::string("\a");
  caps.keypadOn = Text("smkx");
  caps.enterScreen = Text("smcup");
  caps.leaveScreen = Text("rmcup");
  if (caps.enterScreen.empty() || caps.leaveScreen.empty()) {
    caps.enterScreen.clear();
    caps.leaveScreen.clear();
  }
  caps.describedCols = tigetnum(const_cast<char*>("cols"));
  caps.describedRows = tigetnum(const_cast<char*>("lines"));
}

// acsc pairs each VT100 line-drawing code with the byte that draws it on
// this terminal once the alternate set is on; 0 where it has no such piece.
// Only printable bytes are taken, so no glyph can act on the terminal.
void ReadAcsPairs(char (&terminalByte)[128]) {
  for (char& b : terminalByte) b = 0;
  std::string pairs = Text("acsc");
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    unsigned char vt100 = static_cast<unsigned char>(pairs[i]), own = static_cast<unsigned char>(pairs[i + 1]);
    if (vt100 < 128 && own >= 0x20 && own < 0x7F) terminalByte[vt100] = static_cast<char>(own);
  }
}

// The one-cell form of every code, for a terminal not in UTF-8: the
// terminal's own line-drawing piece where it has one, else ASCII.
void LoadNarrowGlyphs(TermCaps& caps) {
  caps.acsOn = Text("smacs");
  caps.acsOff = Text("rmacs");
  caps.acsEnable = Text("enacs");
  char terminalByte[128];
  ReadAcsPairs(terminalByte);
  bool hasAcs = !caps.acsOn.empty() && !caps.acsOff.empty();
  for (int ch = 0; ch < 256; ++ch) {
    NarrowGlyph g = GlyphNarrow(static_cast<uint8_t>(ch));
    char own = hasAcs && g.acs != 0 ? terminalByte[static_cast<unsigned char>(g.acs)] : 0;
    caps.glyphs[ch] = own != 0 ? TermGlyph{own, true} : TermGlyph{g.ascii, false};
  }
  std::string reset = Text("sgr0");
  caps.resetEndsAcs = hasAcs && reset.find(caps.acsOff) != std::string::npos;
  if (hasAcs) caps.restore = caps.acsOff + caps.restore;
}

}  // namespace

TermLoad LoadTermCaps(const char* name, int fd, TermCaps& caps, KeyDecoder& keys, const TermChoices& choices) {
  int status = 0;
  if (setupterm(const_cast<char*>(name), fd, &status) != 0) return TermLoad::UnknownType;
  const char* type = name ? name : std::getenv("TERM");
  bool canMove = Capability("cup") != nullptr;
  if (canMove) {
    caps.terminalName = type ? type : "";
    caps.monochrome = choices.noColor;
    caps.utf8 = choices.utf8;
    LoadScreenStrings(caps);
    LoadCursorShapes(caps);
    if (!caps.utf8) LoadNarrowGlyphs(caps);
    LoadKeyStrings(keys);
  }
  del_curterm(cur_term);
  return canMove ? TermLoad::Loaded : TermLoad::CannotMove;
}

void TerminalSize(int fd, const TermCaps& caps, int& cols, int& rows) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    cols = size.ws_col;
    rows = size.ws_row;
    return;
  }
  cols = caps.describedCols > 0 ? caps.describedCols : 0;
  rows = caps.describedRows > 0 ? caps.describedRows : 0;
}
