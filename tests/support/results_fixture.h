// Fixtures for the results list: a headless console with ConsoleOut open and
// a reset row table, and, for the file actions, a drive C: on a temporary
// host directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "results/results.h"
#include "toolkit/state.h"
#include "tree/found_entry.h"

namespace results_test {

// An extended key in ReadKeyChar form: 0 and the scan code.
inline std::string ExtendedKey(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

inline const std::string kDown = ExtendedKey(80);
inline const std::string kUp = ExtendedKey(72);
inline const std::string kAltF1 = ExtendedKey(104);
inline const std::string kDelete = ExtendedKey(83);
inline const std::string kF2 = ExtendedKey(60);
inline const std::string kF3 = ExtendedKey(61);
inline const std::string kF4 = ExtendedKey(62);
inline const std::string kEsc = "\x1b";
inline const std::string kEnter = "\r";

// A key pressed `times` times.
inline std::string Repeat(const std::string& key, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += key;
  return out;
}

// A match as the directory search formats it: Name blank-filled to 8, Ext
// three blanks for a name without a dot.
inline FoundEntry Match(const std::string& dir, const std::string& fileName, const std::string& size = "1,234",
                        const std::string& date = "03-17-87", const std::string& time = "12:00") {
  FoundEntry e;
  e.Dir = dir;
  const std::size_t dot = fileName.find('.');
  e.Name = fileName.substr(0, std::min<std::size_t>(dot, 8));
  e.Ext = dot == std::string::npos ? "   " : fileName.substr(dot + 1, 3);
  e.Name.resize(8, ' ');
  e.Size = size;
  e.Date = date;
  e.Time = time;
  return e;
}

// Keys that overwrite a field holding `oldLength` characters with `text`,
// blank the rest and press Enter.
inline std::string Retype(const std::string& text, std::size_t oldLength) {
  std::string keys = text;
  if (text.size() < oldLength) keys += std::string(oldLength - text.size(), ' ');
  return keys + kEnter;
}

// Every cell of the screen, row by row.
inline std::vector<Cell> Snapshot() {
  std::vector<Cell> cells;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) cells.push_back(ScreenCell(col, row));
  return cells;
}

// Rows 1 to `rows` the same, character and colour, on both screens.
inline bool SameRows(const std::vector<Cell>& a, const std::vector<Cell>& b, int rows = 25) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(rows) * 80; ++i)
    if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
  return true;
}

// The attribute byte of a foreground on a background.
inline uint8_t Attr(int back, int fore) { return static_cast<uint8_t>(back << 4 | fore); }

// The characters of a row from column `from` to column `to`.
inline std::string RowSpan(int row, int from, int to) { return ScreenRowText(row).substr(from - 1, to - from + 1); }

class ResultsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConsoleOpenForTest();
    Toolkit = ToolkitState{};
    BindConsole(Toolkit.ConsoleOut);
    TextCreate(Toolkit.ConsoleOut);
    ASSERT_EQ(IoCode(), 0);
    Results = ResultsState{};
    ResetRows();
  }

  // Hands `count` matches named F<n>.TXT in `dir` to AddResultRow as the
  // search does.  The keys for the key loop of every page that fills must be
  // scripted before.
  static void AddMatches(int count, const std::string& dir = "C:\\DATA", int first = 1) {
    for (int n = first; n < first + count; ++n) AddResultRow(Match(dir, "F" + std::to_string(n) + ".TXT"));
  }

  // Opens the final page as the run sequence does after the search.
  static void OpenFinalPage() { OpenPage(PageEnd::Final); }

  // Runs the key loop on the page with these keys, then Enter.
  static void RunKeys(const std::string& keys) {
    ConsolePushKeys(keys + kEnter);
    ListKeys();
  }
};

// A drive C: on a fresh temporary host directory (the current directory is
// its root).
class ResultsDiskTest : public ResultsScreenTest {
 protected:
  void SetUp() override {
    ResultsScreenTest::SetUp();
    // One directory per process and test, so parallel runs never meet.
    root_ = std::filesystem::temp_directory_path() /
            ("mrv_results_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::string error;
    ASSERT_TRUE(DosStartForTest("C=" + root_.string(), root_.string(), &error)) << error;
  }

  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ec))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }

  // Lists these files of DOS directory `dir` as the final page, row 4 lit.
  static void ListPage(const std::string& dir, const std::vector<std::string>& fileNames) {
    for (const std::string& name : fileNames) AddResultRow(Match(dir, name));
    OpenFinalPage();
  }

  std::filesystem::path Host(const std::string& relative) const { return root_ / relative; }

  void WriteFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(Host(relative).parent_path());
    std::ofstream out(Host(relative), std::ios::binary);
    out << bytes;
  }

  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

  void MakeReadOnly(const std::string& relative) const {
    std::filesystem::permissions(Host(relative),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
  }

  std::filesystem::path root_;
};

}  // namespace results_test
