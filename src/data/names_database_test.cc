/*
 * Tests that ParseNamesRow splits a row at its first dot and its first run of blanks and tabs, and
 * that every default row NamesRow writes parses back to its driver and display name. The cases
 * include rows whose first blank comes before the dot, rows with no display, and rows rejected for
 * lacking a dot.
 */
#include "data/names_database.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RowCase {
  std::string row;
  bool parsed;
  std::string key;
  std::string display;
};

TEST(ParseNamesRow, KeyBeforeTheFirstDotDisplayAfterTheFirstBlanksAndTabs) {
  // The 8 bytes of "cps1.lst" and 32 blanks make 40, so the display starts at byte 41, as NamesRow
  // places it.
  const std::string padded = "cps1.lst" + std::string(32, ' ');  // the default rows' column 41
  const RowCase cases[] = {
      {padded + "Capcom CPS-1.lst", true, "cps1", "Capcom CPS-1.lst"},
      {"system16.lst Sega System 16.lst", true, "system16", "Sega System 16.lst"},
      {"cps1.lst   Capcom CPS-1.lst  ", true, "cps1", "Capcom CPS-1.lst  "},
      {"cps1.txt     Capcom CPS-1.lst", true, "cps1", "Capcom CPS-1.lst"},
      {"foo.bar.lst  Foo.lst", true, "foo", "Foo.lst"},
      {"CPS1.lst   Capcom.lst", true, "CPS1", "Capcom.lst"},
      {"a b.lst  x", true, "a b", "b.lst  x"},  // the first blank may come before the dot
      {"cps1.lst", true, "cps1", ""},
      {"cps1.lst    ", true, "cps1", ""},
      {"cps1.lst\tCapcom One.lst", true, "cps1", "Capcom One.lst"},  // tabs line columns up
      {"cps1.lst \t Capcom.lst\t", true, "cps1", "Capcom.lst\t"},
      {"cps1.lst\t", true, "cps1", ""},
      {".lst  Nameless.lst", true, "", "Nameless.lst"},
      {"cps1   Capcom CPS-1.lst", true, "cps1   Capcom CPS-1", "Capcom CPS-1.lst"},  // the dot of the display
      {"cps1   Capcom CPS-1", false, "", ""},
      {"", false, "", ""},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.row);
    // Preset so that an output ParseNamesRow failed to assign would show up as "unset" in the
    // comparison.
    Str255 key = "unset";
    Str255 display = "unset";
    EXPECT_EQ(ParseNamesRow(Str255(c.row), &key, &display), c.parsed);
    if (!c.parsed) continue;
    EXPECT_EQ(key.view(), c.key);
    EXPECT_EQ(display.view(), c.display);
  }
}

// The seeding's rows read back as the sublists read them.
TEST(NamesRow, ReadsBackAsTheDriverAndItsDisplayName) {
  for (const DefaultDriver& row : kDefaultDrivers) {
    SCOPED_TRACE(row.driver);
    const Str255 written = NamesRow(row);
    // This holds only while a driver and ".lst" stay under 40 bytes, since NamesRow pads only
    // short rows.
    EXPECT_EQ(written.view().substr(40), row.display);  // at the 41st byte
    Str255 key;
    Str255 display;
    ASSERT_TRUE(ParseNamesRow(written, &key, &display));
    EXPECT_EQ(key.view(), row.driver);
    EXPECT_EQ(display.view(), row.display);
  }
}

}  // namespace
