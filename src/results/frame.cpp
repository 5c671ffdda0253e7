// The fixed parts of the results screen: key bar, title, column header and
// the closing banner.
#include <string>
#include <string_view>

#include "platform/console.h"
#include "results/key_box.h"
#include "results/layout.h"
#include "results/results.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

using namespace layout;

namespace {

// Paints the parts of the results screen that do not depend on the listed files, taking positions
// and captions from the layout constants. Key bar and header can be redrawn alone, and both leave
// the cursor hidden. The banner instead clears the whole screen first.
constexpr std::string_view kTitle = "MORVAL Rel. 2.1  Disk File Search Utility";
constexpr std::string_view kBanner =
    "     MORVAL Rel. 2.1  Disk File Search Utility  (C) Copyright MORVAL Group";
static_assert(kBanner.size() == 74);

}  // namespace

void DrawKeyBox(const KeyBox& box, uint16_t back, uint16_t labelFore, uint16_t keyFore) {
  DrawBox(box.left, kKeyBarTop, box.right, kKeyBarBottom, kBlack, box.border, box.style);
  WriteAt(box.labelCol, kKeyBarLabelRow, back, labelFore, box.label);
  // Overwrites the label from its first column, so keyPart must be the label's prefix: " F2"
  // recolours three cells of " F2  Rename".
  if (!box.keyPart.empty()) WriteAt(box.labelCol, kKeyBarLabelRow, back, keyFore, box.keyPart);
}

void ShowKeyBar() {
  ClearBlock(1, kKeyBarTop, 80, kKeyBarBottom, kBlack, kBlack);
  for (const KeyBox& box : kKeyBoxes) DrawKeyBox(box, kBlack, kWhite, kLightCyan);
  CursorOff();
}

void ShowTitle() {
  // Drawing the title also moves the current row to the top, so a caller that needs the old row
  // must save it first.
  Results.List.CurRow = kFirstResultRow;
  ShowKeyBar();
  WriteAt(1, kTitleRow, kBlack, kLightCyan, CenterText(kTitle, 80));
  CursorOff();
}

void BlankStatusRow() { WriteAtPadded(1, kStatusRow, kBlack, kBlack, "", kStatusWidth); }

void ShowHeader(uint16_t row) {
  WriteAt(1, row, kLightGrey, kBlack, kHeaderText);
  BlankStatusRow();
  CursorOff();
}

void ShowBanner() {
  SetBackColor(kBlack);
  ClearScreen();
  SetForeColor(kWhite);
  SetBackColor(kBlack);
  ConWrite(kBanner);
  ConWrite("\r\n");
}
