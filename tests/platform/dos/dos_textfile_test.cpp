// Text files on disk: line ends, long lines, code 26, buffering, refusals.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/dos.h"
#include "support/dos_fixture.h"

namespace {

class DosTextFile : public DosTest {
 protected:
  // The lines read from a file holding `bytes`, each as [text].
  std::string Lines(std::string_view bytes) {
    PutFile(root / "t.txt", bytes);
    TextFile f;
    TextBind(f, "C:\\T.TXT");
    TextOpenRead(f);
    std::string out;
    int guard = 0;
    while (!TextAtEnd(f) && ++guard < 100000) out.append("[").append(TextReadLine(f)).append("]");
    TextClose(f);
    EXPECT_EQ(IoCode(), 0);
    return out;
  }
};

TEST_F(DosTextFile, LineEnds) {
  struct Case {
    std::string bytes;
    std::string lines;
  };
  const Case cases[] = {
      {"", ""},
      {"one", "[one]"},
      {"a\rb\r", "[a][b]"},
      {"a\r\nb\r\n", "[a][b]"},
      {"a\nb\n", "[a][b]"},
      {"a\n\nb", "[a][][b]"},
      {"a\r\rb", "[a][][b]"},
      {"a\n\rb", "[a][][b]"},
      {"a\r\n\nb", "[a][][b]"},
      {"a\rb\x1A" "after\r", "[a][b]"},
      {"\x1A" "never", ""},
      {std::string("nul\0in", 6) + "\n", "[" + std::string("nul\0in", 6) + "]"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (char ch : c.bytes) {
      if (ch < 32) shown.append("\\").append(std::to_string(ch));
      else shown += ch;
    }
    EXPECT_EQ(Lines(c.bytes), c.lines) << shown;
  }
}

TEST_F(DosTextFile, LongLineKeeps255AndSkipsTheRest) {
  std::string line300(300, 'x');
  line300[254] = 'E';
  line300[255] = 'Z';
  EXPECT_EQ(Lines(line300 + "\r\nnext\n"), "[" + line300.substr(0, 255) + "][next]");
  // A line ending exactly at the buffer size and lines across buffer edges.
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  std::string read = Lines(many);
  EXPECT_EQ(read.substr(0, 16), "[line 0][line 1]");
  EXPECT_NE(read.find("[line 19999]"), std::string::npos);
  EXPECT_EQ(std::count(read.begin(), read.end(), '['), 20000);
}

// A longer keep, as the browser asks for UTF-8 text: the line kept up to
// it, also across the 64 KB buffer's edge, and the rest skipped.
TEST_F(DosTextFile, ReadLineIntoKeepsAsManyBytesAsAsked) {
  std::string text = std::string(65000, 'a') + "\n";
  std::string crossing;
  for (int i = 0; i < 1500; ++i) crossing += static_cast<char>('A' + i % 26);
  text += crossing + "\r\nlast\n";
  PutFile(root / "t.txt", text);
  TextFile f;
  TextBind(f, "C:\\T.TXT");
  TextOpenRead(f);
  std::string line;
  TextReadLineInto(f, line, 70000);
  EXPECT_EQ(line.size(), 65000u);
  TextReadLineInto(f, line, 1023);
  EXPECT_EQ(line, crossing.substr(0, 1023));
  TextReadLineInto(f, line, 1023);
  EXPECT_EQ(line, "last");
  EXPECT_TRUE(TextAtEnd(f));
  TextClose(f);
  EXPECT_EQ(IoCode(), 0);
}

TEST_F(DosTextFile, WritesAreBufferedAndWrittenOnClose) {
  TextFile f;
  TextBind(f, "C:\\OUT.TXT");
  TextCreate(f);
  std::string expect;
  for (int i = 0; i < 5000; ++i) {
    TextWrite(f, std::to_string(i), 6);
    TextWriteLineEnd(f);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%6d\r\n", i);
    expect += buf;
  }
  TextClose(f);
  ASSERT_EQ(IoCode(), 0);
  EXPECT_EQ(GetFile(root / "OUT.TXT"), expect);
  // Create empties an existing file.
  TextCreate(f);
  TextClose(f);
  EXPECT_EQ(GetFile(root / "OUT.TXT"), "");
}

TEST_F(DosTextFile, FullDiskSurfacesAs101) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // /dev/full is no plain file, so it cannot be opened as one: the open
  // file's descriptor is swapped for it, and every write then fails.
  TextFile f;
  TextBind(f, "C:\\FULL.TXT");
  TextCreate(f);
  ASSERT_EQ(IoCode(), 0);
  int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  int fd = -1;
  for (int candidate = 3; candidate < 1024; ++candidate) {
    std::string link = "/proc/self/fd/" + std::to_string(candidate);
    std::error_code ec;
    if (std::filesystem::read_symlink(link, ec) == root / "FULL.TXT") fd = candidate;
  }
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::dup2(full, fd), fd);
  ::close(full);
  TextWrite(f, std::string(100000, 'x'));
  EXPECT_EQ(IoCode(), 101) << "a write past the buffer reports at the write";
  TextClose(f);
  IoCode();
  TextCreate(f);
  TextWrite(f, "small");
  EXPECT_EQ(IoCode(), 0);
}

TEST_F(DosTextFile, OpenRefusesWhatIsNoPlainFile) {
  std::filesystem::create_directory(root / "dir");
  ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0644), 0);
  struct Case {
    const char* dos;
    int code;
  };
  const Case cases[] = {{"C:\\DIR", 5}, {"C:\\FIFO", 5}, {"C:\\MISSING", 2}};
  for (const Case& c : cases) {
    auto start = std::chrono::steady_clock::now();
    TextFile f;
    TextBind(f, c.dos);
    TextOpenRead(f);
    EXPECT_EQ(IoCode(), c.code) << c.dos;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.dos;
  }
}

TEST_F(DosTextFile, CreateDoesNotFollowALinkAtItsName) {
  PutFile(root / "precious", "keep me");
  std::filesystem::create_symlink(root / "precious", root / "MORVAL.OUT");
  TextFile f;
  TextBind(f, "C:\\MORVAL.OUT");
  TextCreate(f);
  EXPECT_EQ(IoCode(), 5);
  EXPECT_EQ(GetFile(root / "precious"), "keep me");
  // A FIFO at the name must not block the create either.
  ASSERT_EQ(::mkfifo((root / "pipe.out").c_str(), 0644), 0);
  TextBind(f, "C:\\PIPE.OUT");
  TextCreate(f);
  EXPECT_EQ(IoCode(), 5);
}

TEST_F(DosTextFile, CodesForWrongUse) {
  TextFile f;
  TextWrite(f, "x");
  EXPECT_EQ(IoCode(), 103) << "unbound, never opened";
  TextCreate(f);
  EXPECT_EQ(IoCode(), 102);
  PutFile(root / "in.txt", "a\n");
  TextBind(f, "C:\\IN.TXT");
  TextReadLine(f);
  EXPECT_EQ(IoCode(), 103);
  TextOpenRead(f);
  TextWrite(f, "x");
  EXPECT_EQ(IoCode(), 105);
  TextClose(f);
  TextClose(f);
  EXPECT_EQ(IoCode(), 103);
  TextBind(f, "C:\\OUT.TXT");
  TextCreate(f);
  TextReadLine(f);
  EXPECT_EQ(IoCode(), 104);
  // While a code is pending, reads and writes do nothing.
  SetIoCode(100);
  TextWrite(f, "lost");
  TextClose(f);
  EXPECT_EQ(IoCode(), 100);
  EXPECT_EQ(GetFile(root / "OUT.TXT"), "");
  TextOpenRead(f);
  SetIoCode(5);
  EXPECT_EQ(TextReadLine(f), "");
  EXPECT_TRUE(TextAtEnd(f));
  EXPECT_EQ(IoCode(), 5);
  EXPECT_EQ(TextReadLine(f), "");
  TextClose(f);
}

}  // namespace
