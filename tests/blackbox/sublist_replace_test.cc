// A sublist is replaced whole or left as it is: display names that name the
// fresh sublist itself, names that do not fit, entries that refuse to be
// replaced, a run killed outright, and a rerun over an unchanged folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

const std::string kNames = "work/Mame Sublists Names.bd";
const std::string kOlder = "an older sublist\r\n";

// The entries of a folder, folders as "<folder>", files with their bytes;
// under Wine, where names ignore letter case, the names in lower case.
std::map<std::string, std::string> Entries(const Scratch& s, const std::string& folder, bool fold_case = false) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : s.List(folder)) {
    const std::string path = folder + "/" + name;
    entries[fold_case ? AsciiLower(name) : name] = fs::is_directory(s.Path(path)) ? "<folder>" : s.Read(path);
  }
  return entries;
}

const std::string kCps1Listing = ListingLine("sf2", "cps1") + ListingLine("ffight", "cps1");
std::string Cps1Sublist() { return SublistHeader("cps1") + Lines({"sf2", "ffight"}); }

// Display names of every shape that names the fresh sublist's own file, or
// a file only after Windows' rule, or no file at all.
TEST(SublistReplace, DisplayNameShapes) {
  struct Shape {
    std::string display;  // as the names database holds it
    std::string shown;    // on the console
    std::string file;     // where the sublist stands
  };
  const Shape shapes[] = {
      {".\\cps1.lst", ".\\cps1.lst", "cps1.lst"},
      {"./cps1.lst", "./cps1.lst", "cps1.lst"},
      {"cps1.lst ", "cps1.lst ", "cps1.lst"},
      {"cps1.lst.", "cps1.lst.", "cps1.lst"},
      {"cps1.lst . .", "cps1.lst . .", "cps1.lst"},
      {"CPS1.LST", "CPS1.LST", "CPS1.LST"},
      {"Capcom CPS-1.lst  ", "Capcom CPS-1.lst  ", "Capcom CPS-1.lst"},
      {"Capcom CPS-1.lst.", "Capcom CPS-1.lst.", "Capcom CPS-1.lst"},
      {". .", "CPS1.LST", "cps1.lst"},
      {"sub\\ .", "CPS1.LST", "cps1.lst"},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE("display name \"" + shape.display + "\"");
    Scratch s;
    s.Prepare(kCps1Listing);
    s.Write(kNames, Lines({"cps1.lst    " + shape.display}));
    s.Write("dest/cps1.lst", kOlder);
    s.Write("dest/Capcom CPS-1.lst", kOlder);
    const Result r = s.Run({"cps1"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines(shape.shown) + FinishedLines());
    EXPECT_EQ(r.status, 0);
    // The older short-named file is replaced, or gone once the display-named
    // one stands; another display name's file is no business of this run.
    std::map<std::string, std::string> expected = {{shape.file, Cps1Sublist()}};
    expected.try_emplace("Capcom CPS-1.lst", kOlder);
    if (OnWine()) {
      std::map<std::string, std::string> folded;
      for (const auto& [name, bytes] : expected) folded[AsciiLower(name)] = bytes;
      expected = folded;
    }
    EXPECT_EQ(Entries(s, "dest", OnWine()), expected);
  }
}

// A destination whose path leaves the display name no room: no file of a
// cut name, nothing written, the older sublist kept.
TEST(SublistReplace, ANameThatDoesNotFitEndsTheRun) {
  std::string folder;
  for (int i = 0; i < 73; ++i) folder += "\xE3\x82\xAB";  // カ, 3 bytes each
  folder += "ab";
  const std::string destination = "..\\dest\\" + folder + "\\";
  ASSERT_EQ(destination.size(), 230u);  // room for the short name and the file aside, not the display name
  Scratch s;
  s.Prepare(ListingLine("shinobi", "system16") + ListingLine("aurail", "segas16b"));
  s.WriteConfig("..\\mame\\", destination);
  s.Write(kNames, Lines({"system16.lst  Sega System 16A with a long name.lst",
                         "segas16b.lst  Sega System 16B with a long name.lst"}));
  s.MakeDir("dest/" + folder);
  s.Write("dest/" + folder + "/system16.lst", kOlder);
  for (const char* argument : {"system16", "-all"}) {
    SCOPED_TRACE(argument);
    const Result r = s.Run({argument});
    // The console shows each letter that its code page lacks as "?".
    const std::string shown = "..\\dest\\" + std::string(73, '?') + "ab\\Sega System 16A with a long name.lst";
    EXPECT_TRUE(std::regex_match(r.out, FatalReport(Header() + Lines({""}), "Invalid filename", shown))) << r.out;
    EXPECT_EQ(r.status, 217);
    EXPECT_EQ(Entries(s, "dest/" + folder), (std::map<std::string, std::string>{{"system16.lst", kOlder}}));
  }
}

// A display-named entry that cannot be replaced: a folder, a file that
// another program holds, a read-only file. The run ends with the fatal
// report, and every entry keeps its bytes.
TEST(SublistReplace, AnEntryThatRefusesTheMoveEndsTheRun) {
  for (const std::string refusal : {"folder", "held", "read-only"}) {
    SCOPED_TRACE(refusal);
    Scratch s;
    s.Prepare(kCps1Listing);
    s.Write("dest/cps1.lst", kOlder);
    if (refusal == "folder") {
      s.Write("dest/Capcom CPS-1.lst/inside.txt", kOlder);
    } else {
      s.Write("dest/Capcom CPS-1.lst", kOlder);
    }
    if (refusal == "read-only") {
      fs::permissions(s.Path("dest/Capcom CPS-1.lst"), fs::perms::owner_read | fs::perms::group_read);
    }
    const auto before = Entries(s, "dest");
    Result r;
    {
      std::optional<HeldFile> hold;
      if (refusal == "held") hold.emplace(s, "dest/Capcom CPS-1.lst");
      r = s.Run({"cps1"});
    }
    EXPECT_TRUE(
        std::regex_match(r.out, FatalReport(Header() + Lines({""}), "Access denied", "..\\dest\\Capcom CPS-1.lst")))
        << r.out;
    EXPECT_EQ(r.status, 217);
    EXPECT_EQ(Entries(s, "dest"), before);
    if (refusal == "folder") {
      EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst/inside.txt"), kOlder);
    }
  }
}

// A rerun after MAME changed one driver: that sublist is replaced, every
// other keeps its bytes and its date, and the console is as for the first run.
TEST(SublistReplace, ARerunLeavesUnchangedSublistsAsTheyAre) {
  const std::string before = kCps1Listing + ListingLine("pacman", "pacman") + ListingLine("galaxian", "galaxian");
  struct Run {
    std::vector<std::string> arguments;
    std::string added;    // a listing line that MAME gives after its update
    std::string changed;  // the file of the sublist that it changes, if any
    std::size_t new_drivers = 0;  // drivers that the update lists before all others
  };
  // With enough new drivers first, a batch lists the folder part way through:
  // the older sublists after that keep their dates all the same.
  const Run runs[] = {{{"-all"}, ListingLine("puckman", "pacman"), "pacman.lst"},
                      {{"-all"}, ListingLine("puckman", "pacman"), "pacman.lst", 20},
                      {{"-job"}, ListingLine("ghouls", "cps1"), "Capcom CPS-1.lst"},
                      {{"cps1"}, ListingLine("puckman", "pacman"), ""}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.arguments[0] + " after " + std::to_string(run.new_drivers) + " new drivers");
    Scratch s;
    s.Prepare(before);
    s.Write("work/Mame Sublists Job List.tra", Lines({"cps1", "galaxian", "xyz", "cps1"}));
    const Result first = s.Run(run.arguments);
    ASSERT_EQ(first.status, 0) << first.out;
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20);
    for (const std::string& name : s.List("dest")) fs::last_write_time(s.Path("dest/" + name), old_time);
    const auto made = Entries(s, "dest");
    std::string new_lines;
    for (std::size_t d = 0; d < run.new_drivers; ++d) new_lines += ListingLine("new" + std::to_string(d), "new" + std::to_string(d));
    s.InstallMame(new_lines + before + run.added);

    const Result rerun = s.Run(run.arguments);
    if (run.new_drivers == 0) {
      EXPECT_EQ(rerun.out, first.out);
    }
    EXPECT_EQ(rerun.status, 0);
    const auto remade = Entries(s, "dest");
    ASSERT_EQ(remade.size(), made.size() + run.new_drivers);
    for (const auto& [name, bytes] : made) {
      SCOPED_TRACE(name);
      const bool changed = name == run.changed;
      EXPECT_EQ(remade.at(name) != bytes, changed);
      EXPECT_EQ(fs::last_write_time(s.Path("dest/" + name)) != old_time, changed);
    }
  }
}

// "-all" killed outright part way through a large listing, over a folder of
// older sublists: every sublist is the older one or the complete new one, and
// at most one file aside is left, named as one.
TEST(SublistReplace, AKilledRunLeavesEverySublistWhole) {
  constexpr int kDrivers = 3000;
  std::string listing;
  std::map<std::string, std::string> fresh;  // file -> sublist
  for (int d = 0; d < kDrivers; ++d) {
    const std::string driver = "d" + std::to_string(10000 + d);
    std::string sublist = SublistHeader(driver);
    for (int g = 0; g < 6; ++g) {
      const std::string game = driver + static_cast<char>('a' + g);
      listing += ListingLine(game, driver);
      sublist += Lines({game});
    }
    fresh[driver + ".lst"] = sublist;
  }
  // Killed at once, and a moment later, while the console pipe still has
  // room: the run is in the middle of its sublists either way.
  for (const int wait_ms : {0, 2}) {
    SCOPED_TRACE("killed " + std::to_string(wait_ms) + " ms after the 401st sublist");
    Scratch s;
    s.Prepare(listing);
    for (const auto& [name, bytes] : fresh) s.Write("dest/" + name, kOlder);
    {
      RunningTool run(s, {"-all"});
      ASSERT_TRUE(run.ReadUntil("Creating D10400.LST Sublist..."));
      std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    }  // killed here
    int aside = 0;
    int replaced = 0;
    for (const std::string& name : s.List("dest")) {
      SCOPED_TRACE(name);
      if (std::regex_match(name, std::regex("velkoran-[A-Z0-9]{6}\\.tmp"))) {
        ++aside;
        continue;
      }
      ASSERT_EQ(fresh.count(name), 1u);
      const std::string bytes = s.Read("dest/" + name);
      if (bytes == fresh[name]) {
        ++replaced;
      } else {
        EXPECT_EQ(bytes, kOlder);
      }
    }
    EXPECT_EQ(s.List("dest").size(), fresh.size() + static_cast<std::size_t>(aside));
    EXPECT_LE(aside, 1);
    EXPECT_GE(replaced, 401);
    EXPECT_LT(replaced, kDrivers);
  }
}

}  // namespace
}  // namespace bb
