// One listing in each shape that MAME releases have printed, from 2003 to
// today: the same machines, and devices where a release lists them. Devices
// make no sublist and name no driver, whether the sources carry folders
// ("namco/pacman.cpp", "devices/cpu/z80/z80.cpp"), Windows separators or
// bare file names ("z80.cpp"); a listing without devices is read whole,
// sorted or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

const std::string kDriversList = "Mame Drivers List.txt";
// A source of machines and a device, one of devices only, the source listed
// last in a driver table, another of devices only.
const std::vector<std::string> kJobEntries = {"jaguar", "z80", "zaxxon", "a1bus"};

// A machine or device of the listing, and the source that holds it.
struct Entry {
  std::string game;
  std::string folder;
  std::string driver;
};

// The machines' drivers, in the order of a driver table grouped by maker.
const std::vector<std::pair<std::string, std::string>> kDrivers = {
    {"pacman", "namco"}, {"cps1", "capcom"}, {"jaguar", "atari"}, {"galaxian", "galaxian"}, {"zaxxon", "sega"}};

// 1,200 machines sorted by short name, byte by byte, as MAME has sorted
// them since 2011; the last one as today's MAME's.
std::vector<Entry> SortedMachines() {
  std::vector<Entry> machines;
  for (std::size_t i = 0; i < 1200; ++i) {
    const auto& [driver, folder] = kDrivers[i % kDrivers.size()];
    const std::string game =
        i + 1 < 1200 ? std::string(1, static_cast<char>('a' + i / 47)) + std::to_string(1000 + i) : "zzyzzyxx2";
    machines.push_back({game, folder, driver});
  }
  return machines;
}

// The same machines in an older MAME's order: driver by driver.
std::vector<Entry> GroupedMachines() {
  const std::vector<Entry> sorted = SortedMachines();
  std::vector<Entry> grouped;
  for (const auto& [driver, folder] : kDrivers) {
    for (const Entry& machine : sorted) {
      if (machine.driver == driver) grouped.push_back(machine);
    }
  }
  return grouped;
}

// Devices after the machines, in link order: the first sorts before the last
// machine; some stand in makers' folders, one in a source of machines.
const std::vector<Entry> kDevices = {
    {"zac1b11107", "zaccaria", "zaccaria_a"}, {"z80", "devices/cpu/z80", "z80"},
    {"a1bus", "devices/bus/a1bus", "a1bus"},  {"cojag_hdd", "atari", "jaguar"},
    {"namco51", "namco", "namco51"},          {"ym2151", "devices/sound/ymfm", "ym2151"},
};

enum class Shape {
  kClassic,        // "-listsourcefile": "src/drivers/pacman.c"
  kDriversFolder,  // "-listsource": "src/drivers/pacman.c"
  kBare,           // "-listsource": "pacman.c" or "pacman.cpp"
  kFolders,        // "-listsource": "namco/pacman.cpp"
  kWindowsFolders  // "-listsource": "namco\pacman.cpp"
};

struct Release {
  const char* what;
  Shape shape;
  std::string extension;
  bool sorted;
  bool devices;
};

// Failures name the release, not its bytes.
void PrintTo(const Release& release, std::ostream* os) { *os << release.what; }

std::string Source(const Release& release, const Entry& entry) {
  switch (release.shape) {
    case Shape::kClassic:
    case Shape::kDriversFolder:
      return "src/drivers/" + entry.driver + release.extension;
    case Shape::kBare:
      return entry.driver + release.extension;
    case Shape::kFolders:
      return entry.folder + "/" + entry.driver + release.extension;
    case Shape::kWindowsFolders: {
      std::string source = entry.folder + "\\" + entry.driver + release.extension;
      std::replace(source.begin(), source.end(), '/', '\\');
      return source;
    }
  }
  return "";
}

std::string Listing(const Release& release) {
  std::vector<Entry> entries = release.sorted ? SortedMachines() : GroupedMachines();
  if (release.devices) entries.insert(entries.end(), kDevices.begin(), kDevices.end());
  std::string listing;
  for (const Entry& entry : entries) {
    listing += release.shape == Shape::kClassic ? ListingLine(entry.game, entry.driver)
                                                : SourceLine(entry.game, Source(release, entry));
  }
  return listing;
}

// What the machines give: the drivers in order of first appearance, and the
// games of each in listing order.
struct Expected {
  std::vector<std::string> drivers;
  std::map<std::string, std::vector<std::string>> games;
};

Expected Machines(const Release& release) {
  Expected expected;
  for (const Entry& machine : release.sorted ? SortedMachines() : GroupedMachines()) {
    if (expected.games.count(machine.driver) == 0) expected.drivers.push_back(machine.driver);
    expected.games[machine.driver].push_back(machine.game);
  }
  return expected;
}

// The sublist's file name in dest and its name as the run shows it.
std::pair<std::string, std::string> SublistName(const std::string& driver) {
  for (const auto& [known, display] : DefaultDisplayNames()) {
    if (known == driver) return {display, display};
  }
  return {driver + ".lst", AsciiUpper(driver + ".lst")};
}

std::string SublistBytes(const Release& release, const Expected& expected, const std::string& driver) {
  std::string bytes = SublistHeaderOfSource(driver + release.extension);
  for (const std::string& game : expected.games.at(driver)) bytes += game + "\r\n";
  return bytes;
}

class MameReleases : public testing::TestWithParam<Release> {};

// "-all", "-cld", the job list with a source of devices only among its
// entries, and such a source as the argument, each in a fresh folder.
TEST_P(MameReleases, MachinesOnlyMakeSublists) {
  const Release& release = GetParam();
  const Expected expected = Machines(release);
  struct Run {
    std::string argument;
    std::string out;  // after the header and the empty line
    std::vector<std::string> sublists;
    std::string drivers_list;  // "" for none
  };
  std::vector<Run> runs;
  Run all{"-all", "", expected.drivers, ""};
  for (const std::string& driver : expected.drivers) all.out += CreatingSublistLines(SublistName(driver).second);
  all.out += AllClosingLines();
  runs.push_back(all);
  Run cld{"-cld", DriversListClosingLines(kDriversList), {}, ""};
  for (const std::string& driver : expected.drivers) cld.drivers_list += driver + "\r\n";
  runs.push_back(cld);
  Run job{"-job", "", {}, ""};
  std::string job_list;
  for (const std::string& entry : kJobEntries) {
    job_list += entry + "\r\n";
    if (expected.games.count(entry) != 0) {
      job.out += CreatingSublistLines(SublistName(entry).second);
      job.sublists.push_back(entry);
    } else {
      job.out += MissingDriverLines(AsciiUpper(entry));
    }
  }
  job.out += JobClosingLines();
  runs.push_back(job);
  runs.push_back({"namco51", MissingDriverLines("NAMCO51"), {}, ""});

  const std::string listing = Listing(release);
  for (const Run& run : runs) {
    SCOPED_TRACE(run.argument);
    Scratch s;
    s.Prepare(listing);
    if (release.shape != Shape::kClassic) s.SetMameAnswer(MameAnswer::kToday);
    s.Write("work/Mame Sublists Job List.tra", job_list);
    const Result r = s.Run({run.argument});
    EXPECT_EQ(r.out, Header() + Lines({""}) + run.out);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> dest;
    for (const std::string& driver : run.sublists) {
      const std::string name = SublistName(driver).first;
      EXPECT_EQ(s.Read("dest/" + name), SublistBytes(release, expected, driver)) << name;
      dest.push_back(name);
    }
    std::sort(dest.begin(), dest.end());
    EXPECT_EQ(s.List("dest"), dest);
    std::vector<std::string> work = ToolFiles();
    if (!run.drivers_list.empty()) {
      EXPECT_EQ(s.Read("work/" + kDriversList), run.drivers_list);
      work.push_back(kDriversList);
      std::sort(work.begin(), work.end());
    }
    EXPECT_EQ(s.List("work"), work);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MameReleases,
    testing::Values(Release{"ListSourceFile2003", Shape::kClassic, ".c", false, false},
                    Release{"ListSourceDriversFolder2005", Shape::kDriversFolder, ".c", false, false},
                    Release{"BareUnsorted2007", Shape::kBare, ".c", false, false},
                    Release{"BareSortedNoDevices2011", Shape::kBare, ".cpp", true, false},
                    Release{"BareWithDevices2019", Shape::kBare, ".cpp", true, true},
                    Release{"FoldersWithDevices2022", Shape::kFolders, ".cpp", true, true},
                    Release{"WindowsFoldersWithDevices", Shape::kWindowsFolders, ".cpp", true, true}),
    [](const testing::TestParamInfo<Release>& param_info) { return std::string(param_info.param.what); });

}  // namespace
}  // namespace bb
