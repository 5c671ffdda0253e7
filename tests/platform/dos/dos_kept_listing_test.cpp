// A listing kept between two finds of a directory gives back every entry
// as it was named: host name, type, DOS name, pinned and ASCII marks, and
// the pin version it was kept with.
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

#include "platform/dos/dos_hostdir.h"
#include "platform/dos/dos_names.h"

namespace {

// Everything a kept listing must give back of an entry, on one line.
std::string Described(const Listing& listing, const ListEntry& e) {
  return std::string(listing.HostName(e)) + " | " + std::string(e.dos.view()) + " | type " + std::to_string(e.type) +
         (e.pinned ? " pinned" : "") + (e.ascii ? "" : " not-ascii") + " tail " + std::to_string(e.aliasTail);
}

// One line per entry.
std::vector<std::string> Described(const Listing& listing) {
  std::vector<std::string> lines;
  for (const ListEntry& e : listing.entries) lines.push_back(Described(listing, e));
  return lines;
}

// The entries named without pins, then named again with `pins` as a find
// does when pins were added since (so no mark of the first naming may stay).
Listing Named(const std::vector<std::pair<std::string, uint8_t>>& entries, const PinTable& pins) {
  Listing listing;
  for (const auto& [host, type] : entries) listing.Add(host, type);
  AssignNames(listing, PinTable{});
  for (ListEntry& e : listing.entries) e.pinned = false;
  AssignNames(listing, pins);
  return listing;
}

// Aliases with small and large tails (one, two and three bytes kept, and
// past what a kept tail holds), case twins, names kept as they are, names
// pinned to an alias or to a name of their own, names in code page 437,
// every kind of entry.
TEST(KeptListing, GivesBackEveryEntryAsNamed) {
  std::vector<std::pair<std::string, uint8_t>> entries = {
      {"README.TXT", DT_REG},        {"readme.txt", DT_REG},        {"My Long Name.jpeg", DT_REG},
      {"My Long Nose.jpeg", DT_REG}, {"Sub Dir", DT_DIR},           {".hidden file", DT_REG},
      {"caf\xC3\xA9 au lait.txt", DT_REG}, {"caf\xC3\xA9.txt", DT_REG}, {"link to it", DT_LNK},
      {"odd one", DT_UNKNOWN},       {"pinned long name.c", DT_REG}, {"kept as is.h", DT_REG},
      {"pipe", DT_FIFO},             {"socket here", DT_SOCK},      {"main.c", DT_REG},
  };
  // 70,000 names of one first alias: tails up to 70,000, those past 65,535
  // kept as names.
  for (int i = 0; i < 70000; ++i) entries.push_back({"samebase " + std::to_string(i) + ".txt", DT_REG});
  PinTable pins;
  pins.Add("PINNED~7.C", "pinned long name.c");
  pins.Add("ASIS.H", "kept as is.h");
  const PinTable none;
  const PinTable* const tables[] = {&none, &pins};
  for (const PinTable* with : tables) {
    Listing listing = Named(entries, *with);
    KeptListing kept = KeepListing(0x9abcdef1u, 42, listing);
    ASSERT_TRUE(kept);
    EXPECT_EQ(KeptEpoch(kept), 0x9abcdef1u);
    EXPECT_EQ(KeptPinVersion(kept), 42u);
    Listing back;
    UnpackListing(kept, back);
    const std::vector<std::string> want = Described(listing), got = Described(back);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "entry " << i;
    // What the kept tails must cover is there: tails of every kept width,
    // one too large to keep, and names not made from their host name.
    auto has = [&](const std::string& line) { return std::find(want.begin(), want.end(), line) != want.end(); };
    for (const char* line : {"samebase 1011.txt | SAME~127.TXT | type 8 tail 127",
                             "samebase 10110.txt | SAME~128.TXT | type 8 tail 128",
                             "samebase 24742.txt | SA~16384.TXT | type 8 tail 16384",
                             "samebase 6898.txt | SA~65535.TXT | type 8 tail 65535",
                             "samebase 68980.txt | SA~65536.TXT | type 8 tail 0",
                             "readme.txt | README~2.TXT | type 8 tail 2", "Sub Dir | SUBDIR~1 | type 4 tail 1",
                             "caf\xC3\xA9 au lait.txt | CAF\x82" "AU~1.TXT | type 8 not-ascii tail 0"})
      EXPECT_TRUE(has(line)) << "missing: " << line;
    if (with == &pins) {
      EXPECT_TRUE(has("pinned long name.c | PINNED~7.C | type 8 pinned tail 0"));
      EXPECT_TRUE(has("kept as is.h | ASIS.H | type 8 pinned tail 0"));
    }
  }
}

// The packing room is reused from one listing to the next: an empty
// listing after a large one keeps nothing of it, and a small one after it
// gives back its own entries only.
TEST(KeptListing, EachListingGivesBackItsOwnEntriesOnly) {
  std::vector<std::pair<std::string, uint8_t>> large;
  for (int i = 0; i < 5000; ++i) large.push_back({"entry number " + std::to_string(i) + ".txt", DT_REG});
  const Listing big = Named(large, PinTable{});
  ASSERT_TRUE(KeepListing(1, 1, big));
  const Listing empty;
  const Listing small = Named({{"a.txt", DT_REG}, {"Long Name Here.doc", DT_REG}, {"dir", DT_DIR}}, PinTable{});
  for (const Listing* listing : {&empty, &small, &empty}) {
    KeptListing kept = KeepListing(7, 3, *listing);
    ASSERT_TRUE(kept);
    EXPECT_EQ(KeptEpoch(kept), 7u);
    EXPECT_EQ(KeptPinVersion(kept), 3u);
    Listing back;
    UnpackListing(kept, back);
    EXPECT_EQ(Described(back), Described(*listing)) << listing->entries.size() << " entries";
  }
}

// A kept subset gives back the entries asked for, in the order asked, as
// they were named; its packing room is sized for those entries alone, so
// the longest names of a listing, asked for after a listing of short ones,
// must still fit (ASan sees an overrun).
TEST(KeptListing, KeptEntriesAreTheOnesAskedForInTheirOrder) {
  std::vector<std::pair<std::string, uint8_t>> entries;
  for (int i = 0; i < 300; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", DT_REG});
  for (char c : {'a', 'b', 'c'}) entries.push_back({std::string(250, c) + ".txt", DT_REG});
  entries.push_back({"Sub Dir", DT_DIR});
  const Listing listing = Named(entries, PinTable{});
  const std::vector<uint32_t> only = {302, 7, 300, 303, 301, 7};
  ASSERT_TRUE(KeepListing(1, 1, Named({{"a.txt", DT_REG}}, PinTable{})));  // the room made small first
  KeptListing kept = KeepEntries(5, 9, listing, only);
  ASSERT_TRUE(kept);
  EXPECT_EQ(KeptEpoch(kept), 5u);
  EXPECT_EQ(KeptPinVersion(kept), 9u);
  Listing back;
  UnpackListing(kept, back);
  std::vector<std::string> want;
  for (uint32_t i : only) want.push_back(Described(listing, listing.entries[i]));
  EXPECT_EQ(Described(back), want);
  EXPECT_TRUE(KeepEntries(5, 9, listing, {}));  // none asked for: an empty listing kept
}

}  // namespace
