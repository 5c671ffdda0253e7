// The yes/no questions of the file actions: the copy's overwrite question
// and the erase question of the Delete key share one look and one answer.
#include "results/question.h"

#include "platform/console.h"
#include "platform/text_codes.h"
#include "results/layout.h"
#include "toolkit/screen.h"

namespace {
constexpr uint16_t kQuestionCol = 14;
}  // namespace

bool AskYesNo(std::string_view question) {
  WriteAt(kQuestionCol, layout::kStatusRow, kBlack, kYellow, question);
  ErrorBeep();
  MoveCursor(kQuestionCol + static_cast<int>(question.size()) + 1, layout::kStatusRow);
  CursorOn();
  for (;;) {
    uint8_t keyChar = 0;
    uint8_t keyScan = 0;
    ReadKeyPair(keyChar, keyScan);
    if (keyChar == 'Y' || keyChar == 'y') return true;
    if (keyChar == 'N' || keyChar == 'n' || keyChar == kKeyEsc) return false;
    ErrorBeep();
  }
}
