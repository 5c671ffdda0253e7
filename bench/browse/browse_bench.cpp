// Times the browser's End and PgUp on a text file of a million lines, run on
// the headless console with scripted keys, against `wc -l` on the same file.
//
//   browse_bench [lines] [runs] [utf8]
//
// With "utf8" the log's words include accented letters and a dash written
// as UTF-8 (about one line in three holds one), so the browser shows the
// file as its characters.
// Writes the file to a temporary directory, warms the page cache, then for
// each run times three `wc -l` passes, one pass of the DOS layer's text
// reader alone (what every browser pass costs at least), End (Browse counts the lines, then
// reads to the last page) and PgUp from the last page (a reread to 42 lines
// before the end).  Prints the best and median of the runs and the ratios
// to the targets: End at most 3x three wc passes, PgUp at most 1.5x one.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/session.h"
#include "platform/console.h"
#include "platform/dos.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lines in the shape of a program's log: varied lengths around 60
// characters, CR LF ends, a few lines longer than 255 characters.
void WriteLog(const std::string& path, long lines, bool utf8) {
  static const char* const kPlain[] = {"request", "served", "from", "cache", "worker", "queue", "flushed",
                                       "retry", "timeout", "client", "session", "closed", "opened", "bytes"};
  // d\xC3\xA9j\xC3\xA0 is "deja" with its accents, \xE2\x80\x94 an em dash.
  static const char* const kUtf8[] = {"request", "served", "d\xC3\xA9j\xC3\xA0", "cache", "worker", "queue", "flushed",
                                      "retry", "\xE2\x80\x94", "client", "caf\xC3\xA9", "closed", "opened", "bytes"};
  const char* const* kWords = utf8 ? kUtf8 : kPlain;
  std::ofstream out(path, std::ios::binary);
  std::string line;
  unsigned seed = 12345;
  for (long i = 1; i <= lines; ++i) {
    char head[64];
    std::snprintf(head, sizeof head, "2024-05-17 %02ld:%02ld:%02ld.%03ld INFO [w%02ld] %07ld", (i / 3600000) % 24,
                  (i / 60000) % 60, (i / 1000) % 60, i % 1000, i % 16, i);
    line = head;
    seed = seed * 1103515245u + 12345u;
    int words = 1 + (seed >> 16) % 7;
    if (i % 5000 == 0) words = 60;  // now and then a line longer than 255 characters
    for (int w = 0; w < words; ++w) {
      seed = seed * 1103515245u + 12345u;
      line += ' ';
      line += kWords[(seed >> 16) % 14];
    }
    line += "\r\n";
    out << line;
  }
}

double TimeWc(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char wc[] = "wc";
  char dashL[] = "-l";
  std::string file = path;
  char* argv[] = {wc, dashL, file.data(), nullptr};
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ) != 0) {
    std::perror("wc");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = MsSince(start);
  posix_spawn_file_actions_destroy(&actions);
  return ms;
}

double TimeKey(const std::string& key) {
  ConsolePushKeys(key);
  const Clock::time_point start = Clock::now();
  BrowseKey();
  return MsSince(start);
}

// One pass over the file through the DOS layer's text reader alone, with
// nothing of the browser: the floor under every browser pass.
double TimeReaderPass(const std::string& dosName) {
  TextFile file;
  TextBind(file, dosName);
  const Clock::time_point start = Clock::now();
  TextOpenRead(file);
  long lines = 0;
  while (!TextAtEnd(file)) {
    TextReadLine(file);
    ++lines;
  }
  TextClose(file);
  const double ms = MsSince(start);
  if (IoCode() != 0 || lines == 0) std::exit(1);
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void PrintRow(const char* label, const std::vector<double>& v) {
  std::printf("%-22s %10.1f %10.1f %10.1f\n", label, Best(v), Median(v), Worst(v));
}

}  // namespace

int main(int argc, char** argv) {
  const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  const bool utf8 = argc > 3 && std::string(argv[3]) == "utf8";
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mrv-browse-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) return 1;
  const std::string dir = pattern;
  const std::string path = dir + "/BIG.LOG";
  WriteLog(path, lines, utf8);
  const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;

  ConsoleOpenForTest();
  std::string error;
  if (!DosStartForTest("C=" + dir, dir, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  TimeWc(path);  // the page cache holds the file from here on
  if (StartBrowse("C:\\BIG.LOG") != 0) {
    std::fprintf(stderr, "the file did not open\n");
    return 1;
  }

  const std::string kEnd("\0\x4F", 2);
  const std::string kPgUp("\0\x49", 2);
  std::vector<double> wc3, reader, end, pgUp;
  for (int run = 0; run < runs; ++run) {
    wc3.push_back(TimeWc(path) + TimeWc(path) + TimeWc(path));
    reader.push_back(TimeReaderPass("C:\\BIG.LOG"));
    end.push_back(TimeKey(kEnd));
    pgUp.push_back(TimeKey(kPgUp));
  }
  ConsolePushKeys("\x1B");
  BrowseKey();
  std::filesystem::remove_all(dir);

  const double wcMedian = Median(wc3);
  std::printf("file: %ld lines, %.1f MB, %s, %d runs\n", lines, megabytes, utf8 ? "UTF-8" : "ASCII", runs);
  std::printf("%-22s %10s %10s %10s\n", "", "best ms", "median ms", "worst ms");
  PrintRow("3 x wc -l", wc3);
  PrintRow("1 x DOS text reader", reader);
  PrintRow("End (Browse)", end);
  PrintRow("PgUp near the end", pgUp);
  const double endRatio = Median(end) / wcMedian;
  const double pgUpRatio = Median(pgUp) / (wcMedian / 3);
  std::printf("End / (3 x wc -l)   = %.2f  (target at most 3.0)\n", endRatio);
  std::printf("PgUp / (1 x wc -l)  = %.2f  (target at most 1.5)\n", pgUpRatio);
  return 0;
}
