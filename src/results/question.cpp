// The yes/no questions of the file actions: the copy's overwrite question
// and the erase question of the Delete key share one look and one answer.
#include "results/question.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/text_codes.h"
#include "results/layout.h"
#include "results/results.h"
#include "toolkit/screen.h"

namespace {
constexpr uint16_t kQuestionCol = 14;
}  // namespace

bool AskYesNo(std::string_view question, std::string_view subject) {
  WriteAt(kQuestionCol, layout::kStatusRow, kBlack, kYellow, question);
  const int cursorCol = kQuestionCol + static_cast<int>(question.size()) + 1;
  if (!subject.empty()) {
    // Just after the cursor's cell, up to column 79.
    const int subjectCol = cursorCol + 1;
    const int room = layout::kStatusWidth - subjectCol + 1;
    const std::string shown = CutFromLeft(subject, static_cast<std::size_t>(std::max(room, 0)));
    WriteAt(static_cast<uint16_t>(subjectCol), layout::kStatusRow, kBlack, kWhite, shown);
  }
  ErrorBeep();
  MoveCursor(cursorCol, layout::kStatusRow);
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
