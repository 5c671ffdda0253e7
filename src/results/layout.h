// The fixed layout of the results screen: colours, columns, texts and the
// boxes of the key bar, shared by the drawing routines and the file actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text_codes.h"

namespace layout {

// Screen rows with a fixed job.
inline constexpr uint16_t kTitleRow = 1;
inline constexpr uint16_t kHeaderRow = 3;
inline constexpr uint16_t kFullPageHeaderRow = 21;
inline constexpr uint16_t kKeyBarTop = 22;
inline constexpr uint16_t kKeyBarLabelRow = 23;
inline constexpr uint16_t kKeyBarBottom = 24;
inline constexpr uint16_t kStatusRow = 25;
// Row 25 is blanked in columns 1 to 79 only: column 80 would scroll.
inline constexpr uint16_t kStatusWidth = 79;

// Columns of a result row.
inline constexpr uint16_t kDirCol = 3;
inline constexpr uint16_t kNameCol = 31;
inline constexpr uint16_t kExtCol = 40;
inline constexpr uint16_t kSizeCol = 45;
inline constexpr uint16_t kDateCol = 58;
inline constexpr uint16_t kTimeCol = 70;
// The directory as drawn: columns 3 to 29, so that column 30 stays blank
// before the name; a longer one is cut in its middle.
inline constexpr std::size_t kDirWidth = 27;
// What stands for the part of a directory or host path left out.
inline constexpr std::string_view kCutMark = "...";
// The size column is 12 wide, right-justified with blanks.
inline constexpr uint16_t kSizeWidth = 12;

// Eight blanks, the dot, three blanks: the name area of a row.
inline constexpr std::string_view kNameTemplate = "        .   ";
// The column captions, exactly 80 characters.
inline constexpr std::string_view kHeaderText =
    "  Directory Name              FileName.Ext   File Size   FileDate  File Time    ";
static_assert(kHeaderText.size() == 80);

// The Mark of a row: a listed file, or one erased from the list.
inline constexpr char kListedMark = '*';
inline constexpr char kErasedMark = 'E';

// One box of the function-key bar on rows 22 to 24.
struct KeyBox {
  uint16_t left, right;
  uint16_t style;   // 1 single line, 2 double line
  uint16_t border;  // colour of the frame
  uint16_t labelCol;
  std::string_view label;
  std::string_view keyPart;  // recoloured light cyan; empty: all white
};

inline constexpr KeyBox kKeyBoxes[] = {
    {1, 15, 2, kLightCyan, 2, "ALT F1 Erase", "ALT F1"},
    {17, 31, 1, kWhite, 18, " F2  Rename", " F2"},
    {32, 47, 1, kWhite, 33, " F3  Copy  ", " F3"},
    {48, 63, 1, kWhite, 49, " F4  Browse", " F4"},
    {65, 80, 2, kLightCyan, 66, " CR  Continue", ""},
};

}  // namespace layout
