// Test helpers for the search run: small fixture trees in a temporary host
// directory, and whole runs of the program in-process on them.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/run_sequence.h"
#include "driver/run_state.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "results/results.h"
#include "toolkit/state.h"
#include "tree/tree_state.h"

namespace search_test {

// Seconds since 1970 (UTC) of a calendar time; the fixture runs with TZ=UTC.
inline time_t UtcTime(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return timegm(&tm);
}

inline time_t DefaultStamp() { return UtcTime(1987, 3, 17, 12, 0); }

// A file of `size` bytes (sparse) stamped with `mtime`, its directories made.
inline void MakeFile(const std::filesystem::path& path, long long size, time_t mtime = DefaultStamp()) {
  std::filesystem::create_directories(path.parent_path());
  { std::ofstream(path, std::ios::binary); }
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
  struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The state of the subsystems below the driver back to its start values.
inline void ResetSubsystemStates() {
  Tree = TreeState{};
  Results = ResultsState{};
  Toolkit = ToolkitState{};
}

// A temporary host directory under /tmp, removed with the fixture, that
// serves as the drives of a test.
class TempTreeFixture : public ::testing::Test {
 protected:
  std::filesystem::path root;

  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    char pattern[] = "/tmp/mrv-search-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    ConsoleOpenForTest();
  }

  void TearDown() override {
    ResetSubsystemStates();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  // Sets the drives (a MRV_DRIVES text whose directories are relative to the
  // fixture's root, e.g. "C=c;D=d") and the working directory (relative too).
  void StartDos(const std::string& drives, const std::string& cwd) {
    std::string table;
    std::size_t start = 0;
    while (start <= drives.size()) {
      std::size_t end = drives.find(';', start);
      if (end == std::string::npos) end = drives.size();
      std::string entry = drives.substr(start, end - start);
      std::size_t eq = entry.find('=');
      std::filesystem::path dir = root / entry.substr(eq + 1);
      std::filesystem::create_directories(dir);
      if (!table.empty()) table += ';';
      table += entry.substr(0, eq + 1) + dir.string();
      start = end + 1;
    }
    std::filesystem::create_directories(root / cwd);
    std::string error;
    ASSERT_TRUE(DosStartForTest(table, (root / cwd).string(), &error)) << error;
  }

  // The report file's bytes in a host directory relative to the root.
  std::string Report(const std::string& dir) { return ReadBytes(root / dir / "MORVAL.OUT"); }

  bool ReportExists(const std::string& dir) { return std::filesystem::exists(root / dir / "MORVAL.OUT"); }
};

// Whole runs of the program in-process on the drives of TempTreeFixture.
class SearchFixture : public TempTreeFixture {
 protected:
  // The run variables (the name Run is taken by testing::Test inside a fixture).
  static RunState& RunVars() { return ::Run; }

  // Runs the program after start-up with these parameters, from the run
  // state's start values, and returns its exit code.  Keys and lines for the
  // console are pushed before.
  int RunProgram(const std::string& drives, const std::string& cwd, const std::vector<std::string>& args) {
    ::Run = RunState{};
    ResetSubsystemStates();
    StartDos(drives, cwd);
    DosSetArgsForTest(args);
    return RunToTheEnd();
  }

  // Runs the run sequence as it stands and returns its exit code.
  static int RunToTheEnd() {
    try {
      RunSequence();
    } catch (const ProgramEnded& end) {
      return end.code;
    }
    ADD_FAILURE() << "the run sequence returned";
    return -1;
  }

  // Each report line as "DIR NAME.EXT" (the blanks of Name and Ext left
  // out, "DIR NAME" without an extension), in the file's order; DOS paths
  // and names hold no blanks.
  static std::vector<std::string> ReportFiles(const std::string& report) {
    std::vector<std::string> files;
    std::size_t start = 0;
    while (start < report.size()) {
      std::size_t end = report.find("\r\n", start);
      if (end == std::string::npos) end = report.size();
      std::string line = report.substr(start, end - start);
      std::size_t first = line.find_first_not_of(' ');
      std::size_t dirEnd = line.find(' ', first);
      std::string file = line.substr(first, dirEnd - first) + " ";
      for (char c : line.substr(dirEnd + 3, 12))
        if (c != ' ') file += c;
      if (file.back() == '.') file.pop_back();  // no extension
      files.push_back(file);
      start = end + 2;
    }
    return files;
  }
};

}  // namespace search_test
