// The one-cell forms of code page 437 for terminals without UTF-8: the
// line-drawing set of the VT100 for what it has, the nearest ASCII letter
// or sign for the rest.
#include "platform/cp437/glyphs.h"

namespace {

// VT100 alternate-character-set codes.
constexpr char kHorizontal = 'q', kVertical = 'x';
constexpr char kTopLeft = 'l', kTopRight = 'k', kBottomLeft = 'm', kBottomRight = 'j';
constexpr char kTeeRight = 't', kTeeLeft = 'u', kTeeDown = 'w', kTeeUp = 'v', kCross = 'n';
constexpr char kBoard = 'a', kBlock = '0', kBullet = '~', kDiamond = '`';
constexpr char kDegree = 'f', kPlusMinus = 'g', kLessEqual = 'y', kGreaterEqual = 'z', kPi = '{', kPound = '}';
constexpr char kArrowLeft = ',', kArrowRight = '+', kArrowDown = '.', kArrowUp = '-';

// Codes 0-31: the screen's small pictures.
constexpr NarrowGlyph kLow[32] = {
    {' ', 0},   {'o', 0},  {'o', 0}, {'*', 0},         {'*', kDiamond},   {'*', 0},         {'*', 0},  {'*', kBullet},
    {'#', 0},   {'o', 0},  {'#', 0}, {'o', 0},         {'o', 0},          {'d', 0},         {'d', 0},  {'*', 0},
    {'>', kArrowRight}, {'<', kArrowLeft}, {'|', 0}, {'!', 0}, {'P', 0}, {'S', 0}, {'-', 0}, {'|', 0},
    {'^', kArrowUp}, {'v', kArrowDown}, {'>', kArrowRight}, {'<', kArrowLeft}, {'L', 0}, {'-', 0}, {'^', kArrowUp}, {'v', kArrowDown},
};

constexpr NarrowGlyph kHouse = {'^', 0};  // code 127

// Codes 128-255, sixteen a line.
constexpr NarrowGlyph kHigh[128] = {
    // 80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    {'C', 0}, {'u', 0}, {'e', 0}, {'a', 0}, {'a', 0}, {'a', 0}, {'a', 0}, {'c', 0},
    {'e', 0}, {'e', 0}, {'e', 0}, {'i', 0}, {'i', 0}, {'i', 0}, {'A', 0}, {'A', 0},
    // 90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    {'E', 0}, {'a', 0}, {'A', 0}, {'o', 0}, {'o', 0}, {'o', 0}, {'u', 0}, {'u', 0},
    {'y', 0}, {'O', 0}, {'U', 0}, {'c', 0}, {'L', kPound}, {'Y', 0}, {'P', 0}, {'f', 0},
    // A0: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    {'a', 0}, {'i', 0}, {'o', 0}, {'u', 0}, {'n', 0}, {'N', 0}, {'a', 0}, {'o', 0},
    {'?', 0}, {'-', 0}, {'-', 0}, {'%', 0}, {'%', 0}, {'!', 0}, {'<', 0}, {'>', 0},
    // B0: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    {'#', kBoard}, {'#', kBoard}, {'#', kBoard}, {'|', kVertical},
    {'+', kTeeLeft}, {'+', kTeeLeft}, {'+', kTeeLeft}, {'+', kTopRight},
    {'+', kTopRight}, {'+', kTeeLeft}, {'|', kVertical}, {'+', kTopRight},
    {'+', kBottomRight}, {'+', kBottomRight}, {'+', kBottomRight}, {'+', kTopRight},
    // C0: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    {'+', kBottomLeft}, {'+', kTeeUp}, {'+', kTeeDown}, {'+', kTeeRight},
    {'-', kHorizontal}, {'+', kCross}, {'+', kTeeRight}, {'+', kTeeRight},
    {'+', kBottomLeft}, {'+', kTopLeft}, {'+', kTeeUp}, {'+', kTeeDown},
    {'+', kTeeRight}, {'=', kHorizontal}, {'+', kCross}, {'+', kTeeUp},
    // D0: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    {'+', kTeeUp}, {'+', kTeeDown}, {'+', kTeeDown}, {'+', kBottomLeft},
    {'+', kBottomLeft}, {'+', kTopLeft}, {'+', kTopLeft}, {'+', kCross},
    {'+', kCross}, {'+', kBottomRight}, {'+', kTopLeft}, {'#', kBlock},
    {'#', kBlock}, {'#', kBlock}, {'#', kBlock}, {'#', kBlock},
    // E0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    {'a', 0}, {'B', 0}, {'G', 0}, {'p', kPi}, {'S', 0}, {'s', 0}, {'u', 0}, {'t', 0},
    {'F', 0}, {'O', 0}, {'O', 0}, {'d', 0}, {'8', 0}, {'f', 0}, {'e', 0}, {'n', 0},
    // F0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ (no-break space)
    {'=', 0}, {'+', kPlusMinus}, {'>', kGreaterEqual}, {'<', kLessEqual}, {'(', 0}, {')', 0}, {'/', 0}, {'~', 0},
    {'o', kDegree}, {'.', 0}, {'.', 0}, {'v', 0}, {'n', 0}, {'2', 0}, {'#', 0}, {' ', 0},
};

}  // namespace

NarrowGlyph GlyphNarrow(uint8_t ch) {
  if (ch < 32) return kLow[ch];
  if (ch < 127) return NarrowGlyph{static_cast<char>(ch), 0};
  if (ch == 127) return kHouse;
  return kHigh[ch - 128];
}
