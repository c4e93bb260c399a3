// Ctrl+C (SIGINT; under Wine, which turns it into Ctrl+C): the run waits for
// MAME to end, finishes the sublist in hand, deletes the internal list, says
// so and ends with the status of a program that Ctrl+C ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

std::string InterruptedLines() { return Lines({"", "Interrumpido por el usuario.", "Interrupted by the user.", ""}); }

// 130 (128 + SIGINT) on POSIX. Under Wine 0xC000013A, of which a Unix parent
// sees the low byte.
int InterruptedStatus() { return OnWine() ? 0x3A : 130; }

TEST(Interrupt, WhileMameListsTheRunWaitsForItAndLeavesNoInternalList) {
  struct Case {
    const char* what;
    RunningTool::Target target;
  };
  // Ctrl+C in a terminal or a console reaches MAME too, which ends at once;
  // a MAME that goes on is waited for all the same.
  for (const Case& c : {Case{"every program", RunningTool::Target::kEveryProgram},
                        Case{"the tool alone", RunningTool::Target::kTool}}) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1"));
    s.SetMameAnswer(MameAnswer::kWaits);
    RunningTool run(s, {"cps1"});
    ASSERT_TRUE(s.WaitUntilExists("mame/started"));
    run.Interrupt(c.target);
    if (c.target == RunningTool::Target::kTool) {
      EXPECT_FALSE(run.EndsWithin(1)) << "the run did not wait for MAME";
      s.Write("mame/go", "");
    }
    const Result r = run.Finish();
    EXPECT_EQ(r.out, Header() + InterruptedLines());
    EXPECT_EQ(r.status, InterruptedStatus());
    EXPECT_EQ(s.List("work"), ToolFiles());
    EXPECT_EQ(s.List("dest"), std::vector<std::string>{});
    // MAME, stopped with a status other than 0, is not asked once more.
    EXPECT_EQ(s.CommandLines().size(), 1u);
  }
}

TEST(Interrupt, BatchStopsAfterTheSublistInHand) {
  // More sublists than the console's pipe holds the lines of: the run, whose
  // output the test stops reading, is still at work when Ctrl+C comes.
  constexpr int kDrivers = 3000;
  std::vector<std::string> drivers;
  std::string listing;
  std::string jobs;
  for (int i = 0; i < kDrivers; ++i) {
    char driver[8];
    std::snprintf(driver, sizeof driver, "d%04d", i);
    drivers.push_back(driver);
    listing += ListingLine("g" + std::string(driver + 1), driver);
    jobs += std::string(driver) + "\r\n";
  }
  for (const char* argument : {"-all", "-job"}) {
    SCOPED_TRACE(argument);
    Scratch s;
    s.Prepare(listing);
    s.Write("work/Mame Sublists Job List.tra", jobs);
    RunningTool run(s, {argument});
    ASSERT_TRUE(run.ReadUntil("Creating "));
    run.Interrupt(RunningTool::Target::kTool);
    const Result r = run.Finish();

    const std::vector<std::string> made = s.List("dest");
    ASSERT_FALSE(made.empty());
    ASSERT_LT(made.size(), drivers.size());
    std::string out = Header() + Lines({""});
    for (std::size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE(drivers[i]);
      ASSERT_EQ(made[i], drivers[i] + ".lst");
      EXPECT_EQ(s.Read("dest/" + made[i]), SublistHeader(drivers[i]) + Lines({"g" + drivers[i].substr(1)}));
      out += CreatingSublistLines(AsciiUpper(drivers[i]) + ".LST");
    }
    EXPECT_EQ(r.out, out + InterruptedLines());
    EXPECT_EQ(r.status, InterruptedStatus());
    EXPECT_EQ(s.List("work"), ToolFiles());
  }
}

}  // namespace
}  // namespace bb
