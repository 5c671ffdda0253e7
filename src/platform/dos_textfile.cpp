// Text files: bound to a DOS name or to the console; line reading with CR,
// CR LF or LF line ends up to code 26; buffered reading and writing.
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos_hostio.h"
#include "platform/dos_resolve.h"
#include "platform/dos_state.h"

namespace {
constexpr std::size_t kTextBuffer = 64 * 1024;
constexpr std::size_t kMaxLine = 255;
constexpr char kEndOfText = 26;

enum class Binding { None, Name, Console };
enum class Mode { Closed, Input, Output };
}  // namespace

struct TextFileImpl {
  Binding binding = Binding::None;
  Mode mode = Mode::Closed;
  std::string name;  // the DOS name bound
  int fd = -1;
  std::unique_ptr<char[]> buffer;
  std::size_t pos = 0;  // next byte to read
  std::size_t len = 0;  // bytes in the buffer
  bool hostEnd = false; // the host file has no more bytes to give
  bool failed = false;  // a write failed: what is buffered is dropped
};

TextFile::TextFile() : impl(std::make_unique<TextFileImpl>()) {}
TextFile::~TextFile() {
  if (impl && impl->fd >= 0) ::close(impl->fd);
}
TextFile::TextFile(TextFile&&) noexcept = default;
TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    if (impl && impl->fd >= 0) ::close(impl->fd);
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
  if (t.fd >= 0) ::close(t.fd);
  t.fd = -1;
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
    SetIoCode(101);
    return false;
  }
  t.len = 0;
  return true;
}

// Refills the input buffer when it is used up.  False at the host end.
bool FillInput(TextFileImpl& t) {
  if (t.pos < t.len) return true;
  if (t.hostEnd) return false;
  t.pos = t.len = 0;
  ssize_t n = ReadFull(t.fd, t.buffer.get(), kTextBuffer);
  if (n < 0) {
    SetIoCode(DosCodeFromErrno(errno, false));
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
  if (!ResolveExisting(t.name, target, code)) return SetIoCode(code);
  int fd = OpenPlainFile(target.path.c_str(), false, code);
  if (fd < 0) return SetIoCode(code);
  t.fd = fd;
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
  HostTarget target;
  int code = 0;
  if (!ResolveForCreate(t.name, target, code)) return SetIoCode(code);
  int fd = CreatePlainFile(target.path.c_str(), true, code);
  if (fd < 0) return SetIoCode(code);
  t.fd = fd;
  t.buffer = std::make_unique<char[]>(kTextBuffer);
  t.mode = Mode::Output;
}

std::string TextReadLine(TextFile& f) {
  TextFileImpl& t = State(f);
  std::string line;
  if (PendingIoCode() != 0) return line;
  if (t.mode != Mode::Input) {
    SetIoCode(t.mode == Mode::Closed ? 103 : 104);
    return line;
  }
  if (t.binding == Binding::Console) return ConReadLine();
  for (;;) {
    int c = PeekByte(t);
    if (c < 0) return line;
    ++t.pos;
    if (c == '\n') return line;
    if (c == '\r') {
      if (PeekByte(t) == '\n') ++t.pos;
      return line;
    }
    if (line.size() < kMaxLine) line += static_cast<char>(c);
  }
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
    if (::close(t.fd) != 0 && t.mode == Mode::Output) SetIoCode(101);
    t.fd = -1;
  }
  CloseHost(t);
  t.mode = Mode::Closed;
}
