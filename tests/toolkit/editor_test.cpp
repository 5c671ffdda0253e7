// The field editor on the headless console with scripted keys.
#include "toolkit/editor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/toolkit_fixture.h"
#include "toolkit/error_line.h"

namespace {

using FieldEditor = ToolkitTest;

// Screen positions count from 1, so cell n of the field lies in column kCol + n - 1.
constexpr uint16_t kCol = 10, kRow = 5;
// Tones sounded by one edge beep and by one error line. The tests see just a running tone total,
// so they turn expected beeps into tones with these.
constexpr int kEdgeTones = 5, kErrorTones = 6;

// The way an edit ended. Each value stands for one exit flag in Toolkit, and the table test checks
// all four, so a second flag left set fails too.
enum class Flag { Enter, Next, Back, Esc };

// One scripted edit and what it must leave behind. The keys must end with one that leaves the
// field, since running out of keys ends the program by an exception.
struct EditCase {
  const char* name;
  std::string initial;
  uint16_t width;
  uint16_t upper;
  // 0 accepts an empty field and sets EmptyResult, 1 refuses it on Enter with the error line, and
  // 2 accepts it without setting EmptyResult.
  uint16_t required;
  std::string keys;
  std::string want;  // FieldResult
  Flag flag;
  // Also true for a result that starts with a blank in a field that is not required: " X" is
  // returned whole and still counts as empty.
  bool empty;  // EmptyResult
  int edgeBeeps;
  int errorLines;  // ERR400 shown
  // Stands last with a default so that rows using a blank fill can leave it out.
  std::string fill = " ";
};

std::string Repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// Built with a length, because a "\0" literal would be taken as a C string and give an empty one.
const std::string kNul(1, '\0');

// In width 5, three Rights from "AB" reach cell 4, so the typed c gives "AB C". In width 2, x and
// y fill the cells, then z and Right are refused with a beep each. Esc keeps the blank cell that
// was stepped over ("AB "), while Tab, Down and Enter trim it. After a refusal the next key just
// dismisses the message, even Esc, so the Z that follows overwrites the first cell of the restored
// "AB" and gives "ZB". H, M, K and P share their codes with the arrows' scan codes (72, 77, 75,
// 80) but must be typed.
const EditCase kCases[] = {
    {"enter at once", "README.TXT", 13, 1, 1, key::Enter, "README.TXT", Flag::Enter, false, 0, 0},
    {"right past the text, then typed", "AB", 5, 1, 1, Repeat(key::Right, 3) + "c" + key::Enter, "AB C", Flag::Enter,
     false, 0, 0},
    {"right at the last cell", "AB", 3, 1, 1, Repeat(key::Right, 3) + key::Enter, "AB", Flag::Enter, false, 1, 0},
    {"typing into the last cell, then more", "", 2, 0, 1, "xyz" + key::Right + key::Enter, "xy", Flag::Enter, false, 2,
     0},
    {"backspace after the last cell", "", 2, 0, 1, "xy" + key::Backspace + key::Esc, "x ", Flag::Esc, false, 0, 0},
    {"backspace in the middle", "ABCD", 6, 1, 1, Repeat(key::Right, 2) + key::Backspace + key::Esc, "A CD", Flag::Esc,
     false, 0, 0},
    {"backspace and left at the first cell", "AB", 4, 1, 1, key::Backspace + key::Left + key::Enter, "AB", Flag::Enter,
     false, 2, 0},
    {"left moves without changing", "ABC", 4, 1, 1, Repeat(key::Right, 2) + key::Left + "x" + key::Enter, "AXC",
     Flag::Enter, false, 0, 0},
    {"tab trims", "AB", 4, 1, 1, Repeat(key::Right, 3) + key::Tab, "AB", Flag::Next, false, 0, 0},
    {"down trims", "AB", 4, 1, 1, Repeat(key::Right, 3) + key::Down, "AB", Flag::Next, false, 0, 0},
    {"esc keeps the raw cells", "AB", 4, 1, 1, Repeat(key::Right, 3) + key::Esc, "AB ", Flag::Esc, false, 0, 0},
    {"up in an emptied required field", "AB", 4, 1, 1, Repeat(key::Right, 2) + Repeat(key::Backspace, 2) + key::Up,
     "  ", Flag::Back, false, 0, 0},
    {"shift-tab in an emptied required field", "AB", 4, 1, 1,
     Repeat(key::Right, 2) + Repeat(key::Backspace, 2) + key::ShiftTab, "  ", Flag::Back, false, 0, 0},
    {"upper on", "", 6, 1, 1, "a1.z" + key::Enter, "A1.Z", Flag::Enter, false, 0, 0},
    {"upper off", "", 6, 0, 1, "a1.z" + key::Enter, "a1.z", Flag::Enter, false, 0, 0},
    {"extended keys outside the table type code 0", "", 4, 1, 1, key::F1 + "x" + key::Home + key::Enter,
     kNul + "X" + kNul, Flag::Enter, false, 0, 0},
    {"keys typed ahead are all typed", "", 4, 1, 1, ".P" + key::Enter, ".P", Flag::Enter, false, 0, 0},
    {"ordinary letters of the scan codes are typed", "", 6, 1, 1, "HMKPO" + key::Enter, "HMKPO", Flag::Enter, false, 0,
     0},
    {"a control character is stored", "", 4, 1, 1, "\x07" + key::Enter, "\x07", Flag::Enter, false, 0, 0},
    {"not required, empty", "", 3, 1, 0, key::Enter, "", Flag::Enter, true, 0, 0},
    {"not required, leading blank", "", 3, 1, 0, " X" + key::Tab, " X", Flag::Next, true, 0, 0},
    {"required 2: neither", "", 3, 1, 2, key::Enter, "", Flag::Enter, false, 0, 0},
    {"fill character removed", "A.B.", 6, 1, 0, key::Enter, "AB", Flag::Enter, false, 0, 0, "."},
    {"leading blank with another fill", "", 3, 1, 0, " X" + key::Enter, " X", Flag::Enter, true, 0, 0, "."},
    {"width 0", "AB", 0, 1, 0, "x" + key::Right + key::Enter, "", Flag::Enter, true, 2, 0},
    {"a long initial text gives width cells", std::string(100, 'A'), 80, 1, 1, key::Enter, std::string(80, 'A'),
     Flag::Enter, false, 0, 0},
    {"required, emptied, refused then the initial text", "AB", 4, 1, 1,
     Repeat(key::Right, 2) + Repeat(key::Backspace, 2) + key::Enter + "q" + key::Enter, "AB", Flag::Enter, false, 0,
     1},
    {"required, leading blank refused", "AB", 4, 1, 1, " " + key::Enter + key::Esc + "Z" + key::Enter, "ZB",
     Flag::Enter, false, 0, 1},
};

TEST_F(FieldEditor, TableOfEdits) {
  for (const EditCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Clears the exit flags, the tone total and the screen of the previous row; without it the
    // counts would add up across rows.
    OpenToolkitConsole();
    // The whole script is queued before the call, because EditField does not return until it reads
    // a key that ends the edit.
    ConsolePushKeys(c.keys);
    EditField(c.initial, c.fill, kCol, kRow, 0, 15, c.width, c.upper, c.required);
    EXPECT_EQ(Toolkit.FieldResult, c.want);
    // The width bounds the result even when the initial text is longer, as with 100 characters in
    // a field of 80.
    EXPECT_LE(Toolkit.FieldResult.size(), c.width);
    EXPECT_EQ(Toolkit.EnterExit, c.flag == Flag::Enter);
    EXPECT_EQ(Toolkit.NextExit, c.flag == Flag::Next);
    EXPECT_EQ(Toolkit.BackExit, c.flag == Flag::Back);
    EXPECT_EQ(Toolkit.EscExit, c.flag == Flag::Esc);
    EXPECT_EQ(Toolkit.EmptyResult, c.empty);
    // Two edge beeps make 10 tones and one error line makes 6. The counts include refused keys as
    // well as moves past either end.
    EXPECT_EQ(ConsoleToneCount(), c.edgeBeeps * kEdgeTones + c.errorLines * kErrorTones);
    EXPECT_FALSE(KeyWaiting()) << "keys left over";
    EXPECT_EQ(CursorShapeNow(), CursorShape::Block);
  }
}

// Runs an edit of a required, upper-casing field in yellow on blue with
// `keys` and then Esc, which ends it where it stands: the screen and the
// cursor stay as they were while the editor waited for its next key.
void EditThenEsc(std::string_view initial, uint16_t width, const std::string& keys) {
  // The keys passed in must not end the edit themselves or leave an error message waiting, or the
  // added Esc would be left over or spent on the message. A failed assertion here returns from
  // this helper alone; the calling test goes on.
  ConsolePushKeys(keys + key::Esc);
  EditField(initial, " ", kCol, kRow, 1, 14, width, 1, 1);
  ASSERT_TRUE(Toolkit.EscExit);
}

TEST_F(FieldEditor, DrawsTheFieldInItsColoursWithTheBlockCursorOnTheFirstCell) {
  FillScreen('x');
  EditThenEsc("AB", 6, "");
  // Reads one column more on each side of the six cells: the x in columns 9 and 16 shows that the
  // field is drawn at its exact width.
  EXPECT_EQ(ScreenText(kCol - 1, kRow, 8), "xAB    x");
  // Column 15 is the last cell, a blank past the text, so the colours must cover the whole field
  // and not just "AB".
  EXPECT_EQ(ScreenCell(kCol + 5, kRow).attr, Attr(14, 1));
  EXPECT_EQ(CursorCol(), kCol);
  EXPECT_EQ(CursorRow(), kRow);
  EXPECT_EQ(CursorShapeNow(), CursorShape::Block);
}

TEST_F(FieldEditor, ALongInitialTextIsDrawnInFull) {
  FillScreen('x');
  EditThenEsc("ABCDEFGH", 3, "");
  // Width 3 limits the cells but not the first drawing: all eight characters appear, and the x
  // after them is the untouched background.
  EXPECT_EQ(ScreenText(kCol, kRow, 9), "ABCDEFGHx");
  EXPECT_EQ(Toolkit.FieldResult, "ABC");
}

TEST_F(FieldEditor, TheScreenFollowsTheCells) {
  struct ScreenCase {
    const char* name;
    std::string initial;
    uint16_t width;
    std::string keys;
    std::string shown;  // the field's columns
    int cursorCell;     // the cursor's column is kCol + cursorCell - 1
  };
  // Backspace from cell 3 blanks cell 2 and stays there, giving "A CD" with the cursor in column
  // 11. Once the last cell is typed the cursor stands one past the field: cell 4 of a width of 3,
  // column 13.
  const ScreenCase cases[] = {
      {"backspace does not close up", "ABCD", 4, Repeat(key::Right, 2) + key::Backspace, "A CD", 2},
      {"typed upper-cased over the cells", "ABCD", 4, key::Right + "xy", "AXYD", 4},
      {"after the last cell", "", 3, "abc", "ABC", 4},
      {"backspace after the last cell", "", 3, "abc" + key::Backspace, "AB ", 3},
      {"right and left move the cursor", "ABCD", 4, Repeat(key::Right, 3) + key::Left, "ABCD", 3},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenToolkitConsole();
    EditThenEsc(c.initial, c.width, c.keys);
    EXPECT_EQ(ScreenText(kCol, kRow, c.width), c.shown);
    EXPECT_EQ(CursorCol(), kCol + c.cursorCell - 1);
  }
}

TEST_F(FieldEditor, AnEmptyRequiredFieldShowsErr400AndWaitsForAKey) {
  // The x on both sides of the message later shows where it starts and ends.
  FillStatusRow('x');
  ConsolePushKeys(Repeat(key::Right, 2) + Repeat(key::Backspace, 2) + key::Enter);
  // The key script ends in the wait for the acknowledging key: Ctrl-Break
  // writes "^C" at the cursor and a line end, which scrolls row 25 up to 24.
  EXPECT_THROW(EditField("AB", " ", kCol, kRow, 1, 14, 4, 1, 1), ProgramEnded);
  // 57 columns are one x, the 53 characters of the message, the two of "^C" and one more x.
  EXPECT_EQ(ScreenText(1, 24, 57), "x" + ErrorText(400) + "^Cx");
  // The message takes over the field's own colours, yellow on blue.
  EXPECT_EQ(ScreenCell(2, 24).attr, Attr(14, 1));
  EXPECT_EQ(ConsoleToneCount(), kErrorTones);
  EXPECT_EQ(CursorShapeNow(), CursorShape::Hidden);
}

TEST_F(FieldEditor, AfterTheKeyRow25IsClearedAndTheInitialTextIsBack) {
  FillStatusRow('x');
  // The q acknowledges the message and is not typed, so the edit starts over with the initial text
  // and the added Esc can end it.
  EditThenEsc("AB", 4, Repeat(key::Right, 2) + Repeat(key::Backspace, 2) + key::Enter + "q");
  EXPECT_EQ(ScreenText(1, 25, 79), std::string(79, ' '));
  // Row 25 is cleared in black on black, so its cells differ in colour from the light grey on
  // black they were filled with.
  EXPECT_EQ(ScreenCell(1, 25).attr, Attr(0, 0));
  EXPECT_EQ(ScreenText(kCol, kRow, 4), "AB  ");
  EXPECT_EQ(CursorCol(), kCol);
  EXPECT_EQ(CursorShapeNow(), CursorShape::Block);
  EXPECT_EQ(Toolkit.FieldResult, "AB");
}

TEST_F(FieldEditor, RefusedKeysAreRefusedOnlyWhereTheyWouldBeTyped) {
  struct RefusalCase {
    const char* name;
    bool on;
    std::string chars, scans, keys, want;
    int edgeBeeps;
  };
  // Entries are a # and a decimal code, found by plain text search: code 6 is looked up as "#6",
  // which "#65" contains, so it is refused. Its literal is split from "C" because \x06C would be
  // read as one escape. In the last row Enter (13), Backspace (8) and Left (75) are listed yet
  // still act, since the list is asked just for keys about to be typed.
  const RefusalCase cases[] = {
      {"off: nothing refused", false, "#65", "#59", "AB" + key::F1 + key::Enter, "AB" + kNul, 0},
      {"a listed character", true, "#65", "", "AB" + key::Enter, "B", 1},
      {"a listed scan code", true, "", "#59", "A" + key::F1 + key::Enter, "A", 1},
      {"a substring: #65 lists 6", true, "#65", "", "\x06" "C" + key::Enter, "C", 1},
      {"the keys of the table still act", true, "#13#8", "#75", "AB" + key::Backspace + key::Left + key::Enter, "A",
       0},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenToolkitConsole();
    // The refusal settings have to follow OpenToolkitConsole, which puts Toolkit back to its start
    // values and would wipe them.
    Toolkit.RefusalOn = c.on;
    Toolkit.RefusedChars = c.chars;
    Toolkit.RefusedScans = c.scans;
    ConsolePushKeys(c.keys);
    // The field is not required here, so tones can come from edge beeps alone and never from the
    // error line.
    EditField("", " ", kCol, kRow, 0, 15, 6, 1, 0);
    EXPECT_EQ(Toolkit.FieldResult, c.want);
    EXPECT_EQ(ConsoleToneCount(), c.edgeBeeps * kEdgeTones);
  }
}

}  // namespace
