// A filesystem that fills up while MORVAL.OUT is written and while a file is
// copied, with the disk looked at afterwards.  Each test runs on a small
// tmpfs where the process may mount one (as root), and always with a file
// size limit as well.
#include <gtest/gtest.h>

#include <string>

#include "support/reliability_fixture.h"
#include "support/results_fixture.h"

namespace {

using namespace reliability_test;
using search_test::MakeFile;

constexpr std::size_t kCapacity = 32 * 1024;

class FullDiskTest : public ReliabilityFixture, public ::testing::WithParamInterface<FullDiskKind> {};

// 2,000 matches make a report of 152,000 bytes, far more than fits.
TEST_P(FullDiskTest, ReportStopsWithRunTimeError101AndKeepsTheLinesBefore) {
  for (int dir = 0; dir < 4; ++dir)
    for (int n = 0; n < 500; ++n) MakeFile(root / "c" / ("D" + std::to_string(dir)) / ("F" + std::to_string(n) + ".TXT"), 1);
  ASSERT_EQ(RunProgram("C=c;W=w", "w", {"*.TXT", "/C", "/D"}), 0);
  const std::string whole = Report("w");
  ASSERT_EQ(whole.size(), 2000u * 76u);

  FullDisk disk(GetParam(), root / "full", kCapacity);
  if (!disk.Available()) GTEST_SKIP() << "no right to mount a tmpfs here";
  disk.Fill();
  const int code = RunProgram("C=c;W=full", "full", {"*.TXT", "/C", "/D"});
  disk.Lift();

  EXPECT_EQ(code, 101);
  const std::string kept = Report("full");
  EXPECT_GT(kept.size(), 0u) << "nothing of the report stayed";
  EXPECT_LE(kept.size(), kCapacity);
  EXPECT_EQ(kept, whole.substr(0, kept.size())) << "the lines before the full disk were not kept as written";
  bool reported = false;
  for (int row = 1; row <= 25; ++row) reported |= ScreenRowText(row).find("Runtime error 101 at ") != std::string::npos;
  EXPECT_TRUE(reported) << "no run-time error report on the screen";
  // Below the report, standard error names the file and the host's reason.
  const std::vector<std::string> notes = EndNoteLines();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0] == "mrv: MORVAL.OUT: No space left on device" || notes[0] == "mrv: MORVAL.OUT: File too large")
      << notes[0];
}

TEST_P(FullDiskTest, CopyShowsTheErrorLineOf101AndLeavesTheSourceAlone) {
  std::string bytes(100000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  WriteHost(root / "c" / "BIG.BIN", bytes);
  FullDisk disk(GetParam(), root / "full", kCapacity);
  if (!disk.Available()) GTEST_SKIP() << "no right to mount a tmpfs here";
  StartDos("C=c;F=full", "c");
  ListMatches("*.BIN");
  const uint16_t row = RowOf("BIG.BIN");
  ASSERT_NE(row, 0);

  disk.Fill();
  Act(CopyRow, row, results_test::Retype("F:\\BIG.BIN", 7));
  disk.Lift();

  EXPECT_EQ(ScreenRowText(25).substr(0, 37), "DOS101 Disk Write Error              ");
  EXPECT_EQ(results_test::RowSpan(23, 2, 13), "ALT F1 Erase") << "the key bar is not back";
  EXPECT_EQ(search_test::ReadBytes(root / "c" / "BIG.BIN"), bytes) << "the source changed";
  const std::string copied = search_test::ReadBytes(root / "full" / "BIG.BIN");
  EXPECT_GT(copied.size(), 0u) << "the copy did not begin";
  EXPECT_LE(copied.size(), kCapacity);
  EXPECT_EQ(copied, bytes.substr(0, copied.size())) << "the target holds something else than the start of the source";
  EXPECT_EQ(Results.ResultRows[row].Mark, "*") << "the row changed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullDiskTest, ::testing::Values(FullDiskKind::SmallTmpfs, FullDiskKind::FileSizeLimit),
                         [](const auto& info) { return std::string(FullDiskName(info.param)); });

}  // namespace
