// Wildcards, short names, aliases and the naming of a directory's entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>

#include "platform/dos.h"
#include "platform/dos/dos_cp437.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_names.h"

namespace {

// Pattern and name are each split at the dot and compared field by field, ignoring case. Fields
// are cut to eight and three characters, so "*.TXT" takes A.TXTX while "*.TX" does not. A '*'
// fills the rest of its field and what follows it there is ignored: "A*B.C" takes A.C. A '?' also
// matches the missing end of a field, so "AB?" takes AB but not ABCD. A pattern without an
// extension, "*" or "*.", takes only names without one. In the name itself a '*' is a plain
// character.
TEST(DosWildcard, MatchesAsTheFieldsSay) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "README.TXT", true},     {"*.*", "README", true},       {"*.*", ".", true},
      {"*", "README", true},           {"*", "README.TXT", false},    {"*.", "README", true},
      {"*.", "README.TXT", false},     {"A*", "ABC", true},           {"A*", "ABC.D", false},
      {"A*", "BA", false},             {"*.BAT", "AUTOEXEC.BAT", true}, {"*.bat", "autoexec.BAT", true},
      {"*.BAT", "AUTOEXEC.BA", false}, {"*.BAT", "BAT", false},       {"AB?", "AB", true},
      {"AB?", "ABC", true},            {"AB?", "ABCD", false},        {"A*B.C", "AXYZ.C", true},
      {"A*B.C", "A.C", true},          {"???????.??", "AB.C", true},  {"R?AD.ME", "READ.ME", true},
      {"READ.ME", "README", false},    {"*.T?T", "A.TXT", true},      {"*.T?T", "A.T", false},
      {"*.T*", "A.T", true},           {"*.*", "..", true},           {"*.TXT", ".", false},
      {"LONGERTHAN8.TXT", "LONGERTH.TXT", true}, {"ABCDEFGH", "ABCDEFGHIJ", true}, {"*.TX", "A.TXTX", false},
      {"*.TXT", "A.TXTX", true},       {"AB", "A*", false},           {"A*", "A*", true},
      {"A.B", "a.b", true},            {"*.", "A.", true},            {"A", ".A", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// A valid name has one to eight characters and, after a single dot, one to three more. Lower-case
// letters fail because callers upper-case first; bytes from 0x80 up pass, so code page 437 letters
// are allowed. A trailing dot, a leading dot and the empty name are all refused.
TEST(DosShortNames, ValidityOfUpperCasedNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"README.TXT", true}, {"A", true},           {"ABCDEFGH.IJK", true}, {"ABCDEFGHI", false},
      {"A.BCDE", false},    {"A.", false},         {".A", false},          {"A.B.C", false},
      {"A B", false},       {"A+B", false},        {"A,B", false},         {"A;B", false},
      {"A=B", false},       {"A[B]", false},       {"$%'-_@~`", true},     {"!()^#&.~~~", true},
      {"\x82T\xE9.TXT", true}, {"", false},        {"readme", false},
      {"{A}.{B}", false},    {"A|B", false},        {"A\x7F", false},       {"A\x1F", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsShortName(c.name), c.valid) << "[" << c.name << "]";
}

TEST(DosShortNames, AliasesAsVfatBuildsThem) {
  struct Case {
    const char* name;
    unsigned n;
    const char* alias;
  };
  const Case cases[] = {
      {"My Long Name.jpeg", 1, "MYLONG~1.JPE"},
      {".bashrc", 1, "BASHRC~1"},
      {"a.b.c", 1, "A~1.C"},
      {"ab cd", 2, "ABCD~2"},
      {"x+y=z[1].txt", 1, "X_Y_Z_~1.TXT"},
      {"verylongname.txt", 10, "VERYL~10.TXT"},
      {"verylongname.txt", 100, "VERY~100.TXT"},
      {"name.", 1, "NAME~1"},
      {"...", 1, "_~1"},
      {"tar.gz.", 3, "TAR~3"},
      {"\x82" "cole.txt", 1, "\x82" "COLE~1.TXT"},
      // Blanks are left out of the basis and the extension alike, and do
      // not count towards their lengths.
      {"  lead.  x", 1, "LEAD~1.X"},
      {"a b c d e f g h.t x t", 1, "ABCDEF~1.TXT"},
      {"ab.c d e f", 12, "AB~12.CDE"},
      {"name. ", 1, "NAME~1"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeAlias(c.name, c.n).view(), c.alias) << c.name << " ~" << c.n;
}

TEST(DosCp437, HostNamesCrossTheBoundary) {
  struct Case {
    const char* host;
    const char* dos;
    bool exact;
  };
  const Case cases[] = {
      {"plain.txt", "plain.txt", true},
      {"caf\xC3\xA9.txt", "caf\x82.txt", true},       // é
      {"\xE2\x96\x88", "\xDB", true},                 // full block
      {"\xE2\x82\xAC.txt", "_.txt", false},           // euro sign: not in CP437
      {"bad\xFFname", "bad_name", false},             // not UTF-8
      {"cut\xC3", "cut_", false},                     // truncated sequence
      {"\xC0\xAF", "__", false},                      // overlong '/'
      {"\xE2\x98\xBA\xE2\x8C\x82", "__", false},          // the pictures of codes 1 and 127: no name takes them
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(Cp437FromHost(c.host, out), c.exact) << c.host;
    EXPECT_EQ(out, c.dos) << c.host;
  }
  EXPECT_EQ(HostFromCp437("caf\x82.txt"), "caf\xC3\xA9.txt");
  for (int code = 128; code < 256; ++code) {
    std::string one(1, static_cast<char>(code)), back;
    EXPECT_TRUE(Cp437FromHost(HostFromCp437(one), back)) << code;
    EXPECT_EQ(back, one) << code;
  }
}

// DOS names of a listing of these host names, as "host=DOS" in host order.
std::vector<std::string> Named(std::vector<std::string> hosts, const PinTable& pins = {}) {
  Listing listing;
  for (const auto& h : hosts) listing.Add(h, DT_REG);
  // The names are written into the entries of the listing itself; an entry's host name is looked
  // up through the listing.
  AssignNames(listing, pins);
  std::vector<std::string> out;
  for (const ListEntry& e : listing.entries)
    out.push_back(std::string(listing.HostName(e)) + "=" + std::string(e.dos.view()));
  // Sorting makes the expected lists independent of the order the entries are kept in. Bytes
  // decide, so README.TXT comes before readme.txt.
  std::sort(out.begin(), out.end());
  return out;
}

// A host name whose upper-cased form is valid and unique keeps that form; the rest get the first
// free tail, counted from 1. "My Long Name" sorts before "My Long Nose" ('a' before 'o') and so
// takes ~1, unless a real mylong~1.jpe already holds that name, which moves it on to ~2.
TEST(DosAssignNames, UniqueShortNamesUpperCasedOthersAliasedInByteOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Named({"readme.txt", "My Long Name.jpeg", "My Long Nose.jpeg"}),
            (V{"My Long Name.jpeg=MYLONG~1.JPE", "My Long Nose.jpeg=MYLONG~2.JPE", "readme.txt=README.TXT"}));
  // Listing order does not matter: the host byte order decides the tails.
  EXPECT_EQ(Named({"My Long Nose.jpeg", "My Long Name.jpeg"}),
            (V{"My Long Name.jpeg=MYLONG~1.JPE", "My Long Nose.jpeg=MYLONG~2.JPE"}));
  // Same upper-cased form: neither keeps it.
  EXPECT_EQ(Named({"readme.txt", "README.TXT"}), (V{"README.TXT=README~1.TXT", "readme.txt=README~2.TXT"}));
  // An alias never takes a name a real short name has.
  EXPECT_EQ(Named({"mylong~1.jpe", "My Long Name.jpeg"}),
            (V{"My Long Name.jpeg=MYLONG~2.JPE", "mylong~1.jpe=MYLONG~1.JPE"}));
  // Hosts names CP437 cannot show get aliases with '_'; others keep their
  // code page 437 bytes in the alias too.
  EXPECT_EQ(Named({"caf\xC3\xA9.txt", "\xE2\x82\xAC.txt", "cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65.txt", "a+\xC3\xA9.txt"}),
            (V{"a+\xC3\xA9.txt=A_\x82~1.TXT", "caf\xC3\xA9.txt=CAF\x82.TXT", "cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65.txt=CR\x8AMEB~1.TXT",
               "\xE2\x82\xAC.txt=_~1.TXT"}));
}

// The naming of a plain ASCII name takes a quicker path than the rest; it
// must give what the full check gives: a name alone in its directory keeps
// its upper-cased code page 437 form when that is a valid 8.3 name (and
// came over without loss), else it gets its first alias.
TEST(DosAssignNames, EachNameAloneGetsWhatTheFullShortNameCheckGives) {
  const char* const names[] = {
      // leading dots
      ".env", ".abc", ".ABC", "..abc", "...", ".a.b", ".e.", ".\xC3\xA9",
      // several and trailing dots
      "a.b.c", "a..b", "abc.", "abc..", "a.", "e.", "a.b.", "......",
      // blanks
      " a.txt", "a b.txt", "a.tx ", "a .txt", " ",
      // case
      "readme.txt", "README.TXT", "ReadMe.Txt", "x", "X",
      // 8.3 fitting and not
      "abcdefgh.ijk", "abcdefghi.jk", "abcdefgh.ijkl", "a.bcd", "12345678", "123456789", "abcdefgh",
      "ab~1.txt", "a+b.txt", "a[1].c", "$%'-_@~`", "!()^#&.~~~", "A\x7F", "tab\tname", "a;b",
      // high bytes: valid UTF-8 with and without a code page 437 glyph,
      // and bytes that are no UTF-8 at all
      "caf\xC3\xA9.txt", "\xC3\xB1.txt", "\xE2\x82\xAC.txt", "\x82t.txt", "bad\xFFname", "cut\xC3", "\xC3\xA9",
      ".\xC3\xB1\xC3\xB1", "a.\xC3\xA9",
  };
  for (const char* host : names) {
    std::string form;
    const bool exact = Cp437FromHost(host, form);
    UpperAscii(form);
    const std::string expected = exact && IsShortName(form) ? form : std::string(MakeAlias(form, 1).view());
    Listing listing;
    listing.Add(host, DT_REG);
    AssignNames(listing, PinTable{});
    EXPECT_EQ(listing.entries[0].dos.view(), expected) << "[" << host << "]";
  }
  // The names the full check gives, for the cases that once went wrong.
  EXPECT_EQ(Named({".env"}), std::vector<std::string>{".env=ENV~1"});
  EXPECT_FALSE(WildcardMatch("*.ABC", Named({".abc"})[0].substr(5)));
}

TEST(DosAssignNames, TailsGoPastNineWithAShorterBasis) {
  std::vector<std::string> hosts;
  // Numbers 100 to 111 all have three digits, so byte order is also number order and index i in
  // the result is the name with 100 + i. The tenth name needs a two-digit tail and its base drops
  // from LONGNA to LONGN.
  for (int i = 0; i < 12; ++i) hosts.push_back("longname" + std::to_string(100 + i) + ".txt");
  std::vector<std::string> got = Named(hosts);
  EXPECT_EQ(got.front(), "longname100.txt=LONGNA~1.TXT");
  EXPECT_EQ(got[8], "longname108.txt=LONGNA~9.TXT");
  EXPECT_EQ(got[9], "longname109.txt=LONGN~10.TXT");
  EXPECT_EQ(got.back(), "longname111.txt=LONGN~12.TXT");
}

// Six digits and the tilde use seven of the eight characters, which leaves one letter of the base.
// Tails start at 1, so 0 yields the empty name just as a number past the end does.
TEST(DosShortNames, AliasTailsEndAtSixDigits) {
  EXPECT_EQ(MakeAlias("longname.txt", 999999).view(), "L~999999.TXT");
  EXPECT_EQ(MakeAlias("longname.txt", 100000).view(), "L~100000.TXT");
  // Past the last tail there is no alias (once, seven digits wrapped to
  // six and came back to names already given: the naming never ended).
  EXPECT_EQ(MakeAlias("longname.txt", 1000000).view(), "");
  EXPECT_EQ(MakeAlias("longname.txt", 1100000).view(), "");
  EXPECT_EQ(MakeAlias("longname.txt", 0).view(), "");
}

// 1,000,001 names of one first alias (LONGNA~1.TXT) and a real short name
// that one of its tails gives: 999,999 tails, one of them taken, so the
// last three names in host order are passed over; the naming ends.
TEST(DosAssignNames, NamesPastTheLastAliasTailArePassedOver) {
  constexpr std::size_t kAliased = 1000001;
  Listing listing;
  char host[32];
  for (std::size_t i = 0; i < kAliased; ++i) {
    // The zero padding to seven digits keeps byte order equal to number order, which the index
    // checks below depend on.
    std::snprintf(host, sizeof host, "longname%07zu.txt", i);
    listing.Add(host, DT_REG);
  }
  // '~' sorts after 'm', so this name comes last in host order as well as in the order of adding.
  // It still keeps its own short form ahead of all the aliases.
  listing.Add("longna~5.txt", DT_REG);
  AssignNames(listing, PinTable{});
  std::vector<std::string> passedOver;
  std::vector<std::string> names;
  names.reserve(kAliased + 1);
  for (const ListEntry& e : listing.entries) {
    // A DOS name of length zero marks an entry that got no name; any other must be a valid short
    // name.
    if (e.dos.len == 0) {
      passedOver.emplace_back(listing.HostName(e));
      continue;
    }
    ASSERT_TRUE(IsShortName(e.dos.view())) << listing.HostName(e) << "=" << e.dos.view();
    names.emplace_back(e.dos.view());
  }
  EXPECT_EQ(passedOver,
            (std::vector<std::string>{"longname0999998.txt", "longname0999999.txt", "longname1000000.txt"}));
  EXPECT_EQ(names.size(), kAliased + 1 - 3);
  // Sorting puts equal names side by side, so one pass over neighbours finds any duplicate among a
  // million names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two entries share a name";
  EXPECT_EQ(listing.entries.back().dos.view(), "LONGNA~5.TXT");
  // Indexes 0 to 3 take tails 1 to 4; from index 4 on the tail is the index plus 2, because ~5 is
  // taken. Index 999997 therefore gets the last tail, 999999, and the three names after it get
  // none.
  EXPECT_EQ(listing.entries[4].dos.view(), "LONGNA~6.TXT");
  EXPECT_EQ(listing.entries[999997].dos.view(), "L~999999.TXT");
}

TEST(DosAssignNames, PinsKeepNamesAndReserveThem) {
  using V = std::vector<std::string>;
  PinTable pins;
  pins.Add("MYLONG~1.JPE", "My Long Nose.jpeg");  // shown before the other was created
  pins.Add("README.TXT", "readme.txt");           // shown, then README.TXT appeared
  pins.Add("GONEAW~1.TXT", "gone away.txt");      // shown, since erased
  // Pins are honoured before any other naming: the Nose file keeps ~1 although the Name file sorts
  // first, and readme.txt keeps README.TXT, so the file really called that gets an alias. The pin
  // of the erased file still blocks GONEAW~1.TXT, though no listed entry uses it.
  EXPECT_EQ(Named({"My Long Name.jpeg", "My Long Nose.jpeg", "README.TXT", "readme.txt", "gone away too.txt"}, pins),
            (V{"My Long Name.jpeg=MYLONG~2.JPE", "My Long Nose.jpeg=MYLONG~1.JPE", "README.TXT=README~1.TXT",
               "gone away too.txt=GONEAW~2.TXT", "readme.txt=README.TXT"}));
}

// Listings built to make names meet: bases that share their first
// characters and aliases, literal names that look like aliases, leading
// dots and blanks, '_' beside names whose characters code page 437 cannot
// show (their aliases take '_'), names beyond ASCII, and groups long
// enough for tails past nine.
std::vector<std::string> MeetingNames(unsigned seed) {
  static const char* const kBases[] = {"a", "ab", "abcdef", "abcdefg", "abcdefgh1", "long name", "_x", "\xE2\x82\xAC" "x",
                                       "\xC3\xA9t", "t\xC3\xA9", ".", " a", "..a", "abcdef~1", "ab~2", "x", "tx"};
  static const char* const kExts[] = {"", ".txt", ".tx", ".TXT", ".t x", ".\xC3\xA9", "..", ".a.txt", ".txtx", "."};
  unsigned state = seed * 2654435761u + 1;
  auto next = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  std::vector<std::string> hosts;
  const unsigned count = 1 + next(40);
  for (unsigned i = 0; i < count; ++i) {
    std::string host = kBases[next(std::size(kBases))];
    if (next(3) == 0) host += std::to_string(next(30));
    host += kExts[next(std::size(kExts))];
    hosts.push_back(host);
  }
  if (seed % 7 == 0)
    for (int i = 0; i < 25; ++i) hosts.push_back("abcdefgh" + std::to_string(i) + ".txt");
  std::sort(hosts.begin(), hosts.end());
  hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
  return hosts;
}

// Naming only the entries a find may hand out must give each of them the
// name the whole listing gives it, and the extension and first character
// worked out from a host name alone must be those of every name it gets.
TEST(DosAssignNames, NeededEntriesGetTheNamesOfTheWholeListing) {
  for (unsigned seed = 0; seed < 400; ++seed) {
    const std::vector<std::string> hosts = MeetingNames(seed);
    Listing whole, some;
    for (const auto& h : hosts) {
      whole.Add(h, DT_REG);
      some.Add(h, DT_REG);
    }
    AssignNames(whole, PinTable{});
    std::vector<uint8_t> needed(hosts.size());
    for (std::size_t i = 0; i < needed.size(); ++i) needed[i] = (seed + i * 7) % 5 == 0;
    AssignNeededNames(some, needed);
    std::string listed;
    for (const auto& h : hosts) listed += "[" + h + "] ";
    for (std::size_t i = 0; i < hosts.size(); ++i) {
      const std::string_view dos = whole.entries[i].dos.view();
      EXPECT_EQ(some.entries[i].dos.view(), needed[i] ? dos : "") << "[" << hosts[i] << "] in " << listed;
      const char first = FirstNameChar(hosts[i]);
      if (first != '\0') {
        EXPECT_EQ(first, dos[0]) << "[" << hosts[i] << "]=" << dos << " in " << listed;
      }
      char ext[3], fields[11];
      NameFields(dos, fields);
      if (ExtensionField(hosts[i], ext)) {
        EXPECT_EQ(std::string_view(ext, 3), std::string_view(fields + 8, 3)) << "[" << hosts[i] << "]=" << dos;
      }
    }
  }
}

TEST(DosPinTable, FindsBothWaysAndRepoints) {
  PinTable pins;
  pins.Add("A.TXT", "a.txt");
  // A host name of 255 bytes, the usual Linux limit for one name, must come back whole.
  pins.Add("LONGNA~1", std::string(255, 'x'));
  std::string_view found;
  ASSERT_TRUE(pins.FindDos("LONGNA~1", found));
  EXPECT_EQ(found, std::string(255, 'x'));
  ASSERT_TRUE(pins.FindHost("a.txt", found));
  EXPECT_EQ(found, "A.TXT");
  EXPECT_FALSE(pins.FindDos("B.TXT", found));
  // Repointing has to change both directions: the DOS name now leads to the host file A.TXT, and
  // the former host name a.txt no longer finds a pin.
  pins.Repoint("A.TXT", "A.TXT");
  ASSERT_TRUE(pins.FindDos("A.TXT", found));
  EXPECT_EQ(found, "A.TXT");
  EXPECT_FALSE(pins.FindHost("a.txt", found));
}

}  // namespace
