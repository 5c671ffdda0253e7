// The error line: one message for each DOS, file and field error code.
#include "toolkit/error_line.h"

#include <string_view>

#include "platform/console.h"
#include "platform/dos.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"

namespace {

// One entry of the lookup table: ErrorText searches by code and hands out a copy of the text. The
// view refers to a string literal, so it stays valid for the whole run.
struct ErrorMessage {
  int16_t code;
  std::string_view text;
};

// The DOS texts are 37 characters each, trailing blanks included.
constexpr ErrorMessage kMessages[] = {
  {2, "DOS002 File Was Not Found            "},
  {3, "DOS003 Path Was Not Found            "},
  {5, "DOS005 File Access Denied            "},
  {6, "DOS006 Invalid File Handle           "},
  {8, "DOS008 Not Enough memory             "},
  {12, "DOS012 Invalid File Access CD        "},
  {15, "DOS015 Invalid Drive Number          "},
  {16, "DOS016 Cannot Remove Dir             "},
  {17, "DOS017 Invalid Rename Request        "},
  {100, "DOS100 Disk Read Error               "},
  {101, "DOS101 Disk Write Error              "},
  {102, "DOS102 File Not Assigned             "},
  {103, "DOS103 File Not Open                 "},
  {104, "DOS104 File Not Open For I/          "},
  {105, "DOS105 File Not Open For  /O         "},
  {106, "DOS106 Invalid numeric Format        "},
  {150, "DOS150 Disk is Write Protected       "},
  {151, "DOS151 Unknown Unit                  "},
  {152, "DOS152 Drive Not Ready               "},
  {153, "DOS153 Unknown Command               "},
  {154, "DOS154 CRC Error In Data             "},
  {155, "DOS155 Bad Drive Request S/L         "},
  {156, "DOS156 Disk Seek Error               "},
  {157, "DOS157 Unknown Media Type            "},
  {158, "DOS158 Sector Not Found              "},
  {159, "DOS159 Printer Out Of Paper          "},
  {160, "DOS160 Device Write Fault            "},
  {161, "DOS161 Device Read Fault             "},
  {162, "DOS162 Hardware Failure              "},
  {400, "ERR400 Field is required  - Press Any Key To Continue"},
};

}  // namespace

// Scans the table from the top and returns the first match, so the entries need no order, but a
// second entry with the same code would never be reached.
std::string ErrorText(int16_t code) {
  for (const ErrorMessage& message : kMessages)
    if (message.code == code) return std::string(message.text);
  // The number is not padded to three digits as in the table: code 4 gives "DOS4 Unknown Error"
  // and its trailing blanks.
  std::string text = "DOS";
  text += std::to_string(code);
  text += " Unknown Error           ";
  return text;
}

// Overwrites only as many cells as the text has, so the caller blanks the row; the 53-character
// ERR400 text from column 2 ends at column 54. The colours stay set afterwards.
void ShowErrorLine(int16_t code, uint16_t col, uint16_t row, uint16_t back, uint16_t fore, uint16_t beep) {
  SetBack(back);
  SetFore(fore);
  MoveTo(col, row);
  // The tone comes first; the text shows when the sweep is over.
  if (beep == 1) ErrorBeep();
  MoveTo(col, row);
  TextWrite(Toolkit.ConsoleOut, ErrorText(code));
  IoCheck();
  // The field editor reports an empty required field with its block cursor still on; this hides it
  // until the edit restarts.
  CursorOff();
}
