// One driver's sublist from the command line to its final name in the
// destination folder, named after the names database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

const std::string kListing = ListingLine("sf2", "cps1") + ListingLine("pacman", "pacman") +
                             ListingLine("ffight", "cps1") + ListingLine("cheyenne", "leland") +
                             ListingLine("sf2", "cps1");

TEST(SingleDriver, Cps1ReplacesAnOlderSublist) {
  // The argument as typed: capitals, and blanks or tabs at either end, name
  // the same driver.
  for (const std::string argument : {"cps1", "CPS1", " Cps1\t"}) {
    SCOPED_TRACE(argument);
    Scratch s;
    s.Prepare(kListing);
    s.Write("dest/Capcom CPS-1.lst", "an older sublist\r\n");
    const Result r = s.Run({argument});
    EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
    EXPECT_EQ(r.status, 0);
    // Every matching line, in listing order, a repeated game twice.
    EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), SublistHeader("cps1") + Lines({"sf2", "ffight", "sf2"}));
    EXPECT_EQ(s.List("dest"), std::vector<std::string>{"Capcom CPS-1.lst"});
  }
}

TEST(SingleDriver, LelandTakesItsCapital) {
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "with an older Leland.lst" : "alone");
    Scratch s;
    s.Prepare(kListing);
    if (older) s.Write("dest/Leland.lst", "an older sublist\r\n");
    const Result r = s.Run({"leland"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Leland.lst") + FinishedLines());
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> dest = s.List("dest");
    ASSERT_EQ(dest.size(), 1u);
    // Wine keeps the old spelling when a rename changes only letter case.
    EXPECT_EQ(OnWine() ? AsciiLower(dest[0]) : dest[0], OnWine() ? "leland.lst" : "Leland.lst");
    EXPECT_EQ(s.Read("dest/" + dest[0]), SublistHeader("leland") + Lines({"cheyenne"}));
  }
}

TEST(SingleDriver, ADriverTheDatabaseDoesNotKnowKeepsItsName) {
  Scratch s;
  s.Prepare(kListing);
  const Result r = s.Run({"pacman"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("PACMAN.LST") + FinishedLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.List("dest"), std::vector<std::string>{"pacman.lst"});
  EXPECT_EQ(s.Read("dest/pacman.lst"), SublistHeader("pacman") + Lines({"pacman"}));
}

// A typo: a file of that name, under its short name or its display name,
// is the user's and stays.
TEST(SingleDriver, ADriverMameDoesNotHaveTouchesNoFile) {
  Scratch s;
  s.Prepare(kListing);
  s.Write("work/Mame Sublists Names.bd", Lines({"foo.lst   Foo Fighters.lst"}));
  s.Write("dest/foo.lst", "the user's file\r\n");
  s.Write("dest/Foo Fighters.lst", "an older sublist\r\n");
  const Result r = s.Run({"foo"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + MissingDriverLines("FOO"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.List("dest"), (std::vector<std::string>{"Foo Fighters.lst", "foo.lst"}));
  EXPECT_EQ(s.Read("dest/foo.lst"), "the user's file\r\n");
  EXPECT_EQ(s.Read("dest/Foo Fighters.lst"), "an older sublist\r\n");
}

TEST(SingleDriver, NamesDatabaseRules) {
  struct Case {
    const char* what;
    std::string database;
    std::string display;  // as reported
    std::string file;     // as left in the destination
  };
  const std::string padding(32, ' ');
  const Case cases[] = {
      {"empty database", "", "CPS1.LST", "cps1.lst"},
      {"matching last row without a line end",
       Lines({"pacman.lst   Pac Man.lst", "cps2.lst   Capcom CPS-2.lst"}) + "cps1.lst   Capcom Play System.lst",
       "Capcom Play System.lst", "Capcom Play System.lst"},
      {"two rows with the same key", Lines({"cps1.lst" + padding + "First.lst", "cps1.lst" + padding + "Second.lst"}),
       "First.lst", "First.lst"},
      // Keys match their driver whatever the capitals, and tabs line the
      // columns up as blanks do.
      {"key in capitals", Lines({"CPS1.LST" + padding + "Capcom CPS-1.lst"}), "Capcom CPS-1.lst", "Capcom CPS-1.lst"},
      {"two rows with the same key in other capitals", Lines({"Cps1.lst  First.lst", "cps1.lst  Second.lst"}),
       "First.lst", "First.lst"},
      {"tab before a display name with a blank", Lines({"cps1.lst\tCapcom One.lst"}), "Capcom One.lst",
       "Capcom One.lst"},
      {"tabs and blanks before the display name", Lines({"cps1.lst \t\tCapcomOne.lst"}), "CapcomOne.lst",
       "CapcomOne.lst"},
      {"text after the dot is ignored", Lines({"cps1.txt" + padding + "Capcom CPS-1.lst"}), "Capcom CPS-1.lst",
       "Capcom CPS-1.lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.Prepare(kListing);
    s.Write("work/Mame Sublists Names.bd", c.database);
    const Result r = s.Run({"cps1"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines(c.display) + FinishedLines());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.List("dest"), std::vector<std::string>{c.file});
    EXPECT_EQ(s.Read("dest/" + c.file), SublistHeader("cps1") + Lines({"sf2", "ffight", "sf2"}));
    EXPECT_EQ(s.Read("work/Mame Sublists Names.bd"), c.database);
  }
}

}  // namespace
}  // namespace bb
