// Other programs at work on the same files, and runs ended from outside: a
// sublist or a folder that another program holds for a moment is waited
// for, a sublist held for good or read-only ends the run with its older
// bytes kept, two runs
// replace the same sublists side by side, and a run stopped or killed from
// outside leaves no internal list.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

const std::string kOlder = "an older sublist\r\n";

std::map<std::string, std::string> Entries(const Scratch& s, const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : s.List(folder)) entries[name] = s.Read(folder + "/" + name);
  return entries;
}

// Three drivers with display names and `more` without; every older sublist
// is stale, and a short-named file of a run that was cut short stands
// beside its display-named one.
void WriteStaleFolder(const Scratch& s, int more = 1) {
  s.WriteConfig();
  s.Write("work/Mame Sublists Names.bd",
          Lines({"cps1.lst    Capcom CPS-1.lst", "cps2.lst    Capcom CPS-2.lst", "leland.lst  Leland.lst"}));
  s.Write("work/Mame Sublists Job List.tra", Lines({"cps1"}));
  std::string listing = ListingLine("forgottn", "cps1") + ListingLine("sf2", "cps1") + ListingLine("ssf2", "cps2") +
                        ListingLine("offroad", "leland");
  for (int d = 0; d < more; ++d) {
    const std::string driver = "d" + std::to_string(100 + d);
    listing += ListingLine("g" + std::to_string(100 + d), driver);
    s.Write("dest/" + driver + ".lst", kOlder);
  }
  s.InstallMame(listing);
  for (const std::string name : {"Capcom CPS-1.lst", "Capcom CPS-2.lst", "Leland.lst", "cps1.lst"}) {
    s.Write("dest/" + name, kOlder);
  }
}

bool InternalListLeft(const Scratch& s) {
  const std::vector<std::string> work = s.List("work");
  return std::any_of(work.begin(), work.end(),
                     [](const std::string& name) { return std::regex_match(name, std::regex(InternalListPattern())); });
}

// What a lone "-all" over the stale folder prints and leaves.
struct LoneRun {
  Result result;
  std::map<std::string, std::string> dest;
};

LoneRun RunAlone(int more = 1) {
  Scratch s;
  WriteStaleFolder(s, more);
  LoneRun lone{s.Run({"-all"}), {}};
  lone.dest = Entries(s, "dest");
  return lone;
}

TEST(OtherPrograms, ASublistHeldForAMomentIsWaitedFor) {
  const LoneRun lone = RunAlone();
  ASSERT_EQ(lone.result.status, 0) << lone.result.out;
  // Held from before the run until 0.3 s after MAME has listed: the run
  // reads and replaces that sublist meanwhile.
  Scratch s;
  WriteStaleFolder(s);
  s.SetMameAnswer(MameAnswer::kWaits);
  std::optional<HeldFile> hold;
  hold.emplace(s, "dest/Capcom CPS-1.lst");
  RunningTool run(s, {"-all"});
  ASSERT_TRUE(s.WaitUntilExists("mame/started"));
  s.Write("mame/go", "");
  ASSERT_TRUE(s.WaitUntilExists("mame/listed"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  hold.reset();
  const Result r = run.Finish();
  EXPECT_EQ(r.out, lone.result.out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Entries(s, "dest"), lone.dest);
  EXPECT_EQ(s.List("work"), ToolFiles());
}

// The run ends in the fatal report, the older file keeps its bytes and
// nothing is left; a held file only after the wait of about a second, a
// read-only one at once.
TEST(OtherPrograms, AHeldForGoodOrReadOnlySublistEndsTheRun) {
  std::map<std::string, std::chrono::milliseconds> took;
  for (const std::string refusal : {"held", "read-only"}) {
    SCOPED_TRACE(refusal);
    Scratch s;
    WriteStaleFolder(s);
    if (refusal == "read-only") {
      fs::permissions(s.Path("dest/Capcom CPS-1.lst"), fs::perms::owner_read | fs::perms::group_read);
    }
    const auto before = Entries(s, "dest");
    Result r;
    {
      std::optional<HeldFile> hold;
      if (refusal == "held") hold.emplace(s, "dest/Capcom CPS-1.lst");
      const auto start = std::chrono::steady_clock::now();
      r = s.Run({"-all"});
      took[refusal] = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }
    // The report names the file that the other program holds.
    EXPECT_TRUE(
        std::regex_match(r.out, FatalReport(Header() + Lines({""}), "Access denied", "..\\dest\\Capcom CPS-1.lst")))
        << r.out;
    EXPECT_EQ(r.status, 217);
    EXPECT_EQ(Entries(s, "dest"), before);
    EXPECT_EQ(s.List("work"), ToolFiles());
    if (refusal == "read-only") fs::permissions(s.Path("dest/Capcom CPS-1.lst"), fs::perms::owner_all);
  }
  // The wait is about a second in all; a run's own time varies too much
  // under load for a closer bound.
  std::cout << "held for good: " << took["held"].count() << " ms, read-only: " << took["read-only"].count()
            << " ms\n";
  EXPECT_GE(took["held"] - took["read-only"], std::chrono::milliseconds(500));
  EXPECT_LT(took["held"], std::chrono::seconds(OnWine() ? 6 : 3));
}

TEST(OtherPrograms, FoldersHeldForAMomentAreWaitedFor) {
  const LoneRun lone = RunAlone();
  ASSERT_EQ(lone.result.status, 0) << lone.result.out;
  // The MAME folder is held for half a second from the start, the
  // destination from MAME's start until 0.3 s after it has listed, while the
  // run looks the folders up and lists them.
  Scratch s;
  WriteStaleFolder(s);
  s.SetMameAnswer(MameAnswer::kWaits);
  std::optional<HeldFile> mame;
  std::optional<HeldFile> dest;
  mame.emplace(s, "mame");
  RunningTool run(s, {"-all"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  mame.reset();
  ASSERT_TRUE(s.WaitUntilExists("mame/started"));
  dest.emplace(s, "dest");
  s.Write("mame/go", "");
  ASSERT_TRUE(s.WaitUntilExists("mame/listed"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  dest.reset();
  const Result r = run.Finish();
  EXPECT_EQ(r.out, lone.result.out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Entries(s, "dest"), lone.dest);
  EXPECT_EQ(s.List("work"), ToolFiles());
}

// A sublist that already holds the right bytes, yet that another program
// holds for good: the run cannot read it, so cannot tell that it stands, nor
// replace it. It ends in the fatal report with the file as it was, on every
// system.
TEST(OtherPrograms, AnUnchangedSublistHeldForGoodEndsTheRun) {
  Scratch s;
  WriteStaleFolder(s);
  const Result first = s.Run({"cps1"});
  ASSERT_EQ(first.status, 0) << first.out;
  const auto before = Entries(s, "dest");
  Result r;
  {
    const HeldFile hold(s, "dest/Capcom CPS-1.lst");
    r = s.Run({"cps1"});
  }
  EXPECT_TRUE(
      std::regex_match(r.out, FatalReport(Header() + Lines({""}), "Access denied", "..\\dest\\Capcom CPS-1.lst")))
      << r.out;
  EXPECT_EQ(r.status, 217);
  EXPECT_EQ(Entries(s, "dest"), before);
  EXPECT_EQ(s.List("work"), ToolFiles());
}

TEST(OtherPrograms, CtrlCDuringTheWaitEndsTheRunAsCtrlCDoes) {
  Scratch s;
  WriteStaleFolder(s);
  s.SetMameAnswer(MameAnswer::kWaits);
  const auto before = Entries(s, "dest");
  const HeldFile hold(s, "dest/Capcom CPS-1.lst");
  RunningTool run(s, {"-all"});
  ASSERT_TRUE(s.WaitUntilExists("mame/started"));
  s.Write("mame/go", "");
  ASSERT_TRUE(s.WaitUntilExists("mame/listed"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.Interrupt(RunningTool::Target::kTool);
  const Result r = run.Finish();
  const std::string interrupted = Lines({"", "Interrumpido por el usuario.", "Interrupted by the user.", ""});
  EXPECT_EQ(r.out, Header() + Lines({""}) + interrupted);
  EXPECT_EQ(r.status, OnWine() ? 0x3A : 130);
  EXPECT_EQ(Entries(s, "dest"), before);
  EXPECT_EQ(s.List("work"), ToolFiles());
}

TEST(OtherPrograms, TwoRunsReplaceTheSameSublists) {
  // Enough sublists that the runs meet on some of them.
  constexpr int kMore = 100;
  const LoneRun lone = RunAlone(kMore);
  ASSERT_EQ(lone.result.status, 0) << lone.result.out;
  const int pairs = OnWine() ? 10 : 12;
  for (int pair = 0; pair < pairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    Scratch s;
    WriteStaleFolder(s, kMore);
    std::vector<Result> results = s.RunAtOnce({{"-all"}, {"-all"}});
    // A loaded Wine now and then ends a program that it starts before it
    // runs (see RunEnd.TwoRunsStartedTogetherEachEndAsALoneRunWould).
    const auto lost = [](const Result& r) { return OnWine() && r.out.empty() && r.status != 0; };
    if (std::any_of(results.begin(), results.end(), lost)) {
      std::cerr << "Wine did not run one of the pair; running it once more\n";
      s.Remove("dest");
      s.Remove("work");
      WriteStaleFolder(s, kMore);
      results = s.RunAtOnce({{"-all"}, {"-all"}});
    }
    ASSERT_EQ(results.size(), 2u);
    for (const Result& r : results) {
      EXPECT_EQ(r.out, lone.result.out);
      EXPECT_EQ(r.status, 0);
    }
    EXPECT_EQ(Entries(s, "dest"), lone.dest);
    EXPECT_EQ(s.List("work"), ToolFiles());
    if (HasFailure()) break;
  }
}

TEST(OtherPrograms, ARunStoppedFromOutsideDuringMamesRunLeavesNoInternalList) {
  if (OnWine()) GTEST_SKIP() << "signals are the native build's; the Windows events are Ctrl+C's";
  for (const int number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(number);
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1"));
    s.SetMameAnswer(MameAnswer::kWaits);
    RunningTool run(s, {"-all"});
    ASSERT_TRUE(s.WaitUntilExists("mame/started"));
    run.SendSignal(number);
    s.Write("mame/go", "");
    const Result r = run.Finish();
    EXPECT_EQ(r.out, Header() + Lines({"", "Interrumpido por el usuario.", "Interrupted by the user.", ""}));
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(s.List("work"), ToolFiles());
    EXPECT_TRUE(s.List("dest").empty());
  }
}

TEST(OtherPrograms, ARunKilledAfterMamesListingLeavesNoInternalList) {
  // Enough sublists that the run, whose console output is read by no one,
  // waits in a write with its listing read.
  std::string listing;
  for (int d = 0; d < 2000; ++d) listing += ListingLine("g" + std::to_string(d), "d" + std::to_string(10000 + d));
  Scratch s;
  s.Prepare(listing);
  RunningTool run(s, {"-all"});
  ASSERT_TRUE(run.ReadUntil("Creating "));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run.Kill();
  // Wine closes a killed program's files a moment after it has gone.
  for (int wait = 0; wait < 50 && InternalListLeft(s); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(InternalListLeft(s));
  EXPECT_FALSE(s.List("dest").empty());
}

}  // namespace
}  // namespace bb
