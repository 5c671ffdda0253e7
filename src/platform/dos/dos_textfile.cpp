// Text files: bound to a DOS name or to the console; line reading with CR,
// CR LF or LF line ends up to code 26; buffered reading and writing.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos/dos_hostio.h"
#include "platform/dos/dos_readahead.h"
#include "platform/dos/dos_resolve.h"
#include "platform/dos/dos_state.h"

namespace {
constexpr std::size_t kTextBuffer = 64 * 1024;
constexpr std::size_t kMaxLine = 255;
constexpr char kEndOfText = 26;

enum class Binding { None, Name, Console, StandardOutput };
enum class Mode { Closed, Input, Output };
}  // namespace

struct TextFileImpl {
  Binding binding = Binding::None;
  Mode mode = Mode::Closed;
  std::string name;  // the DOS name bound
  std::string hostPath;  // where it was opened on the host, for messages
  int fd = -1;
  std::unique_ptr<char[]> buffer;
  std::size_t pos = 0;  // next byte to read
  std::size_t len = 0;  // bytes in the buffer
  bool hostEnd = false; // the host file has no more bytes to give
  bool failed = false;  // a write failed: what is buffered is dropped
};

namespace {
// The files open for output on the host, so that the end of the program can
// write out what they hold: an interrupted run keeps every line it wrote.
// Never destroyed: files of static storage leave it when they are destroyed,
// which may be after any static of this file.
std::vector<TextFileImpl*>& OpenOutputs() {
  static auto* files = new std::vector<TextFileImpl*>;
  return *files;
}

void ForgetOutput(TextFileImpl* t) {
  auto& files = OpenOutputs();
  files.erase(std::remove(files.begin(), files.end(), t), files.end());
}
}  // namespace

namespace {
// Lets go of the host file; the standard output itself stays open.
void CloseDescriptor(TextFileImpl& t) {
  if (t.fd >= 0 && t.binding != Binding::StandardOutput) ::close(t.fd);
  t.fd = -1;
}
}  // namespace

TextFile::TextFile() : impl(std::make_unique<TextFileImpl>()) {}

TextFile::~TextFile() {
  if (!impl) return;
  ForgetOutput(impl.get());
  CloseDescriptor(*impl);
}
TextFile::TextFile(TextFile&&) noexcept = default;
TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    if (impl) {
      ForgetOutput(impl.get());
      CloseDescriptor(*impl);
    }
    impl = std::move(other.impl);
  }
  return *this;
}

namespace {
// A moved-from file gets a fresh state so every call stays safe.
TextFileImpl& State(TextFile& f) {
  if (!f.impl) f.impl = std::make_unique<TextFileImpl>();
  return *f.impl;
}

void CloseHost(TextFileImpl& t) {
  ForgetOutput(&t);
  CloseDescriptor(t);
  t.buffer.reset();
  t.pos = t.len = 0;
  t.hostEnd = false;
  t.failed = false;
}

// Sends the buffered output to the file; a failure leaves 101 pending.
bool FlushOutput(TextFileImpl& t) {
  if (t.failed) return false;
  if (t.len == 0) return true;
  if (WriteAll(t.fd, t.buffer.get(), t.len) != t.len) {
    t.failed = true;
    t.len = 0;
    SetIoFault(101, t.hostPath, true, errno);
    return false;
  }
  t.len = 0;
  return true;
}

// Refills the input buffer when it is used up.  False at the host end.
bool FillInput(TextFileImpl& t) {
  if (t.pos < t.len) return true;
  if (t.hostEnd) return false;
  // A line can run for a terabyte (a sparse file): Ctrl-C ends the read
  // between two buffers.
  ConsolePoll();
  t.pos = t.len = 0;
  ssize_t n = ReadFull(t.fd, t.buffer.get(), kTextBuffer);
  if (n < 0) {
    SetIoFault(DosCodeFromErrno(errno, false), t.hostPath, true, errno);
    t.hostEnd = true;
    return false;
  }
  t.len = static_cast<std::size_t>(n);
  if (t.len < kTextBuffer) t.hostEnd = true;
  return t.len > 0;
}

// The next byte without taking it; -1 at the end of the text.
int PeekByte(TextFileImpl& t) {
  if (!FillInput(t)) return -1;
  char c = t.buffer[t.pos];
  return c == kEndOfText ? -1 : static_cast<unsigned char>(c);
}

// True when an output call may go ahead; else leaves the right code.
bool ReadyForOutput(TextFileImpl& t) {
  if (t.mode == Mode::Output) return true;
  SetIoCode(t.mode == Mode::Closed ? 103 : 105);
  return false;
}

void Emit(TextFileImpl& t, std::string_view bytes) {
  if (t.binding == Binding::Console) {
    ConWrite(bytes);
    return;
  }
  if (t.failed) return;
  while (!bytes.empty()) {
    if (t.len == kTextBuffer && !FlushOutput(t)) return;
    std::size_t n = std::min(bytes.size(), kTextBuffer - t.len);
    std::memcpy(t.buffer.get() + t.len, bytes.data(), n);
    t.len += n;
    bytes.remove_prefix(n);
  }
}
}  // namespace

void TextBind(TextFile& f, std::string_view name) {
  TextFileImpl& t = State(f);
  CloseHost(t);
  t.binding = Binding::Name;
  t.mode = Mode::Closed;
  t.name.assign(name);
}

void BindConsole(TextFile& f) {
  TextFileImpl& t = State(f);
  CloseHost(t);
  t.binding = Binding::Console;
  t.mode = Mode::Closed;
  t.name.clear();
}

void BindStandardOutput(TextFile& f) {
  TextFileImpl& t = State(f);
  CloseHost(t);
  t.binding = Binding::StandardOutput;
  t.mode = Mode::Closed;
  t.name = "standard output";
}

void TextOpenRead(TextFile& f) {
  TextFileImpl& t = State(f);
  if (t.binding == Binding::None) return SetIoCode(102);
  CloseHost(t);
  t.mode = Mode::Closed;
  if (t.binding == Binding::Console) {
    t.mode = Mode::Input;
    return;
  }
  HostTarget target;
  int code = 0;
  if (!ResolveExisting(t.name, target, code)) return SetIoFault(code, t.name, false, 0);
  int fd = OpenPlainFile(target.dirFd.fd, target.host, false, code);
  if (fd < 0) return SetIoFault(code, target.path, true, errno);
  t.fd = fd;
  t.hostPath = std::move(target.path);
  t.buffer = std::make_unique<char[]>(kTextBuffer);
  t.mode = Mode::Input;
}

void TextCreate(TextFile& f) {
  TextFileImpl& t = State(f);
  if (t.binding == Binding::None) return SetIoCode(102);
  CloseHost(t);
  t.mode = Mode::Closed;
  if (t.binding == Binding::Console) {
    t.mode = Mode::Output;
    return;
  }
  if (t.binding == Binding::StandardOutput) {
    t.fd = STDOUT_FILENO;
    t.hostPath = t.name;
  } else {
    HostTarget target;
    int code = 0;
    if (!ResolveForCreate(t.name, target, code)) return SetIoFault(code, t.name, false, 0);
    NoteChangesPossible();
    int fd = CreatePlainFile(target.dirFd.fd, target.host, false, code);
    if (fd < 0) return SetIoFault(code, target.path, true, errno);
    struct stat st;
    if (::fstat(fd, &st) == 0) NoteOwnOutput(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
    t.fd = fd;
    t.hostPath = std::move(target.path);
  }
  t.buffer = std::make_unique<char[]>(kTextBuffer);
  t.mode = Mode::Output;
  OpenOutputs().push_back(&t);
}

namespace {
// True when a line may be read from the file; else leaves the right code.
bool ReadyForInput(TextFileImpl& t) {
  if (PendingIoCode() != 0) return false;
  if (t.mode == Mode::Input) return true;
  SetIoCode(t.mode == Mode::Closed ? 103 : 104);
  return false;
}

// The first CR, LF or code 26 in [p, end), or end.  Sixteen bytes at a
// time where the processor has SSE2: long files are mostly line text, and
// this scan is what every browser move back costs.
const char* FindLineStop(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eot = _mm_set1_epi8(kEndOfText);
  for (; end - p >= 16; p += 16) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)),
                                _mm_cmpeq_epi8(chunk, eot));
    if (int mask = _mm_movemask_epi8(hits)) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r' || *p == kEndOfText) return p;
  return end;
}

// Where the current line's text stops in the buffer: at the first CR, LF or
// code 26 from `pos`, or at the buffer's end.
std::size_t LineStop(const TextFileImpl& t) {
  const char* base = t.buffer.get();
  return static_cast<std::size_t>(FindLineStop(base + t.pos, base + t.len) - base);
}

// Takes the current line up to its end (CR, CR LF or LF, taken too) or up
// to the end of the text.  With `line`, keeps its first `keep` bytes there.
void TakeLine(TextFileImpl& t, std::string* line, std::size_t keep = kMaxLine) {
  for (;;) {
    if (!FillInput(t)) return;
    std::size_t stop = LineStop(t);
    if (line && line->size() < keep) {
      std::size_t room = keep - line->size();
      line->append(t.buffer.get() + t.pos, std::min(room, stop - t.pos));
    }
    t.pos = stop;
    if (stop == t.len) continue;  // the line goes on in the next buffer
    char c = t.buffer[t.pos];
    if (c == kEndOfText) return;  // the text ends here; the code stays unread
    ++t.pos;
    if (c == '\r' && PeekByte(t) == '\n') ++t.pos;
    return;
  }
}
}  // namespace

void TextReadLineInto(TextFile& f, std::string& line, std::size_t keep) {
  TextFileImpl& t = State(f);
  line.clear();
  if (!ReadyForInput(t)) return;
  if (t.binding == Binding::Console) {
    line = ConReadLine();
    return;
  }
  TakeLine(t, &line, keep);
}

std::string TextReadLine(TextFile& f) {
  std::string line;
  TextReadLineInto(f, line);
  return line;
}

void TextSkipLine(TextFile& f) {
  TextFileImpl& t = State(f);
  if (!ReadyForInput(t)) return;
  if (t.binding == Binding::Console) {
    ConReadLine();
    return;
  }
  TakeLine(t, nullptr);
}

namespace {
#if defined(__SSE2__)
// Bit i set where p[i] is `c`, for the 64 bytes from p.
uint64_t ByteMask64(const char* p, char c) {
  const __m128i wanted = _mm_set1_epi8(c);
  uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    mask |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted))))
            << (16 * k);
  }
  return mask;
}
#endif

// Counts line ends 64 bytes at a time and passes over up to `count` of
// them; returns how many.  A line end is an LF, or a CR not followed by an
// LF (a CR LF pair ends at its LF).  Stops at a block holding code 26 and
// short of the buffer's last 64 bytes; `p` may then stand inside a line,
// whose end the caller counts.
int64_t SkipLineBlocks(const char*& p, const char* end, int64_t count) {
  int64_t skipped = 0;
#if defined(__SSE2__)
  while (skipped < count && end - p > 64) {  // one byte beyond the block is read
    if (ByteMask64(p, kEndOfText)) break;
    const uint64_t lf = ByteMask64(p, '\n');
    const uint64_t cr = ByteMask64(p, '\r');
    const uint64_t lfNext = (lf >> 1) | (static_cast<uint64_t>(p[64] == '\n') << 63);
    uint64_t ends = lf | (cr & ~lfNext);
    const int64_t here = __builtin_popcountll(ends);
    if (skipped + here < count) {
      skipped += here;
      p += 64;
      continue;
    }
    for (int64_t i = skipped + 1; i < count; ++i) ends &= ends - 1;  // drop the ends before the one wanted
    p += __builtin_ctzll(ends) + 1;
    return count;
  }
#endif
  static_cast<void>(end);
  return skipped;
}

// Passes over whole lines that end inside the buffer, up to `count` of them;
// returns how many.  Stops before a line that reaches the buffer's end, one
// cut by code 26 and a CR that is the buffer's last byte (its LF may follow
// in the next one): TakeLine handles those.
int64_t SkipLinesInBuffer(TextFileImpl& t, int64_t count) {
  const char* base = t.buffer.get();
  const char* p = base + t.pos;
  const char* end = base + t.len;
  int64_t skipped = SkipLineBlocks(p, end, count);
  while (skipped < count && p < end) {
    const char* stop = FindLineStop(p, end);
    if (stop == end || *stop == kEndOfText || (*stop == '\r' && stop + 1 == end)) break;
    p = stop + 1;
    if (*stop == '\r' && *p == '\n') ++p;
    ++skipped;
  }
  t.pos = static_cast<std::size_t>(p - base);
  return skipped;
}
}  // namespace

int64_t TextSkipLines(TextFile& f, int64_t count) {
  TextFileImpl& t = State(f);
  if (count <= 0 || !ReadyForInput(t)) return 0;
  if (t.binding == Binding::Console) {
    for (int64_t i = 0; i < count; ++i) ConReadLine();
    return count;
  }
  int64_t skipped = 0;
  while (skipped < count && PeekByte(t) >= 0) {
    skipped += SkipLinesInBuffer(t, count - skipped);
    if (skipped < count && PeekByte(t) >= 0) {
      TakeLine(t, nullptr);
      ++skipped;
    }
  }
  return skipped;
}

bool TextAtEnd(TextFile& f) {
  TextFileImpl& t = State(f);
  // A pending code ends every reading loop.
  if (PendingIoCode() != 0) return true;
  if (t.mode != Mode::Input) {
    SetIoCode(t.mode == Mode::Closed ? 103 : 104);
    return true;
  }
  if (t.binding == Binding::Console) return false;
  return PeekByte(t) < 0;
}

void TextWrite(TextFile& f, std::string_view text, int width) {
  TextFileImpl& t = State(f);
  if (PendingIoCode() != 0 || !ReadyForOutput(t)) return;
  if (width > 0 && static_cast<std::size_t>(width) > text.size())
    Emit(t, std::string(static_cast<std::size_t>(width) - text.size(), ' '));
  Emit(t, text);
}

void TextWriteLineEnd(TextFile& f) {
  TextFileImpl& t = State(f);
  if (PendingIoCode() != 0 || !ReadyForOutput(t)) return;
  Emit(t, "\r\n");
}

void TextClose(TextFile& f) {
  TextFileImpl& t = State(f);
  if (t.mode == Mode::Closed) return SetIoCode(103);
  if (t.binding == Binding::Name) {
    if (t.mode == Mode::Output) FlushOutput(t);
    if (::close(t.fd) != 0 && t.mode == Mode::Output) SetIoFault(101, t.hostPath, true, errno);
    t.fd = -1;
  } else if (t.binding == Binding::StandardOutput) {
    FlushOutput(t);
  }
  CloseHost(t);
  t.mode = Mode::Closed;
}

void TextFlushAll() {
  for (TextFileImpl* t : OpenOutputs()) FlushOutput(*t);
}
