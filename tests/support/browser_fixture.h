// Test support for the browser: a temporary directory as drive C, the
// headless console, fixture files and the keys in ReadKeyChar form.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"

namespace browser_test {

// Keys in ReadKeyChar form: extended keys are 0 and their scan code.
inline const std::string kPgDn("\0\x51", 2);
inline const std::string kPgUp("\0\x49", 2);
inline const std::string kRight("\0\x4D", 2);
inline const std::string kLeft("\0\x4B", 2);
inline const std::string kHome("\0\x47", 2);
inline const std::string kEnd("\0\x4F", 2);
inline const std::string kEsc("\x1B");

// Colour attributes as the screen stores them (background << 4 | foreground).
inline constexpr uint8_t kWhiteOnBlue = 0x1F;
inline constexpr uint8_t kBlueOnBlue = 0x11;
inline constexpr uint8_t kWhiteOnBlack = 0x0F;
inline constexpr uint8_t kGreyOnBlack = 0x07;
inline constexpr uint8_t kWhiteOnRed = 0x4F;

// "line 1" to "line n", each ended by `end`.
inline std::string NumberedLines(int n, const std::string& end = "\r\n") {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + end;
  return text;
}

// A test name made of the letters and digits of a case's label.
inline std::string CaseName(const std::string& label) {
  std::string name;
  for (char ch : label) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// `text` padded with blanks to a whole screen row.
inline std::string Row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Each test: a fresh temporary directory as drive C (and the current
// directory), the headless console reset, no code pending.
class BrowserFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mrv-browser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::string error;
    ASSERT_TRUE(DosStartForTest("C=" + dir_, dir_, &error)) << error;
    ConsoleOpenForTest();
    IoCode();
  }

  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes `bytes` to the host file `name` in the temporary directory and
  // returns its DOS name on drive C.
  std::string MakeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    return "C:\\" + name;
  }

  // The host path of `name` in the temporary directory.
  std::string HostPath(const std::string& name) const { return dir_ + "/" + name; }

  // The attribute of every cell of `row`, or -1 when they differ.
  static int RowAttr(int row) {
    const uint8_t attr = ScreenCell(1, row).attr;
    for (int col = 2; col <= 80; ++col)
      if (ScreenCell(col, row).attr != attr) return -1;
    return attr;
  }

  // Row 1 from column 70 on, without trailing blanks: "Page   1".
  static std::string PageLabel() {
    std::string label = ScreenRowText(1).substr(69);
    return label.substr(0, label.find_last_not_of(' ') + 1);
  }

  std::string dir_;
};

}  // namespace browser_test
