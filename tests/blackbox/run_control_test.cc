// The run as a whole: the usage text, the first run in an empty folder, the
// runs that end with status 1, and how the one argument picks the work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

// Both configured folders are missing, yet the run ends with status 0 and prints only the usage,
// so with no argument the folders are never checked.
TEST(RunControl, NoArgumentPrintsUsageWithoutLookingAtTheFolders) {
  Scratch s;
  s.WriteConfig("..\\nowhere\\", "..\\nowhere either\\");
  s.WriteDefaultDataFiles();
  const Result r = s.Run({});
  EXPECT_EQ(r.out, Header() + UsageLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.List("work"), ToolFiles());
}

// The first run writes the configuration, names database and job list; the second finds them,
// prints only the usage and leaves all three unchanged.
TEST(RunControl, FirstRunCreatesItsFilesOnceAndSecondRunIsQuiet) {
  Scratch s;
  Result r = s.Run({});
  EXPECT_EQ(r.out, Header() + ConfigCreatedLines() + NamesCreatedLines() + JobListCreatedLines() + UsageLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.List("work"), ToolFiles());
  EXPECT_EQ(s.Read("work/velkoran.cfg"), DefaultConfig());
  // The size is pinned as well, so a change to DefaultConfig() itself is also caught here.
  EXPECT_EQ(s.Read("work/velkoran.cfg").size(), 413u);
  EXPECT_EQ(s.Read("work/Mame Sublists Names.bd"), DefaultNamesDatabase());
  EXPECT_EQ(s.Read("work/Mame Sublists Job List.tra"), DefaultJobList());

  r = s.Run({});
  EXPECT_EQ(r.out, Header() + UsageLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.Read("work/velkoran.cfg"), DefaultConfig());
  EXPECT_EQ(s.Read("work/Mame Sublists Names.bd"), DefaultNamesDatabase());
  EXPECT_EQ(s.Read("work/Mame Sublists Job List.tra"), DefaultJobList());
}

TEST(RunControl, FirstRunWithADriverDoesTheWorkInTheCurrentFolder) {
  // The default configuration has empty paths: MAME and the sublists are
  // looked for and written in the working folder.
  Scratch s;
  // MAME goes into the working folder itself, the only place that empty paths point to.
  s.InstallMame(ListingLine("sf2", "cps1"), "work");
  const Result r = s.Run({"cps1"});
  EXPECT_EQ(r.out, Header() + ConfigCreatedLines() + NamesCreatedLines() + JobListCreatedLines() +
                       Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.Read("work/Capcom CPS-1.lst"), SublistHeader("cps1") + Lines({"sf2"}));
  // The sublist lands beside the tool's own files and MAME's, since the destination path is empty
  // too.
  EXPECT_EQ(s.List("work"), (std::vector<std::string>{"Capcom CPS-1.lst", "Mame Sublists Job List.tra",
                                                      "Mame Sublists Names.bd", "listing.txt", "mame.exe",
                                                      "velkoran.cfg"}));
}

TEST(RunControl, MissingThingsEndWithStatusOne) {
  struct Case {
    const char* what;
    std::string mame_path;
    std::string destination;
    bool install_mame;
    Comspec comspec;
    std::string out;
  };
  // The MAME folder is checked before the destination: with both missing, only the MAME message is
  // printed.
  const Case cases[] = {
      {"MAME folder missing", "..\\nomame\\", "..\\dest\\", true, Comspec::kLower, MamePathMissingLines()},
      {"both folders missing", "..\\nomame\\", "..\\nodest\\", true, Comspec::kLower, MamePathMissingLines()},
      {"destination missing", "..\\mame\\", "..\\nodest\\", true, Comspec::kLower, DestinationMissingLines()},
      {"no mame*.exe", "..\\mame\\", "..\\dest\\", false, Comspec::kLower, MameMissingLines()},
      {"no comspec", "..\\mame\\", "..\\dest\\", true, Comspec::kNone, NoInternalListLines()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.WriteConfig(c.mame_path, c.destination);
    s.WriteDefaultDataFiles();
    // Without an installed MAME, only the listing is written, so the folder exists but holds no
    // mame executable.
    if (c.install_mame) {
      s.InstallMame(ListingLine("sf2", "cps1"));
    } else {
      s.Write("mame/listing.txt", ListingLine("sf2", "cps1"));
    }
    const Result r = s.Run({"cps1"}, c.comspec);
    EXPECT_EQ(r.out, Header() + c.out);
    EXPECT_EQ(r.status, 1);
    // A failing run writes nothing: the working folder keeps only the tool's files and the
    // destination stays empty.
    EXPECT_EQ(s.List("work"), ToolFiles());
    EXPECT_EQ(s.List("dest"), std::vector<std::string>{});
  }
}

TEST(RunControl, ComspecInCapitalsIsFound) {
  Scratch s;
  s.Prepare(ListingLine("sf2", "cps1"));
  // The command interpreter's variable is set under an upper-case name, and the run still finds
  // it.
  const Result r = s.Run({"cps1"}, Comspec::kUpper);
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.List("dest"), std::vector<std::string>{"Capcom CPS-1.lst"});
}

TEST(RunControl, TheFirstArgumentPicksTheWork) {
  const std::string listing = ListingLine("sf2", "cps1") + ListingLine("pacman", "pacman") +
                              ListingLine("bakutotu", "namcos1e") + ListingLine("ffight", "cps1");
  // sf2 and ffight stay together in listing order under cps1, though pacman and bakutotu stand
  // between them in the listing.
  const std::string cps1_sublist = SublistHeader("cps1") + Lines({"sf2", "ffight"});
  struct Case {
    std::vector<std::string> arguments;
    std::string out;                 // after the header and the empty line before the work
    std::vector<std::string> dest;   // the destination folder afterwards
    std::string drivers_list;        // work/Mame Drivers List.txt, "" when there is none
  };
  // "NAMCOS1extra" is cut to "NAMCOS1e" and lower-cased to the driver namcos1e. It has no display
  // name, so it is shown as "NAMCOS1E.LST" but written as "namcos1e.lst". "NAMCOS1" is only seven
  // characters and names no driver. "-aLL" shows that options are matched without regard to case,
  // and the drivers list names cps1 once, at its first appearance.
  const Case cases[] = {
      {{"CPS1"}, CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines(), {"Capcom CPS-1.lst"}, ""},
      // Only the first argument counts.
      {{"cps1", "-all"}, CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines(), {"Capcom CPS-1.lst"}, ""},
      // Cut to 8 characters, then lower-cased.
      {{"NAMCOS1extra"}, CreatingSublistLines("NAMCOS1E.LST") + FinishedLines(), {"namcos1e.lst"}, ""},
      {{"NAMCOS1"}, MissingDriverLines("NAMCOS1"), {}, ""},
      // An option followed by a blank is a driver name, which, as typed,
      // has no blank at its end.
      {{"-cld "}, MissingDriverLines("-CLD"), {}, ""},
      {{"-CLD"},
       DriversListClosingLines("Mame Drivers List.txt"),
       {},
       Lines({"cps1", "pacman", "namcos1e"})},
      {{"-aLL", "cps1"},
       CreatingSublistLines("Capcom CPS-1.lst") + CreatingSublistLines("PACMAN.LST") +
           CreatingSublistLines("NAMCOS1E.LST") + AllClosingLines(),
       {"Capcom CPS-1.lst", "namcos1e.lst", "pacman.lst"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    Scratch s;
    s.Prepare(listing);
    const Result r = s.Run(c.arguments);
    EXPECT_EQ(r.out, Header() + Lines({""}) + c.out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.List("dest"), c.dest);
    // The sublist's contents are checked only in the cases that created it.
    if (s.Exists("dest/Capcom CPS-1.lst")) {
      EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), cps1_sublist);
    }
    if (s.Exists("dest/namcos1e.lst")) {
      EXPECT_EQ(s.Read("dest/namcos1e.lst"), SublistHeader("namcos1e") + Lines({"bakutotu"}));
    }
    // Only the drivers-list option writes this file, and it goes into the working folder, not the
    // destination.
    if (c.drivers_list.empty()) {
      EXPECT_FALSE(s.Exists("work/Mame Drivers List.txt"));
    } else {
      EXPECT_EQ(s.Read("work/Mame Drivers List.txt"), c.drivers_list);
    }
  }
}

}  // namespace
}  // namespace bb
