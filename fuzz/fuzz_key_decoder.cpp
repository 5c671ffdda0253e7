// The terminal key decoder.  Whatever bytes arrive, in whatever chunks and
// with Esc time-outs wherever they fall, only DOS key bytes come out: a key
// character, or 0 followed by a scan code a DOS keyboard has.  A Ctrl-C byte
// is reported as the break and never comes out as a key.  Chunking does not
// change what comes out, and a time-out leaves nothing half-read.
//
// In the structured mode the input is a series of well-formed CSI and SS3
// sequences and printable characters: every sequence gives at most one key
// and no byte of it comes out as typed text.
//
// Input: byte 1 picks the terminal description, the headless line-feed rule
// and the mode; then chunks, each a length byte (bit 7: a time-out follows)
// and that many bytes.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/console/term_caps.h"
#include "platform/console/term_keys.h"

namespace {

constexpr std::size_t kMostPending = 64;

// The decoder for a terminal type, with its key strings loaded once.
KeyDecoder FreshDecoder(uint8_t pick) {
  static const char* const kTypes[] = {nullptr, "xterm", "tmux-256color", "linux", "screen", "rxvt", "vt100", "ansi"};
  static std::vector<KeyDecoder> loaded;
  if (loaded.empty()) {
    for (const char* type : kTypes) {
      KeyDecoder d;
      TermCaps caps;
      if (type) LoadTermCaps(type, 1, caps, d);
      loaded.push_back(d);
    }
  }
  KeyDecoder d = loaded[pick % loaded.size()];
  d.lineFeedIsEnter = (pick & 0x08) != 0;
  return d;
}

// Every scan code that DosKeyBytes can give.
const std::set<uint8_t>& ScanCodes() {
  static std::set<uint8_t> scans;
  if (scans.empty()) {
    scans.insert(3);  // Ctrl-@
    for (int key = 0; key <= static_cast<int>(TermKey::F12); ++key)
      for (uint8_t mods = 0; mods < 8; ++mods)
        for (int ch = 0; ch < 256; ++ch) {
          std::string bytes = DosKeyBytes(TermKeyEvent{static_cast<TermKey>(key), mods, static_cast<uint8_t>(ch)});
          if (bytes.size() == 2 && bytes[0] == '\0') scans.insert(static_cast<uint8_t>(bytes[1]));
        }
  }
  return scans;
}

// Checks that `out` is a series of DOS keys and returns how many.
std::size_t CheckKeys(const std::string& out, std::string_view from) {
  std::size_t keys = 0;
  for (std::size_t i = 0; i < out.size(); ++i, ++keys) {
    FUZZ_CHECK(out[i] != 3, "Ctrl-C came out as a key from %s", fuzz::Shown(from).c_str());
    if (out[i] != '\0') continue;
    FUZZ_CHECK(i + 1 < out.size(), "a lone 0 at the end of %s from %s", fuzz::Shown(out).c_str(),
               fuzz::Shown(from).c_str());
    FUZZ_CHECK(ScanCodes().count(static_cast<uint8_t>(out[i + 1])), "scan code %u from %s",
               static_cast<unsigned>(static_cast<uint8_t>(out[i + 1])), fuzz::Shown(from).c_str());
    ++i;
  }
  return keys;
}

// Feeds one chunk and checks what came out.
std::string Feed(KeyDecoder& d, std::string_view chunk) {
  std::string out;
  const bool brk = DecodeKeyBytes(d, chunk, out);
  FUZZ_CHECK(brk == (chunk.find('\x03') != std::string_view::npos), "break %d for %s", brk,
             fuzz::Shown(chunk).c_str());
  FUZZ_CHECK(d.pending.size() <= kMostPending, "%zu bytes pending after %s", d.pending.size(),
             fuzz::Shown(chunk).c_str());
  CheckKeys(out, chunk);
  return out;
}

std::string TimeOut(KeyDecoder& d) {
  std::string out;
  const std::string was = d.pending;
  DecodeKeyTimeout(d, out);
  FUZZ_CHECK(!KeyDecoderPending(d), "still pending after a time-out");
  FUZZ_CHECK(CheckKeys(out, was) <= 2, "%s timed out as %s", fuzz::Shown(was).c_str(), fuzz::Shown(out).c_str());
  return out;
}

struct Chunk {
  std::string bytes;
  bool timeOut = false;
};

std::vector<Chunk> Chunks(const uint8_t* data, std::size_t size) {
  std::vector<Chunk> chunks;
  std::size_t i = 0;
  while (i < size) {
    Chunk c;
    const std::size_t length = data[i] & 0x7F;
    c.timeOut = (data[i] & 0x80) != 0;
    ++i;
    c.bytes.assign(reinterpret_cast<const char*>(data + i), std::min(length, size - i));
    i += c.bytes.size();
    chunks.push_back(c);
  }
  return chunks;
}

// Raw bytes: the properties of every call, and the same keys whether the
// bytes come in their chunks, all at once or one at a time.
void RawBytes(uint8_t pick, const std::vector<Chunk>& chunks) {
  KeyDecoder chunked = FreshDecoder(pick), whole = FreshDecoder(pick), single = FreshDecoder(pick);
  std::string all, byChunk, byByte, viaTimeOuts;
  KeyDecoder timed = FreshDecoder(pick);
  for (const Chunk& c : chunks) {
    all += c.bytes;
    byChunk += Feed(chunked, c.bytes);
    for (char b : c.bytes) byByte += Feed(single, std::string_view(&b, 1));
    viaTimeOuts += Feed(timed, c.bytes);
    if (c.timeOut) viaTimeOuts += TimeOut(timed);
  }
  const std::string atOnce = Feed(whole, all) + TimeOut(whole);
  byChunk += TimeOut(chunked);
  byByte += TimeOut(single);
  viaTimeOuts += TimeOut(timed);
  FUZZ_CHECK(byChunk == atOnce && byByte == atOnce, "chunks %s, bytes %s, at once %s for %s",
             fuzz::Shown(byChunk).c_str(), fuzz::Shown(byByte).c_str(), fuzz::Shown(atOnce).c_str(),
             fuzz::Shown(all).c_str());
}

// Well-formed sequences and printable characters.
void Structured(uint8_t pick, const std::vector<Chunk>& chunks) {
  KeyDecoder d = FreshDecoder(pick);
  for (const Chunk& c : chunks) {
    if (c.bytes.empty()) continue;
    const uint8_t first = static_cast<uint8_t>(c.bytes[0]);
    if (c.bytes.size() == 1 && first >= 0x20 && first < 0x7F) {
      std::string out = Feed(d, c.bytes);
      FUZZ_CHECK(out == c.bytes, "%s came out as %s", fuzz::Shown(c.bytes).c_str(), fuzz::Shown(out).c_str());
      continue;
    }
    // ESC, '[' or 'O', parameter bytes, intermediate bytes, a final byte.
    std::string seq = std::string("\x1b") + ((first & 1) ? 'O' : '[');
    const std::string_view body(c.bytes.data() + 1, c.bytes.size() - 1);
    std::size_t i = 0;
    for (; i + 1 < body.size() && (body[i] & 0x40) == 0; ++i) seq += static_cast<char>(0x30 + (body[i] & 0x0F));
    for (; i + 1 < body.size() && (body[i] & 0x20) == 0; ++i) seq += static_cast<char>(0x20 + (body[i] & 0x0F));
    seq += static_cast<char>(0x40 + (i < body.size() ? static_cast<uint8_t>(body[i]) % 0x3F : 1));
    std::string out = Feed(d, seq);
    if (KeyDecoderPending(d)) out += TimeOut(d);  // a known string that a longer one begins
    FUZZ_CHECK(CheckKeys(out, seq) <= 1, "%s gave %s", fuzz::Shown(seq).c_str(), fuzz::Shown(out).c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  const std::vector<Chunk> chunks = Chunks(data + 1, size - 1);
  if (pick & 0x80) {
    Structured(pick, chunks);
  } else {
    RawBytes(pick, chunks);
  }
  return 0;
}
