// The help page: one static sheet that explains the command line.
#include "driver/help_page.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/text_codes.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace {

struct HelpLine {
  uint16_t col;
  uint16_t row;
  uint16_t fore;
  const char* text;
};

// The lines under the identification line, top to bottom.
constexpr HelpLine kHelpLines[] = {
    {9, 5, 4, "MORVAL Command Format = MRV FileName.Ext /OPTION(A) /OPTION(B)"},
    {5, 8, 0, "OPTION (A) : This Field determines which disk you want to search.  A "},
    {5, 9, 0, "             [/] Or [\\] followed by the disk indicator will set  the "},
    {5, 10, 0, "             search for that drive.                                  "},
    {5, 12, 0, "                 EX. MRV *.BAT /D    [Will Search on D Disk]         "},
    {5, 14, 0, "             You can use up to five identifiers (Ie. /CDEFG).  Using "},
    {5, 15, 0, "             a [/*] will default to [/CDEFG]. The current drive will "},
    {5, 16, 0, "             will be searched if this option is omitted.             "},
    {5, 18, 0, "OPTION (B) : This field determines weher the output is sent.   Using "},
    {5, 19, 0, "             a [\\D] will direct the output to the MORVAL.OUT file in "},
    {5, 20, 0, "             the current directory."},
    {5, 22, 0, "FILE NAMES : All DOS supported file globals are accepted."},
};
}  // namespace

void ShowHelp() {
  SetBackColor(kBlue);
  ClearScreen();
  ClearBlock(4, 2, 75, 23, kBlue, kLightGrey);  // the sheet
  ClearBlock(6, 24, 77, 24, kBlack, kBlack);    // the shadow below
  ClearBlock(76, 3, 77, 24, kBlack, kBlack);    // the shadow at the right
  WriteAt(4, 3, kLightGrey, kBlack, CenterText(kIdentificationLine, 70));
  for (const HelpLine& line : kHelpLines) WriteAt(line.col, line.row, kLightGrey, line.fore, line.text);
  // From the end of row 22 to column 1 of row 24, where the shell's prompt shows.
  ConWrite("\r\n");
  ConWrite("\r\n");
  EndProgram(0);
}
