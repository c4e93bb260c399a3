// Running MAME through the command interpreter into the internal driver list:
// the command it gets, the list's name, and that the list never outlives the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

// The interpreter got "-", "/c" and `before` + a fresh list name + `after`.
void ExpectCommand(const Scratch& s, const std::string& before, const std::string& after = "") {
  const std::regex shape("-\n/c\n" + RegexEscaped(before) + InternalListPattern() + RegexEscaped(after) + "\n");
  EXPECT_TRUE(std::regex_match(s.CommandLog(), shape)) << s.CommandLog();
}

TEST(Capture, TheListIsGoneAfterEveryRunThatMadeIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;  // after the header and the empty line before the work
    std::vector<std::string> work;
  };
  const Case cases[] = {
      {{"cps1"}, CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines(), ToolFiles()},
      {{"xyz"}, MissingDriverLines("XYZ"), ToolFiles()},
      {{"-cld"},
       DriversListClosingLines("Mame Drivers List.txt"),
       {"Mame Drivers List.txt", "Mame Sublists Job List.tra", "Mame Sublists Names.bd", "velkoran.cfg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1"));
    const Result r = s.Run(c.arguments);
    EXPECT_EQ(r.out, Header() + Lines({""}) + c.out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.List("work"), c.work);
    ExpectCommand(s, "..\\mame\\mame.exe -listsourcefile >");
  }
}

TEST(Capture, MameExeRunsBeforeEveryOtherMatch) {
  // The others are no programs: whichever of them ran would make no list.
  Scratch s;
  s.Prepare(ListingLine("sf2", "cps1"));
  for (const char* other : {"mame - Copy.exe", "mame-old.exe", "mame64.exe", "mame (2).exe", "MAME0.EXE"}) {
    s.Write(std::string("mame/") + other, "not a program\r\n");
  }
  const Result r = s.Run({"cps1"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
  EXPECT_EQ(r.status, 0);
  ExpectCommand(s, "..\\mame\\mame.exe -listsourcefile >");
}

TEST(Capture, OnlyAFileIsTakenForMame) {
  // A folder named mame.exe, or a link to nothing, is passed over for the
  // working MAME beside it.
  for (const std::string what : {"folder", "link to nothing"}) {
    SCOPED_TRACE(what);
    Scratch s;
    s.WriteConfig();
    s.WriteDefaultDataFiles();
    s.InstallMame(ListingLine("sf2", "cps1"), "mame", "mame64.exe");
    if (what == "folder") {
      s.MakeDir("mame/mame.exe");
    } else {
      std::filesystem::create_symlink(s.Path("mame/gone.exe"), s.Path("mame/mame.exe"));
    }
    const Result r = s.Run({"cps1"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
    EXPECT_EQ(r.status, 0);
    ExpectCommand(s, "..\\mame\\mame64.exe -listsourcefile >");
  }
}

TEST(Capture, EmptyMamePathNamesMameWithoutAFolder) {
  Scratch s;
  s.WriteConfig("", "..\\dest\\");
  s.WriteDefaultDataFiles();
  s.InstallMame(ListingLine("sf2", "cps1"), "work");
  const Result r = s.Run({"cps1"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), SublistHeader("cps1") + Lines({"sf2"}));
  ExpectCommand(s, "mame.exe -listsourcefile >");
}

TEST(Capture, AFolderWithBlanksAndBracketsIsQuoted) {
  Scratch s;
  s.WriteConfig("..\\my mame (old)\\", "..\\dest\\");
  s.WriteDefaultDataFiles();
  s.InstallMame(ListingLine("sf2", "cps1"), "my mame (old)");
  const Result r = s.Run({"cps1"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), SublistHeader("cps1") + Lines({"sf2"}));
  EXPECT_EQ(s.List("work"), ToolFiles());
  ExpectCommand(s, "\"\"..\\my mame (old)\\mame.exe\" -listsourcefile >", "\"");
}

TEST(Capture, ACommandOverLongIsNotStarted) {
  // Every ".\" makes the command two characters longer and still names the
  // same folder. With 103 of them, "/c ..\mame\.\...\mame.exe -listsourcefile
  // >" and the 12-character list name make 255 characters; "mame1.exe" one more.
  std::string mame_path = "..\\mame\\";
  for (int i = 0; i < 103; ++i) mame_path += ".\\";
  struct Case {
    std::string exe;
    bool runs;
  };
  for (const Case& c : {Case{"mame.exe", true}, Case{"mame1.exe", false}}) {
    SCOPED_TRACE(c.exe);
    Scratch s;
    s.WriteConfig(mame_path, "..\\dest\\");
    s.WriteDefaultDataFiles();
    s.InstallMame(ListingLine("sf2", "cps1"), "mame", c.exe);
    ASSERT_EQ(("/c " + mame_path + c.exe + " -listsourcefile >QHBXKDLA.MEV").size(), c.runs ? 255u : 256u);
    const Result r = s.Run({"cps1"});
    if (c.runs) {
      EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
      EXPECT_EQ(r.status, 0);
      ExpectCommand(s, mame_path + c.exe + " -listsourcefile >");
    } else {
      EXPECT_EQ(r.out, Header() + NoInternalListLines());
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(s.CommandLog(), "");  // the interpreter was never started
    }
    EXPECT_EQ(s.List("work"), ToolFiles());
    EXPECT_EQ(s.List("mame"), (std::vector<std::string>{"listing.txt", c.exe}));
  }
}

}  // namespace
}  // namespace bb
