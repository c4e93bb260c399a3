// End to end with the machine's own MAME (Debian's mame package): the tool
// runs it through the stand-in interpreter, with "Mame List Option =
// -listsource" or with no such setting (MAME then refuses "-listsourcefile"
// and is asked again with "-listsource"), and every sublist it makes is
// checked against MAME's answer, read here on its own, and against MAME's
// own description of its machines ("-listxml"), which marks the devices:
// sublists and the drivers list hold machines only. The same holds when
// MAME's listing names its sources by their bare file names ("z80.cpp"), as
// the MAMEs of 2019 to 2022 printed them: a stand-in runs MAME and strips the
// folders. Native build only: the Windows build cannot start a Linux MAME.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRealMame = "/usr/games/mame";

// What "-listxml" says of every machine and device, streamed: its answer is
// far too large to hold.
struct XmlMachines {
  std::map<std::string, std::string> driver_of;  // machine -> its source's file name without extension
  std::set<std::string> devices;
};

// The value of `attribute` in the tag `tag`, or "" without it.
std::string Attribute(const std::string& tag, const std::string& attribute) {
  const std::string start = " " + attribute + "=\"";
  const std::size_t at = tag.find(start);
  if (at == std::string::npos) return "";
  const std::size_t from = at + start.size();
  return tag.substr(from, tag.find('"', from) - from);
}

const XmlMachines& RealXml() {
  static const XmlMachines xml = [] {
    XmlMachines machines;
    std::FILE* mame = popen((std::string(kRealMame) + " -listxml 2>/dev/null").c_str(), "r");
    if (mame == nullptr) return machines;
    std::string line;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, mame) != nullptr) {
      line += buffer;
      if (line.back() != '\n') continue;
      const std::size_t tag = line.find("<machine ");
      if (tag != std::string::npos) {
        const std::string name = Attribute(line, "name");
        machines.driver_of[name] = fs::path(Attribute(line, "sourcefile")).stem().string();
        if (Attribute(line, "isdevice") == "yes") machines.devices.insert(name);
      }
      line.clear();
    }
    pclose(mame);
    return machines;
  }();
  return xml;
}

// What MAME's listing says, read with plain string streams and path parts,
// less what "-listxml" calls a device.
struct Expected {
  std::vector<std::string> drivers;                       // in order of first appearance
  std::map<std::string, std::string> file_names;          // driver -> its first line's file name
  std::map<std::string, std::vector<std::string>> games;  // driver -> games in listing order
};

Expected ReadListing(const std::string& listing) {
  Expected expected;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string game;
    std::string source;
    if (!(fields >> game >> source) || source.rfind("devices/", 0) == 0 || RealXml().devices.count(game) != 0) {
      continue;
    }
    const fs::path path(source);
    const std::string driver = path.stem().string();
    if (expected.games.find(driver) == expected.games.end()) {
      expected.drivers.push_back(driver);
      expected.file_names[driver] = path.filename().string();
    }
    expected.games[driver].push_back(game);
  }
  return expected;
}

// MAME's own answer, asked for once.
const Expected& RealListing() {
  static const Expected expected = [] {
    std::string listing;
    if (std::FILE* mame = popen((std::string(kRealMame) + " -listsource").c_str(), "r")) {
      char buffer[65536];
      std::size_t got;
      while ((got = std::fread(buffer, 1, sizeof buffer, mame)) > 0) listing.append(buffer, got);
      pclose(mame);
    }
    return ReadListing(listing);
  }();
  return expected;
}

std::map<std::string, std::string> DisplayNames() {
  std::map<std::string, std::string> names;
  for (const auto& [driver, display] : DefaultDisplayNames()) names[driver] = display;
  return names;
}

std::string SublistBytes(const Expected& e, const std::string& driver) {
  std::string bytes = SublistHeaderOfSource(e.file_names.at(driver));
  for (const std::string& game : e.games.at(driver)) bytes += game + "\r\n";
  return bytes;
}

// Where two long texts first part, with a little of each around it.
std::string FirstDifference(const std::string& got, const std::string& wanted) {
  std::size_t at = 0;
  while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
  const std::size_t from = at < 80 ? 0 : at - 80;
  return "first difference at byte " + std::to_string(at) + "\n got: ..." + got.substr(from, 160) + "\nwanted: ..." +
         wanted.substr(from, 160);
}

// Up to five of `names`, for a failure message.
std::string FirstNames(const std::vector<std::string>& names) {
  std::string text = std::to_string(names.size()) + ":";
  for (std::size_t i = 0; i < names.size() && i < 5; ++i) text += " \"" + names[i] + "\"";
  return text;
}

// `wanted` (file name -> bytes) is exactly what dest holds.
void ExpectDestination(const Scratch& s, const std::map<std::string, std::string>& wanted) {
  const std::vector<std::string> got = s.List("dest");
  std::vector<std::string> names;
  for (const auto& entry : wanted) names.push_back(entry.first);
  std::vector<std::string> unexpected;
  std::vector<std::string> missing;
  std::set_difference(got.begin(), got.end(), names.begin(), names.end(), std::back_inserter(unexpected));
  std::set_difference(names.begin(), names.end(), got.begin(), got.end(), std::back_inserter(missing));
  EXPECT_TRUE(unexpected.empty()) << "unexpected sublists " << FirstNames(unexpected);
  EXPECT_TRUE(missing.empty()) << "missing sublists " << FirstNames(missing);
  std::vector<std::string> wrong;
  for (const auto& [name, bytes] : wanted) {
    if (s.Exists("dest/" + name) && s.Read("dest/" + name) != bytes) wrong.push_back(name);
  }
  EXPECT_TRUE(wrong.empty()) << "sublists with other games " << FirstNames(wrong);
}

// How MAME is set up and asked.
enum class Setup {
  kListSource,  // velkoran.cfg sets "Mame List Option = -listsource"
  kFirstUse,    // the files of first use, with the two folders filled in
  kBareNames,   // the same, and MAME's sources without their folders
};

// MAME run through a script that prints each source as its file name alone,
// MAME's status kept.
std::string BareNamesMame() {
  return std::string("#!/bin/bash\nset -o pipefail\n") + kRealMame + " \"$@\" | sed -E 's#^([^ ]+ +)[^ ]*/#\\1#'\n";
}

std::string SetupName(Setup setup) {
  switch (setup) {
    case Setup::kListSource:
      return "ListSource";
    case Setup::kFirstUse:
      return "None";
    case Setup::kBareNames:
      return "BareNames";
  }
  return "";
}

void PrintTo(Setup setup, std::ostream* os) { *os << SetupName(setup); }

class RealMame : public testing::TestWithParam<Setup> {
 protected:
  void SetUp() override {
    if (OnWine()) GTEST_SKIP() << "the Windows build cannot start " << kRealMame;
    if (access(kRealMame, X_OK) != 0) GTEST_SKIP() << kRealMame << " is not installed (Debian package mame)";
    ASSERT_GT(RealXml().devices.size(), 0u) << kRealMame << " -listxml gave no device";
    ASSERT_GT(RealListing().drivers.size(), 0u) << kRealMame << " -listsource gave no machine";
    if (GetParam() == Setup::kListSource) {
      s_.WriteConfig("..\\mame\\", "..\\dest\\", Lines({"Mame List Option = -listsource"}));
      s_.WriteDefaultDataFiles();
    } else {
      // As a new user would: the files the tool writes on first use, with
      // only the two folders filled in.
      ASSERT_EQ(s_.Run({}).status, 0);
      std::string config = s_.Read("work/velkoran.cfg");
      for (const auto& [key, folder] : {std::pair<std::string, std::string>{"Mame Path = ", "..\\mame\\"},
                                          {"Destiny Path = ", "..\\dest\\"}}) {
        const std::size_t at = config.find(key + "\r\n");
        ASSERT_NE(at, std::string::npos) << key;
        config.insert(at + key.size(), folder);
      }
      s_.Write("work/velkoran.cfg", config);
    }
    if (GetParam() == Setup::kBareNames) {
      s_.Write("mame/mame.exe", BareNamesMame());
      fs::permissions(s_.Path("mame/mame.exe"), fs::perms::owner_exec, fs::perm_options::add);
    } else {
      fs::create_symlink(kRealMame, s_.Path("mame/mame.exe"));
    }
  }

  Result Run(const std::string& argument) {
    const Result r = s_.Run({argument});
    std::vector<std::string> options = {"-listsource"};
    if (GetParam() != Setup::kListSource) options.insert(options.begin(), "-listsourcefile");
    const std::vector<std::string> commands = s_.CommandLines();
    EXPECT_EQ(commands.size(), options.size());
    for (std::size_t i = 0; i < commands.size() && i < options.size(); ++i) {
      EXPECT_TRUE(std::regex_match(commands[i], std::regex(RegexEscaped("- /c ..\\mame\\mame.exe " + options[i] + " >") +
                                                           InternalListPattern())))
          << commands[i];
    }
    return r;
  }

  Scratch s_;
};

TEST_P(RealMame, AllMakesTheSublistOfEveryMachineDriver) {
  const Expected& e = RealListing();
  const std::map<std::string, std::string> display = DisplayNames();
  std::string out = Header() + Lines({""});
  std::map<std::string, std::string> wanted;
  for (const std::string& driver : e.drivers) {
    const auto row = display.find(driver);
    const std::string name = row != display.end() ? row->second : driver + ".lst";
    out += CreatingSublistLines(row != display.end() ? name : AsciiUpper(name));
    wanted[name] = SublistBytes(e, driver);
  }
  out += AllClosingLines();
  const Result r = Run("-all");
  EXPECT_TRUE(r.out == out) << FirstDifference(r.out, out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(wanted.size(), e.drivers.size());
  ExpectDestination(s_, wanted);
  EXPECT_EQ(s_.List("work"), ToolFiles());

  // The sublists themselves against "-listxml": each game is a machine of
  // the sublist's driver, and every machine is in its driver's sublist.
  std::map<std::string, std::string> driver_of_file;
  for (const std::string& driver : e.drivers) {
    const auto row = display.find(driver);
    driver_of_file[row != display.end() ? row->second : driver + ".lst"] = driver;
  }
  const XmlMachines& xml = RealXml();
  std::vector<std::string> devices;
  std::vector<std::string> misplaced;
  std::set<std::string> listed;
  for (const std::string& file : s_.List("dest")) {
    std::istringstream lines(s_.Read("dest/" + file));
    std::string game;
    for (int header = 0; header < 12; ++header) std::getline(lines, game);
    while (std::getline(lines, game)) {
      if (!game.empty() && game.back() == '\r') game.pop_back();
      listed.insert(game);
      if (xml.devices.count(game) != 0) devices.push_back(file + ": " + game);
      const auto machine = xml.driver_of.find(game);
      if (machine == xml.driver_of.end() || machine->second != driver_of_file[file]) {
        misplaced.push_back(file + ": " + game);
      }
    }
  }
  EXPECT_TRUE(devices.empty()) << "devices in sublists " << FirstNames(devices);
  EXPECT_TRUE(misplaced.empty()) << "games not of the sublist's driver " << FirstNames(misplaced);
  std::vector<std::string> unlisted;
  for (const auto& [machine, driver] : xml.driver_of) {
    if (xml.devices.count(machine) == 0 && listed.count(machine) == 0) unlisted.push_back(machine);
  }
  EXPECT_TRUE(unlisted.empty()) << "machines in no sublist " << FirstNames(unlisted);
}

TEST_P(RealMame, TheDefaultJobListReportsTheDriversMameLacks) {
  const Expected& e = RealListing();
  std::string out = Header() + Lines({""});
  std::map<std::string, std::string> wanted;
  for (const auto& [driver, display] : DefaultDisplayNames()) {
    if (e.games.count(driver) != 0) {
      out += CreatingSublistLines(display);
      wanted[display] = SublistBytes(e, driver);
    } else {
      out += MissingDriverLines(AsciiUpper(driver));
    }
  }
  out += JobClosingLines();
  const Result r = Run("-job");
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.status, 0);
  ExpectDestination(s_, wanted);
  EXPECT_EQ(s_.List("work"), ToolFiles());
}

TEST_P(RealMame, DriversListHoldsEveryDriverInOrderOfFirstAppearance) {
  const Expected& e = RealListing();
  std::string list;
  for (const std::string& driver : e.drivers) list += driver + "\r\n";
  const Result r = Run("-cld");
  EXPECT_EQ(r.out, Header() + Lines({""}) + DriversListClosingLines("Mame Drivers List.txt"));
  EXPECT_EQ(r.status, 0);
  const std::string got = s_.Read("work/Mame Drivers List.txt");
  EXPECT_TRUE(got == list) << FirstDifference(got, list);
  EXPECT_TRUE(s_.List("dest").empty());

  // Exactly the drivers of "-listxml"'s machines: none of devices only.
  const XmlMachines& xml = RealXml();
  std::set<std::string> machine_drivers;
  for (const auto& [machine, driver] : xml.driver_of) {
    if (xml.devices.count(machine) == 0) machine_drivers.insert(driver);
  }
  std::istringstream lines(got);
  std::set<std::string> drivers;
  for (std::string driver; std::getline(lines, driver);) drivers.insert(driver.substr(0, driver.find('\r')));
  std::vector<std::string> not_machines;
  std::set_difference(drivers.begin(), drivers.end(), machine_drivers.begin(), machine_drivers.end(),
                      std::back_inserter(not_machines));
  std::vector<std::string> missing;
  std::set_difference(machine_drivers.begin(), machine_drivers.end(), drivers.begin(), drivers.end(),
                      std::back_inserter(missing));
  EXPECT_TRUE(not_machines.empty()) << "drivers of devices only " << FirstNames(not_machines);
  EXPECT_TRUE(missing.empty()) << "drivers of machines missing " << FirstNames(missing);
}

TEST_P(RealMame, ALongDriverNameIsWorkedWhole) {
  const Expected& e = RealListing();
  std::string driver;
  for (const std::string& candidate : e.drivers) {
    if (candidate.size() > 8 && candidate == AsciiLower(candidate)) {
      driver = candidate;
      break;
    }
  }
  ASSERT_FALSE(driver.empty());
  const std::string shown = AsciiUpper(driver);
  const Result r = Run(shown);
  EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines(shown + ".LST") + FinishedLines());
  EXPECT_EQ(r.status, 0);
  ExpectDestination(s_, {{driver + ".lst", SublistBytes(e, driver)}});
}

INSTANTIATE_TEST_SUITE_P(Setting, RealMame, testing::Values(Setup::kListSource, Setup::kFirstUse, Setup::kBareNames),
                         [](const testing::TestParamInfo<Setup>& param_info) { return SetupName(param_info.param); });

}  // namespace
}  // namespace bb
