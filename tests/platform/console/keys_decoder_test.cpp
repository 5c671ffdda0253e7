// The key decoder: byte sequences of terminals to DOS key bytes, with the
// generic forms alone and with the key strings of real terminfo entries.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/term_caps.h"
#include "platform/console/term_keys.h"

namespace {

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// The Esc key, then an extended key.
std::string EscThenExt(int scan) { return std::string{'\x1b', '\0', static_cast<char>(scan)}; }

std::string Decode(KeyDecoder& decoder, const std::string& bytes) {
  std::string out;
  EXPECT_FALSE(DecodeKeyBytes(decoder, bytes, out)) << "no Ctrl-C in " << testing::PrintToString(bytes);
  return out;
}

struct Case {
  std::string bytes;
  std::string keys;
};

// Bytes a terminal may send whatever its description says.
const Case kGenericCases[] = {
    {"a", "a"},
    {"Z~", "Z~"},
    {"\r", "\r"},
    {"\t", "\t"},
    {"\x7f", "\b"},
    {"\b", "\b"},
    {std::string(1, '\0'), Ext(3)},
    {"\x1b[A", Ext(72)},
    {"\x1b[B", Ext(80)},
    {"\x1b[C", Ext(77)},
    {"\x1b[D", Ext(75)},
    {"\x1bOA", Ext(72)},
    {"\x1bOD", Ext(75)},
    {"\x1b[H", Ext(71)},
    {"\x1b[F", Ext(79)},
    {"\x1bOH", Ext(71)},
    {"\x1bOF", Ext(79)},
    {"\x1b[1~", Ext(71)},
    {"\x1b[4~", Ext(79)},
    {"\x1b[7~", Ext(71)},
    {"\x1b[8~", Ext(79)},
    {"\x1b[2~", Ext(82)},
    {"\x1b[3~", Ext(83)},
    {"\x1b[5~", Ext(73)},
    {"\x1b[6~", Ext(81)},
    {"\x1bOP", Ext(59)},
    {"\x1bOQ", Ext(60)},
    {"\x1bOR", Ext(61)},
    {"\x1bOS", Ext(62)},
    {"\x1b[11~", Ext(59)},
    {"\x1b[15~", Ext(63)},
    {"\x1b[17~", Ext(64)},
    {"\x1b[21~", Ext(68)},
    {"\x1b[23~", Ext(133)},
    {"\x1b[24~", Ext(134)},
    {"\x1b[[A", Ext(59)},  // the Linux console's F1-F5
    {"\x1b[[E", Ext(63)},
    {"\x1b[Z", Ext(15)},
    // xterm's modifier forms: 2 Shift, 3 Alt, 5 Ctrl.
    {"\x1b[1;2P", Ext(84)},
    {"\x1b[21;2~", Ext(93)},
    {"\x1b[1;5P", Ext(94)},
    {"\x1b[21;5~", Ext(103)},
    {"\x1b[1;3P", Ext(104)},
    {"\x1b[1;3S", Ext(107)},
    {"\x1b[21;3~", Ext(113)},
    {"\x1b[23;2~", Ext(135)},
    {"\x1b[24;3~", Ext(140)},
    {"\x1bO3P", Ext(104)},
    {"\x1bO1;5P", Ext(94)},
    {"\x1b[1;5D", Ext(115)},
    {"\x1b[1;5C", Ext(116)},
    {"\x1b[1;3A", Ext(152)},
    {"\x1b[1;2A", Ext(72)},  // Shift leaves the cursor keys as they are
    {"\x1b[5;5~", Ext(132)},
    {"\x1b[3;3~", Ext(163)},
    // Esc in front of a key's sequence (typed quickly one after the other):
    // the Esc key, then that key.
    {"\x1b\x1bOP", EscThenExt(59)},
    {"\x1b\x1b[11~", EscThenExt(59)},
    {"\x1b\x1b[A", EscThenExt(72)},
    {"\x1b\x1b[B", EscThenExt(80)},
    {"\x1b\x1b[5~", EscThenExt(73)},
    {"\x1b\x1b[1;3P", EscThenExt(104)},  // Esc, then xterm's own Alt-F1
    {"\x1b\x1b\x1b[A", "\x1b" + EscThenExt(72)},
    {"\x1b\x1b[[A", EscThenExt(59)},
    {"\x1b\x1b[99~", "\x1b"},  // an unknown one goes, the Esc stays
    // Alt as an Esc in front of a character.
    {"\x1bq", Ext(16)},
    {"\x1bQ", Ext(16)},
    {"\x1bp", Ext(25)},
    {"\x1b" "a", Ext(30)},
    {"\x1bl", Ext(38)},
    {"\x1bz", Ext(44)},
    {"\x1bm", Ext(50)},
    {"\x1b" "1", Ext(120)},
    {"\x1b" "9", Ext(128)},
    {"\x1b" "0", Ext(129)},
    {"\x1b-", Ext(130)},
    {"\x1b=", Ext(131)},
    {"\x1b\x7f", Ext(14)},
    {"\x1b\r", Ext(28)},
    {"\x1b\x1bq", EscThenExt(16)},  // Esc, then Alt-Q
    {"\x1b!", ""},                     // no DOS key
    // The application keypad.
    {"\x1bOM", "\r"},
    {"\x1bOp", "0"},
    {"\x1bOy", "9"},
    {"\x1bOk", "+"},
    // Unknown sequences go whole, and what follows them stays.
    {"\x1b[99~", ""},
    {"\x1b[?1;2c", ""},
    {"\x1b[<0;10;5M", ""},
    {"\x1b[1;2;3A", ""},
    {"x\x1b[200~y", "xy"},
    {"\x1b[I", ""},
    {"\x1b[Aab", Ext(72) + "ab"},
    {"\x1b[1\r", "\r"},  // broken by a control byte: the sequence goes, the byte stays
    {"\x1b[12\x1b[B", Ext(80)},
    // Overlong: dropped up to its final byte, whatever its length.
    {"\x1b[" + std::string(40, '1') + "~z", "z"},
    {"\x1b[" + std::string(31, ';') + "1;2;3A" "b", "b"},
    {"\x1b\x1b[" + std::string(60, '9') + "\rq", "\x1b\rq"},
    // Typed characters of code page 437 arrive as UTF-8.
    {"\xc3\xa9", "\x82"},
    {"\xe2\x94\x80", "\xc4"},
    {"\xc2\xa0", "\xff"},
    {"\xe2\x82\xac", ""},  // the euro sign: no such code
    {"\xe2\x98\xba", ""},  // the smiley glyph is not a key
    {"\xc3" "a", "a"},
    {"\xa9z", "z"},
};

TEST(KeyDecoder, GenericForms) {
  for (const Case& c : kGenericCases) {
    KeyDecoder decoder;
    EXPECT_EQ(Decode(decoder, c.bytes), c.keys) << "bytes " << testing::PrintToString(c.bytes);
    EXPECT_FALSE(KeyDecoderPending(decoder)) << "bytes " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  for (const Case& c : kGenericCases) {
    KeyDecoder decoder;
    std::string out;
    for (char b : c.bytes) DecodeKeyBytes(decoder, std::string(1, b), out);
    EXPECT_EQ(out, c.keys) << "bytes one by one " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, TimeOutEndsWhatIsPending) {
  const Case cases[] = {
      {"\x1b", "\x1b"},
      {"\x1b[", Ext(26)},  // Alt-[
      {"\x1bO", Ext(24)},  // Alt-O
      {"\x1b[1;", ""},
      {"\xe2\x94", ""},
      {"\x1b[" + std::string(40, '5'), ""},  // the rest of an overlong sequence
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    std::string out = Decode(decoder, c.bytes);
    EXPECT_EQ(out, "") << "before the time-out " << testing::PrintToString(c.bytes);
    EXPECT_TRUE(KeyDecoderPending(decoder)) << testing::PrintToString(c.bytes);
    DecodeKeyTimeout(decoder, out);
    EXPECT_EQ(out, c.keys) << "after the time-out " << testing::PrintToString(c.bytes);
    EXPECT_FALSE(KeyDecoderPending(decoder));
    EXPECT_EQ(Decode(decoder, "k"), "k") << "a key after " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, ASecondEscMakesTheFirstTheEscKeyAtOnce) {
  const Case cases[] = {
      {"\x1b\x1b", "\x1b\x1b"},
      {"\x1b\x1bO", EscThenExt(24)},  // Esc, then Alt-O
      {"\x1b\x1b[", EscThenExt(26)},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    std::string out = Decode(decoder, c.bytes);
    EXPECT_EQ(out, "\x1b") << "before the time-out " << testing::PrintToString(c.bytes);
    DecodeKeyTimeout(decoder, out);
    EXPECT_EQ(out, c.keys) << "after the time-out " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, CtrlCIsABreakNotAKey) {
  const Case cases[] = {{"ab\x03" "c", "abc"}, {"\x03", ""}, {"\x1b\x03", "\x1b"}};
  for (const Case& c : cases) {
    KeyDecoder decoder;
    std::string out;
    EXPECT_TRUE(DecodeKeyBytes(decoder, c.bytes, out)) << testing::PrintToString(c.bytes);
    EXPECT_EQ(out, c.keys) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, LineFeedIsEnterOnlyOnHeadlessInput) {
  KeyDecoder terminal;
  EXPECT_EQ(Decode(terminal, "a\nb\r\n"), "a\nb\r\n");
  KeyDecoder headless;
  headless.lineFeedIsEnter = true;
  EXPECT_EQ(Decode(headless, "a\nb\r\nc\r\r\n\n"), "a\rb\rc\r\r\r");
}

TEST(KeyDecoder, TheTerminalsBackspaceIsEight) {
  KeyDecoder decoder;
  decoder.backspaceByte = 0x1F;  // an odd kbs
  EXPECT_EQ(Decode(decoder, "\x1f\x7f\b"), "\b\b\b");
}

TEST(KeyDecoder, KnownStringsWinOverTheGenericMeaning) {
  KeyDecoder decoder;
  AddKnownKeyString(decoder, "\x1b\t", TermKeyEvent{TermKey::BackTab});  // the Linux console's kcbt
  AddKnownKeyString(decoder, "\x1b[25~", TermKeyEvent{TermKey::F1, kModShift});
  EXPECT_EQ(Decode(decoder, "\x1b\t"), Ext(15));
  EXPECT_EQ(Decode(decoder, "\x1b[25~"), Ext(84));
  EXPECT_EQ(Decode(decoder, "\x1b\x1b[25~"), EscThenExt(84)) << "Esc in front of a known string is the Esc key";
  KeyDecoder plain;
  EXPECT_EQ(Decode(plain, "\x1b\t"), Ext(165)) << "without the description, Esc Tab is Alt-Tab";
}

TEST(KeyDecoder, AKnownStringThatBeginsWithTwoEscsStaysOneKey) {
  KeyDecoder decoder;
  AddKnownKeyString(decoder, "\x1b\x1b[A", TermKeyEvent{TermKey::Up, kModAlt});
  EXPECT_EQ(Decode(decoder, "\x1b\x1b[A"), Ext(152));
  EXPECT_EQ(Decode(decoder, "\x1b\x1b[B"), EscThenExt(80)) << "not the known string: Esc, then Down";
  std::string out = Decode(decoder, "\x1b\x1b");
  EXPECT_EQ(out, "") << "the start of the known string waits";
  DecodeKeyTimeout(decoder, out);
  EXPECT_EQ(out, "\x1b\x1b");
}

TEST(KeyDecoder, AKnownStringThatStartsALongerOneWaitsForTheTimeOut) {
  KeyDecoder decoder;
  AddKnownKeyString(decoder, "\x1bOx", TermKeyEvent{TermKey::F5});
  AddKnownKeyString(decoder, "\x1bOxy", TermKeyEvent{TermKey::F6});
  std::string out = Decode(decoder, "\x1bOx");
  EXPECT_EQ(out, "");
  DecodeKeyTimeout(decoder, out);
  EXPECT_EQ(out, Ext(63));
  EXPECT_EQ(Decode(decoder, "\x1bOxy"), Ext(64));
}

// The key strings of real descriptions, as terminfo gives them.
struct TermCase {
  const char* term;
  std::string bytes;
  std::string keys;
};

const TermCase kTermCases[] = {
    {"xterm", "\x1bOA", Ext(72)},       {"xterm", "\x1bOH", Ext(71)},
    {"xterm", "\x1bOF", Ext(79)},       {"xterm", "\x1b[1;3P", Ext(104)},
    {"xterm", "\x1b[Z", Ext(15)},       {"xterm", "\x1b[15;5~", Ext(98)},
    {"xterm", "\x7f", "\b"},            {"tmux-256color", "\x1b[1~", Ext(71)},
    {"tmux-256color", "\x1b[4~", Ext(79)}, {"tmux-256color", "\x1b[1;3P", Ext(104)},
    {"tmux-256color", "\x1bOP", Ext(59)},  {"tmux-256color", "\x1b[24~", Ext(134)},
    {"screen", "\x1b[1;3P", Ext(104)},  // no kf49 there: the generic form
    {"screen", "\x1bOS", Ext(62)},      {"screen", "\x1b[4~", Ext(79)},
    {"linux", "\x1b[[A", Ext(59)},      {"linux", "\x1b[[D", Ext(62)},
    {"linux", "\x1b[[E", Ext(63)},      {"linux", "\x1b\t", Ext(15)},
    {"linux", "\x1b[1~", Ext(71)},      {"linux", "\x1b[A", Ext(72)},
    {"linux", "\x1b[25~", Ext(84)},     {"linux", "\x1b[34~", Ext(91)},
    {"linux", "\x1bq", Ext(16)},
};

TEST(KeyDecoder, KeyStringsOfRealTerminals) {
  for (const TermCase& c : kTermCases) {
    TermCaps caps;
    KeyDecoder decoder;
    ASSERT_EQ(LoadTermCaps(c.term, 1, caps, decoder), TermLoad::Loaded) << c.term;
    EXPECT_EQ(Decode(decoder, c.bytes), c.keys) << c.term << " bytes " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, UnknownTerminalTypeIsRefused) {
  TermCaps caps;
  KeyDecoder decoder;
  EXPECT_EQ(LoadTermCaps("no-such-terminal-type", 1, caps, decoder), TermLoad::UnknownType);
  EXPECT_EQ(LoadTermCaps("dumb", 1, caps, decoder), TermLoad::CannotMove);
  EXPECT_TRUE(decoder.known.empty()) << "nothing is filled from a type that cannot draw";
}

}  // namespace
