// How runs end when a file cannot be read or the console's reader has gone,
// and two runs started together in one folder: the user's files keep their
// bytes, and nothing of the run is left in the working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

bool InternalListLeft(const Scratch& s) {
  const std::vector<std::string> work = s.List("work");
  return std::any_of(work.begin(), work.end(),
                     [](const std::string& name) { return std::regex_match(name, std::regex(InternalListPattern())); });
}

TEST(RunEnd, AFileThatCannotBeReadIsNoMissingOne) {
  struct Case {
    const char* held;
    std::string before_report;  // after the header
    const char* named;          // by the report
  };
  // Held by another program: the settings and both data files are probed
  // before anything is written; the sublist is created after the capture.
  const Case cases[] = {
      {"work/velkoran.cfg", "", "velkoran.cfg"},
      {"work/Mame Sublists Names.bd", "", "Mame Sublists Names.bd"},
      {"work/Mame Sublists Job List.tra", "", "Mame Sublists Job List.tra"},
      {"dest/cps1.lst", "\r\n", "..\\dest\\cps1.lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1"));
    s.Write(c.held, "held bytes\r\n");
    const std::vector<std::string> work = s.List("work");
    Result r;
    {
      const HeldFile hold(s, c.held);
      r = s.Run({"cps1"});
    }
    EXPECT_TRUE(std::regex_match(r.out, FatalReport(Header() + c.before_report, "Access denied", c.named))) << r.out;
    EXPECT_EQ(r.status, 217);
    EXPECT_EQ(s.Read(c.held), "held bytes\r\n");
    EXPECT_EQ(s.List("work"), work);
    EXPECT_FALSE(InternalListLeft(s));
  }
}

TEST(RunEnd, ALinkToNothingIsNoMissingFile) {
  // Wine shows a Windows program no link that leads nowhere: no service
  // finds it, nor lists it, so the Windows build cannot be driven so there.
  if (OnWine()) GTEST_SKIP() << "Wine hides a link to nothing from Windows programs";
  for (const std::string data_file : {"velkoran.cfg", "Mame Sublists Names.bd", "Mame Sublists Job List.tra"}) {
    SCOPED_TRACE(data_file);
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1"));
    s.Remove("work/" + data_file);
    std::filesystem::create_symlink("gone.txt", s.Path("work/" + data_file));
    const std::vector<std::string> work = s.List("work");
    const Result r = s.Run({"-job"});
    EXPECT_TRUE(std::regex_match(r.out, FatalReport(Header(), "File not found", data_file))) << r.out;
    EXPECT_EQ(r.status, 217);
    EXPECT_EQ(s.List("work"), work);
    EXPECT_TRUE(std::filesystem::is_symlink(s.Path("work/" + data_file)));
    EXPECT_TRUE(s.List("dest").empty());
  }
}

TEST(RunEnd, InterruptedWhenTheConsolesReaderHasGone) {
  // "velkoran -all | more", and Ctrl+C: the pager ends, and the tool's
  // next line finds no reader.
  Scratch s;
  s.Prepare(ListingLine("sf2", "cps1"));
  s.SetMameAnswer(MameAnswer::kWaits);
  RunningTool run(s, {"-all"});
  ASSERT_TRUE(s.WaitUntilExists("mame/started"));
  ASSERT_TRUE(run.ReadUntil(std::string(62, '=') + "\r\n"));
  run.CloseOutput();
  run.Interrupt(RunningTool::Target::kTool);
  s.Write("mame/go", "");
  const Result r = run.Finish();
  EXPECT_EQ(r.status, OnWine() ? 0x3A : 130);
  EXPECT_EQ(s.List("work"), ToolFiles());
  EXPECT_TRUE(s.List("dest").empty());
}

TEST(RunEnd, TwoRunsStartedTogetherEachEndAsALoneRunWould) {
  const int pairs = OnWine() ? 10 : 12;
  for (int pair = 0; pair < pairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1") + ListingLine("sf2ce", "cps2"));
    const std::string config = s.Read("work/velkoran.cfg");
    const std::string names = s.Read("work/Mame Sublists Names.bd");
    const std::string jobs = s.Read("work/Mame Sublists Job List.tra");
    std::vector<Result> results = s.RunAtOnce({{"cps1"}, {"cps2"}});
    // Now and then a loaded Wine ends a program that it starts at once,
    // before it runs: the tool, which prints before anything else, has then
    // printed nothing. Such a pair is run once more in a fresh folder.
    const auto lost = [](const Result& r) { return OnWine() && r.out.empty() && r.status != 0; };
    if (std::any_of(results.begin(), results.end(), lost)) {
      std::cerr << "Wine did not run one of the pair; running it once more\n";
      s.Remove("dest");
      s.MakeDir("dest");
      for (const std::string& name : s.List("work")) {
        if (std::regex_match(name, std::regex(InternalListPattern()))) s.Remove("work/" + name);
      }
      results = s.RunAtOnce({{"cps1"}, {"cps2"}});
    }
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
    EXPECT_EQ(results[1].out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-2.lst") + FinishedLines());
    EXPECT_EQ(results[0].status, 0);
    EXPECT_EQ(results[1].status, 0);
    EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), SublistHeader("cps1") + Lines({"sf2"}));
    EXPECT_EQ(s.Read("dest/Capcom CPS-2.lst"), SublistHeader("cps2") + Lines({"sf2ce"}));
    EXPECT_EQ(s.List("dest"), (std::vector<std::string>{"Capcom CPS-1.lst", "Capcom CPS-2.lst"}));
    EXPECT_EQ(s.List("work"), ToolFiles());
    EXPECT_EQ(s.Read("work/velkoran.cfg"), config);
    EXPECT_EQ(s.Read("work/Mame Sublists Names.bd"), names);
    EXPECT_EQ(s.Read("work/Mame Sublists Job List.tra"), jobs);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace bb
