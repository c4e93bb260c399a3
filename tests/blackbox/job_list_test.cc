// The job list: "-job", or no argument when "Job list by default" is on.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

const std::string kJobList = "work/Mame Sublists Job List.tra";

std::string Listing() {
  return ListingLine("sf2", "cps1") + ListingLine("a1", "a") + ListingLine("puckman", "pacman") +
         ListingLine("nc12game", "namcos12") + ListingLine("ffight", "cps1") + ListingLine("pacman", "pacman") +
         Lines({"xyzsrc/drivers/a b.c"});
}

const std::string kCps1 = SublistHeader("cps1") + Lines({"sf2", "ffight"});
const std::string kPacman = SublistHeader("pacman") + Lines({"puckman", "pacman"});

struct JobCase {
  const char* what;
  const char* option;
  std::string jobs;
  std::string reports;                       // console lines between the empty line and the closing lines
  std::map<std::string, std::string> dest;  // file name -> bytes
};

// Failures name the case, not its bytes.
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.what; }

class JobList : public testing::TestWithParam<JobCase> {};

TEST_P(JobList, WorksEachEntry) {
  const JobCase& c = GetParam();
  Scratch s;
  s.Prepare(Listing());
  s.Write(kJobList, c.jobs);
  const Result r = s.Run({c.option});
  EXPECT_EQ(r.out, Header() + Lines({""}) + c.reports + JobClosingLines());
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : c.dest) {
    names.push_back(name);
    EXPECT_EQ(s.Read("dest/" + name), bytes) << name;
  }
  EXPECT_EQ(s.List("dest"), names);
  EXPECT_EQ(s.List("work"), ToolFiles());
  EXPECT_EQ(s.Read(kJobList), c.jobs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobList,
    testing::Values(
        JobCase{"EmptyList", "-job", "", "", {}},
        // An empty entry and one of 9 characters are passed over silently.
        JobCase{"EntryLengths", "-JOB", "a\r\n\r\nnamcos12\r\nnamcos123\r\n",
                CreatingSublistLines("A.LST") + CreatingSublistLines("NAMCOS12.LST"),
                {{"a.lst", SublistHeader("a") + Lines({"a1"})},
                 {"namcos12.lst", SublistHeader("namcos12") + Lines({"nc12game"})}}},
        // An entry names its driver as the argument does, in any capitals,
        // with blanks and tabs at either end, which do not count towards
        // its 8 characters; a line of blanks only is passed over.
        JobCase{"CapitalsAndBlanks", "-job", "CPS1\r\ncps1 \r\n  Pacman\t\r\n \t \r\n namcos12 \r\n",
                CreatingSublistLines("Capcom CPS-1.lst") + CreatingSublistLines("Capcom CPS-1.lst") +
                    CreatingSublistLines("PACMAN.LST") + CreatingSublistLines("NAMCOS12.LST"),
                {{"Capcom CPS-1.lst", kCps1},
                 {"namcos12.lst", SublistHeader("namcos12") + Lines({"nc12game"})},
                 {"pacman.lst", kPacman}}},
        // The second run of a name rewrites its sublist from scratch.
        JobCase{"NamesTwice", "-Job", "pacman\r\nxyz\r\npacman\r\nxyz\r\n",
                CreatingSublistLines("PACMAN.LST") + MissingDriverLines("XYZ") + CreatingSublistLines("PACMAN.LST") +
                    MissingDriverLines("XYZ"),
                {{"pacman.lst", kPacman}}},
        JobCase{"LineEndsAndUnendedLastLine", "-job", "cps1\npacman\ra",
                CreatingSublistLines("Capcom CPS-1.lst") + CreatingSublistLines("PACMAN.LST") +
                    CreatingSublistLines("A.LST"),
                {{"Capcom CPS-1.lst", kCps1},
                 {"pacman.lst", kPacman},
                 {"a.lst", SublistHeader("a") + Lines({"a1"})}}},
        // The game runs to the line's first blank, here inside the driver's
        // own name.
        JobCase{"BlankInsideTheDriverName", "-job", "a b\r\n", CreatingSublistLines("A B.LST"),
                {{"a b.lst", SublistHeader("a b") + Lines({"xyzsrc/drivers/a"})}}},
        JobCase{"EndMarkEndsList", "-job", "pacman\r\n\x1A" "cps1\r\n", CreatingSublistLines("PACMAN.LST"),
                {{"pacman.lst", kPacman}}}),
    [](const testing::TestParamInfo<JobCase>& param_info) { return std::string(param_info.param.what); });

// A display name that is the entry's own file name in other capitals: where
// names ignore letter case the target is the fresh sublist itself, which must
// be kept, not removed. Wine keeps the old name on a rename that only
// changes letter case.
TEST(JobList, DisplayNameInOtherCapitalsKeepsTheSublist) {
  Scratch s;
  s.Prepare(ListingLine("sf2", "cps1") + ListingLine("ffight", "cps1"));
  s.Write("work/Mame Sublists Names.bd", Lines({"cps1.lst   CPS1.lst"}));
  s.Write(kJobList, Lines({"cps1"}));
  const Result r = s.Run({"-job"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("CPS1.lst") + JobClosingLines());
  EXPECT_EQ(r.status, 0);
  const std::string kept = OnWine() ? "cps1.lst" : "CPS1.lst";
  EXPECT_EQ(s.List("dest"), std::vector<std::string>{kept});
  EXPECT_EQ(s.Read("dest/" + kept), SublistHeader("cps1") + Lines({"sf2", "ffight"}));
}

// Entries in capitals and with blanks over the sublists of an earlier run:
// each is remade, none is taken for a driver that does not exist (which,
// where names ignore letter case, removed the sublist itself).
TEST(JobList, EntriesInCapitalsRemakeTheSublistsOfAnEarlierRun) {
  Scratch s;
  s.Prepare(Listing());
  s.Write("dest/pacman.lst", "an earlier sublist\r\n");
  s.Write("dest/Capcom CPS-1.lst", "an earlier sublist\r\n");
  s.Write(kJobList, Lines({"PACMAN", "  Cps1\t"}));
  const Result r = s.Run({"-job"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("PACMAN.LST") +
                       CreatingSublistLines("Capcom CPS-1.lst") + JobClosingLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.List("dest"), (std::vector<std::string>{"Capcom CPS-1.lst", "pacman.lst"}));
  EXPECT_EQ(s.Read("dest/pacman.lst"), kPacman);
  EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), kCps1);
}

// An entry that MAME does not have leaves every file as it was: the user's
// file of its name, its display-named sublist of an earlier MAME, and the
// sublist that another entry made under that name in this run.
TEST(JobList, ADriverMameDoesNotHaveTouchesNoFile) {
  Scratch s;
  s.Prepare(ListingLine("mz80", "mz80") + ListingLine("sf2", "cps1"));
  s.Write("work/Mame Sublists Names.bd", Lines({"mz80.lst   z80.lst", "system18.lst   Sega System 18.lst"}));
  s.Write(kJobList, Lines({"mz80", "z80", "foo", "system18"}));
  s.Write("dest/foo.lst", "the user's file\r\n");
  s.Write("dest/system18.lst", "an earlier sublist\r\n");
  s.Write("dest/Sega System 18.lst", "an earlier sublist\r\n");
  const Result r = s.Run({"-job"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("z80.lst") + MissingDriverLines("Z80") +
                       MissingDriverLines("FOO") + MissingDriverLines("SYSTEM18") + JobClosingLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.List("dest"), (std::vector<std::string>{"Sega System 18.lst", "foo.lst", "system18.lst", "z80.lst"}));
  EXPECT_EQ(s.Read("dest/z80.lst"), SublistHeader("mz80") + Lines({"mz80"}));
  EXPECT_EQ(s.Read("dest/foo.lst"), "the user's file\r\n");
  EXPECT_EQ(s.Read("dest/system18.lst"), "an earlier sublist\r\n");
  EXPECT_EQ(s.Read("dest/Sega System 18.lst"), "an earlier sublist\r\n");
}

TEST(JobList, NoArgumentWithJobListByDefaultIsTheSameAsJob) {
  std::vector<Result> results;
  std::vector<std::vector<std::string>> dests;
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-job"}, std::vector<std::string>{}}) {
    Scratch s;
    s.Prepare(Listing());
    s.WriteConfig("..\\mame\\", "..\\dest\\", Lines({"Job list by default = yes"}));
    s.Write(kJobList, Lines({"pacman", "xyz", "cps1"}));
    results.push_back(s.Run(arguments));
    dests.push_back(s.List("dest"));
    EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), kCps1);
    EXPECT_EQ(s.Read("dest/pacman.lst"), kPacman);
  }
  EXPECT_EQ(results[0].out,
            Header() + Lines({""}) + CreatingSublistLines("PACMAN.LST") + MissingDriverLines("XYZ") +
                CreatingSublistLines("Capcom CPS-1.lst") + JobClosingLines());
  EXPECT_EQ(results[0].status, 0);
  EXPECT_EQ(results[1].out, results[0].out);
  EXPECT_EQ(results[1].status, results[0].status);
  EXPECT_EQ(dests[1], dests[0]);
  EXPECT_EQ(dests[0], (std::vector<std::string>{"Capcom CPS-1.lst", "pacman.lst"}));
}

TEST(JobList, AJobListGoneAfterTheStartEndsAfterTheEmptyLineAndAFolderIsFatal) {
  // The job list is there when the run starts and, while MAME runs, is
  // removed or turns into a folder; the stand-in doing that is a shell
  // script, or under Wine (whose cmd.exe does not wait for a Unix program) a
  // Windows one that makes the folder.
  struct Case {
    const char* what;
    const char* script;
    bool fatal;
  };
  const Case cases[] = {
      {"removed", "rm -f 'Mame Sublists Job List.tra'\n", false},
      {"a folder", "rm -f 'Mame Sublists Job List.tra' && mkdir 'Mame Sublists Job List.tra'\n", true},
  };
  for (const Case& c : cases) {
    if (OnWine() && !c.fatal) continue;
    SCOPED_TRACE(c.what);
    Scratch s;
    s.Prepare(Listing());
    if (OnWine()) {
      std::filesystem::copy_file(WindowsHelper("win_mame_jobdir.exe"), s.Path("mame/mame.exe"),
                                 std::filesystem::copy_options::overwrite_existing);
    } else {
      s.Write("mame/mame.exe", std::string("#!/bin/sh\n") + c.script + "exec cat \"${0%/*}/listing.txt\"\n");
      std::filesystem::permissions(s.Path("mame/mame.exe"), std::filesystem::perms::owner_exec,
                                   std::filesystem::perm_options::add);
    }
    const Result r = s.Run({"-job"});
    if (c.fatal) {
      EXPECT_TRUE(
          std::regex_match(r.out, FatalReport(Header() + Lines({""}), "Access denied", "Mame Sublists Job List.tra")))
          << r.out;
      EXPECT_EQ(r.status, 217);
      EXPECT_TRUE(std::filesystem::is_directory(s.Path(kJobList)));
    } else {
      EXPECT_EQ(r.out, Header() + Lines({""}));
      EXPECT_EQ(r.status, 0);
      EXPECT_FALSE(s.Exists(kJobList));
    }
    // The internal driver list is deleted all the same.
    std::vector<std::string> work = s.List("work");
    std::erase(work, "Mame Sublists Job List.tra");
    EXPECT_EQ(work, (std::vector<std::string>{"Mame Sublists Names.bd", "velkoran.cfg"}));
    EXPECT_TRUE(s.List("dest").empty());
  }
}

}  // namespace
}  // namespace bb
