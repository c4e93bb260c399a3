// A MAME that ends with a status other than 0 gives no listing to trust: the
// run ends with status 1 before any work, whatever MAME wrote, and leaves
// every file as it was. Without "Mame List Option", a MAME that refuses
// "-listsourcefile" without listing anything is asked once more with
// "-listsource". A listing that names no machine is no listing either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

const std::string kOldSublist = "an older sublist\r\n";

// The options the interpreter ran MAME with, in order, each into a fresh
// internal list.
std::vector<std::string> Options(const std::vector<std::string>& command_lines) {
  std::vector<std::string> options;
  const std::regex shape(RegexEscaped("- /c ..\\mame\\mame.exe ") + "(\\S+)" + RegexEscaped(" >") +
                         InternalListPattern());
  for (const std::string& line : command_lines) {
    std::smatch match;
    options.push_back(std::regex_match(line, match, shape) ? match[1].str() : "unexpected: " + line);
  }
  return options;
}

struct FailingCase {
  const char* what;
  MameAnswer answer;
  int status;
  std::optional<std::string> setting;  // "Mame List Option"; none: no such line
  std::string shown;                   // the status as the tool prints it
  std::vector<std::string> options;    // MAME's runs in each run of the tool
};

TEST(MameStatus, AFailingMameEndsTheRunBeforeAnyWork) {
  const std::vector<std::string> automatic = {"-listsourcefile", "-listsource"};
  const std::vector<std::string> classic = {"-listsourcefile"};
  const std::vector<std::string> current = {"-listsource"};
  const FailingCase cases[] = {
      // Nothing listed for "-listsourcefile": asked once more, and the
      // second run's status is the one shown.
      {"fails, no setting", MameAnswer::kFails, 1, std::nullopt, "1", automatic},
      {"fails, empty setting", MameAnswer::kFails, 255, "", "255", automatic},
      {"fails, -listsourcefile", MameAnswer::kFails, 1, "-listsourcefile", "1", classic},
      {"fails, -listsource", MameAnswer::kFails, 1, "-listsource", "1", current},
      {"fails, -ls", MameAnswer::kFails, 1, "-LS", "1", current},
      // Something listed, then a failure: never asked again, never used.
      {"lists then fails, no setting", MameAnswer::kListsThenFails, 3, std::nullopt, "3", classic},
      {"lists then fails, -listsourcefile", MameAnswer::kListsThenFails, 3, "-listsourcefile", "3", classic},
      {"lists then fails, -listsource", MameAnswer::kListsThenFails, 3, "-listsource", "3", current},
      {"lists then fails, -ls", MameAnswer::kListsThenFails, 3, "-ls", "3", current},
      {"crashes, no setting", MameAnswer::kCrashes, 0, std::nullopt, CrashStatus(), classic},
      {"crashes, -listsourcefile", MameAnswer::kCrashes, 0, "-listsourcefile", CrashStatus(), classic},
      {"crashes, -listsource", MameAnswer::kCrashes, 0, "-listsource", CrashStatus(), current},
      {"crashes, -ls", MameAnswer::kCrashes, 0, "-ls", CrashStatus(), current},
      // Today's MAME asked for the option it refuses.
      {"today's MAME, -listsourcefile", MameAnswer::kToday, 0, "-listsourcefile", "6", classic},
  };
  const std::string listing = ListingLine("sf2", "cps1") + ListingLine("pacman", "pacman") +
                              SourceLine("ffight", "capcom/cps1.cpp") + SourceLine("1942", "capcom/1942.cpp");
  for (const FailingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.Prepare(listing);
    s.SetMameAnswer(c.answer, c.status);
    s.WriteConfig("..\\mame\\", "..\\dest\\", c.setting ? Lines({"Mame List Option = " + *c.setting}) : "");
    s.Write("dest/Capcom CPS-1.lst", kOldSublist);
    s.Write("dest/cps1.lst", kOldSublist);
    std::size_t runs = 0;
    for (const char* argument : {"cps1", "-all", "-job", "-cld"}) {
      SCOPED_TRACE(argument);
      const Result r = s.Run({argument});
      EXPECT_EQ(r.out, Header() + MameFailedLines(c.shown));
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(s.List("dest"), (std::vector<std::string>{"Capcom CPS-1.lst", "cps1.lst"}));
      EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), kOldSublist);
      EXPECT_EQ(s.Read("dest/cps1.lst"), kOldSublist);
      EXPECT_EQ(s.List("work"), ToolFiles());  // no drivers list, no internal list
      EXPECT_EQ(s.Read("work/Mame Sublists Job List.tra"), DefaultJobList());
      std::vector<std::string> lines = s.CommandLines();
      lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(runs, lines.size())));
      EXPECT_EQ(Options(lines), c.options);
      runs += lines.size();
    }
  }
}

// Asked once more only when MAME failed and listed nothing, with no option
// set; what the second run gives is read in the current layout.
TEST(MameStatus, MameIsAskedAgainOnlyWhenItFailedWithoutListing) {
  struct Case {
    const char* what;
    std::optional<MameAnswer> answer;  // none: lists and ends with 0
    std::string listing;
    std::string out;  // after the header
    int status;
    std::vector<std::string> options;
  };
  const std::string mixed = SourceLine("ffight", "capcom/cps1.cpp") + ListingLine("sf2", "cps1");
  const std::string made = Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines();
  const Case cases[] = {
      {"a classic MAME", std::nullopt, mixed, made, 0, {"-listsourcefile"}},
      {"a classic MAME that lists nothing", std::nullopt, "", NoMachinesLines(), 1, {"-listsourcefile"}},
      {"today's MAME", MameAnswer::kToday, mixed, made, 0, {"-listsourcefile", "-listsource"}},
      {"today's MAME that lists nothing", MameAnswer::kToday, "", NoMachinesLines(), 1,
       {"-listsourcefile", "-listsource"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.Prepare(c.listing);
    if (c.answer) s.SetMameAnswer(*c.answer);
    const Result r = s.Run({"cps1"});
    EXPECT_EQ(r.out, Header() + c.out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(Options(s.CommandLines()), c.options);
    EXPECT_EQ(s.List("work"), ToolFiles());
    if (s.Exists("dest/Capcom CPS-1.lst")) {
      // The classic layout sees only the "src/drivers/" line, the current
      // one both.
      EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), c.options.size() == 1
                                                     ? SublistHeader("cps1") + Lines({"sf2"})
                                                     : SublistHeaderOfSource("cps1.cpp") + Lines({"ffight", "sf2"}));
    }
  }
}

// A current MAME's refusal of "-listsourcefile" is not shown once
// "-listsource" gives the list; a MAME that refuses both shows both.
TEST(MameStatus, ARefusedFirstTryStaysSilent) {
  Scratch s;
  s.Prepare(SourceLine("ffight", "capcom/cps1.cpp"));
  s.SetMameAnswer(MameAnswer::kToday);
  const Result r = s.Run({"cps1"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.ErrorOutput().find("unknown option"), std::string::npos) << s.ErrorOutput();

  Scratch broken;
  broken.Prepare(SourceLine("ffight", "capcom/cps1.cpp"));
  broken.SetMameAnswer(MameAnswer::kRefuses);
  const Result failed = broken.Run({"cps1"});
  EXPECT_EQ(failed.out, Header() + MameFailedLines("6"));
  EXPECT_EQ(failed.status, 1);
  const std::string said = broken.ErrorOutput();
  // A Windows program's text-mode error output ends its lines in CR LF.
  for (const char* option : {"-listsourcefile", "-listsource"}) {
    EXPECT_TRUE(std::regex_search(said, std::regex("Error: unknown option: " + std::string(option) + "\r?\n")))
        << option << ": " << said;
  }
  EXPECT_EQ(broken.List("work"), ToolFiles());
}

// No MAME lists no machine: a listing without one, in either layout, ends
// the run in every mode with status 1, the internal list removed and every
// sublist, the drivers list and the data files as they were.
TEST(MameStatus, AListingWithoutAMachineEndsTheRun) {
  struct Case {
    const char* what;
    std::optional<MameAnswer> answer;  // none: lists and ends with 0
    std::string listing;
    std::vector<std::string> arguments;
  };
  const std::string devices =
      SourceLine("z80", "devices/cpu/z80/z80.cpp") + SourceLine("ym2151", "devices/sound/ym2151.cpp");
  const Case cases[] = {
      {"nothing, -all", std::nullopt, "", {"-all"}},
      {"nothing, -job", std::nullopt, "", {"-job"}},
      {"nothing, -cld", std::nullopt, "", {"-cld"}},
      {"nothing, one driver", std::nullopt, "", {"cps1"}},
      {"nothing, the job list by default", std::nullopt, "", {}},
      {"today's MAME, nothing", MameAnswer::kToday, "", {"-job"}},
      {"today's MAME, devices only", MameAnswer::kToday, devices, {"-all"}},
      {"classic lines that name no driver", std::nullopt,
       Lines({"Name:     Source:", "sf2      src/drivers/cps1", "pacman   pacman.c"}), {"-cld"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.Prepare(c.listing);
    s.WriteConfig("..\\mame\\", "..\\dest\\", Lines({"Job list by default = yes"}));
    if (c.answer) s.SetMameAnswer(*c.answer);
    s.Write("work/Mame Drivers List.txt", Lines({"cps1", "mitchell"}));
    s.Write("dest/cps1.lst", kOldSublist);
    s.Write("dest/Capcom CPS-1.lst", kOldSublist);
    s.Write("dest/mitchell.lst", kOldSublist);
    const Result r = s.Run(c.arguments);
    EXPECT_EQ(r.out, Header() + NoMachinesLines());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(s.List("dest"), (std::vector<std::string>{"Capcom CPS-1.lst", "cps1.lst", "mitchell.lst"}));
    for (const std::string name : {"Capcom CPS-1.lst", "cps1.lst", "mitchell.lst"}) {
      EXPECT_EQ(s.Read("dest/" + name), kOldSublist) << name;
    }
    std::vector<std::string> work = ToolFiles();
    work.insert(work.begin(), "Mame Drivers List.txt");
    EXPECT_EQ(s.List("work"), work);  // no internal list
    EXPECT_EQ(s.Read("work/Mame Drivers List.txt"), Lines({"cps1", "mitchell"}));
    EXPECT_EQ(s.Read("work/Mame Sublists Names.bd"), DefaultNamesDatabase());
    EXPECT_EQ(s.Read("work/Mame Sublists Job List.tra"), DefaultJobList());
  }
}

}  // namespace
}  // namespace bb
