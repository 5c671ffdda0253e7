// Text helpers on bounded texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// a-z to A-Z; every other code unchanged.
std::string UpperText(std::string_view text);

// The text right-justified in `width`, filled with the fill's first
// character.  Empty text, or width not above its length: the text unchanged
// and Toolkit.FitFailed set (cleared otherwise).  An empty fill or a width
// above 255 cannot be filled to: also unchanged with FitFailed set.
std::string PadLeft(std::string_view text, uint16_t width, std::string_view fill);

// (width - length) div 2 blanks on each side.  Empty text, or width not above
// its length: unchanged, FitFailed set.
std::string CenterText(std::string_view text, uint16_t width);

// Every sought[0] replaced by replacement[0], or removed when the replacement
// is "SQ" or empty.  Equal sought and replacement texts: unchanged.  An
// empty sought text, or a replacement character equal to the sought one,
// would change nothing: unchanged.
std::string SubstChar(std::string_view text, std::string_view sought, std::string_view replacement);

// Cuts trailing blanks (and, when the fill is not exactly " ", removes every
// fill[0] first) and stores the result in Toolkit.FieldResult.  An empty
// text leaves FieldResult as it was.
void TrimTrailing(std::string_view text, std::string_view fill);
