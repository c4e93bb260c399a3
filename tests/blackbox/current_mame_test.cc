// Current MAME versions: "Mame List Option" in velkoran.cfg chooses how MAME
// is asked for its listing and how its answer is read. "-listsource" lines
// name a source file in a folder ("sf2  capcom/cps1.cpp"); the driver is that
// file's name without extension, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

const std::string kJobList = "work/Mame Sublists Job List.tra";
const std::string kDriversList = "Mame Drivers List.txt";

std::string OptionLine(const std::string& value) { return Lines({"Mame List Option = " + value}); }

std::string WithoutCr(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// The interpreter was started once per run, each time with "/c", MAME
// between `before` and the option, and a fresh list name followed by `after`.
void ExpectCommands(const Scratch& s, std::size_t runs, const std::string& before, const std::string& option,
                    const std::string& after = "") {
  const std::vector<std::string> lines = s.CommandLines();
  EXPECT_EQ(lines.size(), runs) << s.CommandLog();
  const std::regex shape("- /c " + RegexEscaped(before + " " + option + " >") + InternalListPattern() +
                         RegexEscaped(after));
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;
}

// One line for each rule of the layout, in no order and without a source
// under "devices/", as MAME versions that list machines only print them:
// every line is read.
const std::string kRules =
    SourceLine("sf2", "capcom/cps1.cpp") +                                  // cps1; its first line: header "cps1.cpp"
    SourceLine("ffight", "src/mame/drivers/cps1.c") +                       // cps1 as well
    SourceLine("xmcota", "capcom\\cps2.cpp") +                              // "\" ends a folder too
    SourceLine("cps3dev", "capcom/devices/cps3dev.cpp") +                   // "devices/" not at the start: a machine
    SourceLine("nes_vt369_vtunknown", "nintendo/nes_vt369_vtunknown.cpp") +  // a long game, one blank
    "noblank\r\n"                                                           // no blank: nothing
    "tabbed\tcapcom/cps1.cpp\r\n"                                           // a tab is no blank: nothing
    "nosource        \r\n" +                                                // blanks and no source: nothing
    SourceLine("forgottn", "cps1.c") +                                      // no folder
    SourceLine("dotonly", "capcom/.cpp") +                                  // an empty driver: nothing
    SourceLine("folderonly", "capcom/") +                                   // no file name: nothing
    SourceLine("plain", "cps1") +                                           // no extension: the file name whole
    SourceLine("dotted", "v1.2/drv") +                                      // drv: a folder's "." is no extension
    SourceLine("multi", "sys/a.b.cpp") +                                    // a.b: the extension is from the last "."
    SourceLine("spaced", "my folder/x y.cpp") +                             // the source runs to the line's end
    SourceLine("upper", "capcom/CPS3.cpp") +                                // CPS3: a driver keeps its capitals
    SourceLine("sf2", "capcom/cps1.cpp") +                                  // listed twice, written twice
    SourceLine("legrandc", "misc/corona.cpp") +                             // the same file name in two folders:
    SourceLine("corona", "saitek/corona.cpp");                              // one driver

const std::map<std::string, std::string> kRulesSublists = {
    {"dest/Capcom CPS-1.lst", SublistHeaderOfSource("cps1.cpp") + Lines({"sf2", "ffight", "forgottn", "plain", "sf2"})},
    {"dest/Capcom CPS-2.lst", SublistHeaderOfSource("cps2.cpp") + Lines({"xmcota"})},
    {"dest/cps3dev.lst", SublistHeaderOfSource("cps3dev.cpp") + Lines({"cps3dev"})},
    {"dest/nes_vt369_vtunknown.lst",
     SublistHeaderOfSource("nes_vt369_vtunknown.cpp") + Lines({"nes_vt369_vtunknown"})},
    {"dest/drv.lst", SublistHeaderOfSource("drv") + Lines({"dotted"})},
    {"dest/a.b.lst", SublistHeaderOfSource("a.b.cpp") + Lines({"multi"})},
    {"dest/x y.lst", SublistHeaderOfSource("x y.cpp") + Lines({"spaced"})},
    {"dest/CPS3.lst", SublistHeaderOfSource("CPS3.cpp") + Lines({"upper"})},
    {"dest/corona.lst", SublistHeaderOfSource("corona.cpp") + Lines({"legrandc", "corona"})},
};

const std::string kRulesAllReports =
    CreatingSublistLines("Capcom CPS-1.lst") + CreatingSublistLines("Capcom CPS-2.lst") +
    CreatingSublistLines("CPS3DEV.LST") + CreatingSublistLines("NES_VT369_VTUNKNOWN.LST") +
    CreatingSublistLines("DRV.LST") + CreatingSublistLines("A.B.LST") + CreatingSublistLines("X Y.LST") +
    CreatingSublistLines("CPS3.LST") + CreatingSublistLines("CORONA.LST");

// As today's MAME prints it: its machines sorted by short name, then its
// devices in no order, under "devices/" and in the makers' folders.
const std::string kWithDevices =
    SourceLine("cojag", "atari/jaguar.cpp") +  // jaguar.cpp holds machines and devices
    SourceLine("ffight", "capcom/cps1.cpp") + SourceLine("jaguar", "atari/jaguar.cpp") +
    SourceLine("sf2", "capcom/cps1.cpp") + SourceLine("sf2", "capcom/cps1.cpp") +  // the same name twice
    SourceLine("xmcota", "capcom/cps2.cpp") +
    SourceLine("mb60553", "vsystem/mb60553.cpp") +      // sorts before xmcota: the first device
    SourceLine("cojag_hdd", "atari/jaguar.cpp") +       // a device of a machines' source
    SourceLine("cpsbus", "devices/bus/cps1.cpp") +      // a device, though cps1.cpp
    SourceLine("z80", "devices/cpu/z80/z80.cpp") +
    SourceLine("zac1b11107", "zaccaria/zaccaria_a.cpp") +  // sorts after xmcota, still a device
    SourceLine("namco51", "namco/namco51.cpp");

const std::map<std::string, std::string> kMachineSublists = {
    {"dest/jaguar.lst", SublistHeaderOfSource("jaguar.cpp") + Lines({"cojag", "jaguar"})},
    {"dest/Capcom CPS-1.lst", SublistHeaderOfSource("cps1.cpp") + Lines({"ffight", "sf2", "sf2"})},
    {"dest/Capcom CPS-2.lst", SublistHeaderOfSource("cps2.cpp") + Lines({"xmcota"})},
};

// What an earlier run left of two sources that hold devices only.
const std::map<std::string, std::string> kOlderDeviceSublists = {
    {"dest/mb60553.lst", SublistHeaderOfSource("mb60553.cpp") + Lines({"mb60553"})},
    {"dest/zaccaria_a.lst", SublistHeaderOfSource("zaccaria_a.cpp") + Lines({"zac1b11107"})},
};

struct CurrentCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string listing;
  std::string jobs;                          // the job list
  std::string out;                           // after the header and the empty line
  std::map<std::string, std::string> files;  // below the scratch root: every file in dest, the others in work
  std::map<std::string, std::string> before = {};  // files in dest before the run
};

std::map<std::string, std::string> WithFiles(std::map<std::string, std::string> files,
                                             const std::map<std::string, std::string>& more) {
  files.insert(more.begin(), more.end());
  return files;
}

// Failures name the case, not its bytes.
void PrintTo(const CurrentCase& c, std::ostream* os) { *os << c.what; }

class CurrentLayout : public testing::TestWithParam<CurrentCase> {};

// The run printed the case's lines and ended with 0, and left exactly the
// case's files: no internal list stays in work.
void ExpectOutcome(const Scratch& s, const CurrentCase& c, const Result& r) {
  EXPECT_EQ(r.out, Header() + Lines({""}) + c.out);
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> dest;
  std::vector<std::string> work = ToolFiles();
  for (const auto& [path, bytes] : c.files) {
    EXPECT_EQ(s.Read(path), bytes) << path;
    if (path.rfind("dest/", 0) == 0) dest.push_back(path.substr(5));
    if (path.rfind("work/", 0) == 0) work.push_back(path.substr(5));
  }
  std::sort(work.begin(), work.end());
  EXPECT_EQ(s.List("dest"), dest);
  EXPECT_EQ(s.List("work"), work);
}

TEST_P(CurrentLayout, ReadsTheListingOfListsource) {
  const CurrentCase& c = GetParam();
  Scratch s;
  s.Prepare(c.listing);
  s.WriteConfig("..\\mame\\", "..\\dest\\", OptionLine("-listsource"));
  s.Write(kJobList, c.jobs);
  for (const auto& [path, bytes] : c.before) s.Write(path, bytes);
  const Result r = s.Run(c.arguments);
  ExpectOutcome(s, c, r);
  ExpectCommands(s, 1, "..\\mame\\mame.exe", "-listsource");
}

// Today's MAME with no "Mame List Option": it refuses "-listsourcefile", is
// asked once more with "-listsource", and the run gives what the same run
// gives with the option set.
TEST_P(CurrentLayout, TodaysMameWithoutTheSettingIsAskedTwice) {
  const CurrentCase& c = GetParam();
  Scratch s;
  s.Prepare(c.listing);
  s.SetMameAnswer(MameAnswer::kToday);
  s.Write(kJobList, c.jobs);
  for (const auto& [path, bytes] : c.before) s.Write(path, bytes);
  const Result r = s.Run(c.arguments);
  ExpectOutcome(s, c, r);
  const std::vector<std::string> lines = s.CommandLines();
  ASSERT_EQ(lines.size(), 2u) << s.CommandLog();
  const std::string before = RegexEscaped("- /c ..\\mame\\mame.exe ");
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(before + "-listsourcefile >" + InternalListPattern()))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(before + "-listsource >" + InternalListPattern()))) << lines[1];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentLayout,
    testing::Values(
        CurrentCase{"AllCrLf", {"-all"}, kRules, DefaultJobList(), kRulesAllReports + AllClosingLines(),
                    kRulesSublists},
        CurrentCase{"AllLf", {"-ALL"}, WithoutCr(kRules), DefaultJobList(), kRulesAllReports + AllClosingLines(),
                    kRulesSublists},
        // Whole names, in order of first appearance.
        CurrentCase{"DriversList",
                    {"-cld"},
                    kRules,
                    DefaultJobList(),
                    DriversListClosingLines(kDriversList),
                    {{"work/" + kDriversList, Lines({"cps1", "cps2", "cps3dev", "nes_vt369_vtunknown", "drv", "a.b",
                                                     "x y", "CPS3", "corona"})}}},
        // A long argument is lower-cased and kept whole.
        CurrentCase{"LongDriverInCapitals",
                    {"NES_VT369_VTUNKNOWN"},
                    kRules,
                    DefaultJobList(),
                    CreatingSublistLines("NES_VT369_VTUNKNOWN.LST") + FinishedLines(),
                    {{"dest/nes_vt369_vtunknown.lst", kRulesSublists.at("dest/nes_vt369_vtunknown.lst")}}},
        // Entries of any length are worked, in lower case; an empty one is
        // passed over; a source file's name is no driver.
        CurrentCase{"JobList",
                    {"-job"},
                    WithoutCr(kRules),
                    Lines({"nes_vt369_vtunknown", "", "cps1.cpp", "system18", "x y", "cps2"}),
                    CreatingSublistLines("NES_VT369_VTUNKNOWN.LST") + MissingDriverLines("CPS1.CPP") +
                        MissingDriverLines("SYSTEM18") + CreatingSublistLines("X Y.LST") +
                        CreatingSublistLines("Capcom CPS-2.lst") + JobClosingLines(),
                    {{"dest/nes_vt369_vtunknown.lst", kRulesSublists.at("dest/nes_vt369_vtunknown.lst")},
                     {"dest/x y.lst", kRulesSublists.at("dest/x y.lst")},
                     {"dest/Capcom CPS-2.lst", kRulesSublists.at("dest/Capcom CPS-2.lst")}}},
        // Devices make no sublist and are no drivers. An older sublist of a
        // source of devices only stays as it is, as that of any driver MAME
        // no longer lists does.
        CurrentCase{"AllMachinesOnly",
                    {"-all"},
                    kWithDevices,
                    DefaultJobList(),
                    CreatingSublistLines("JAGUAR.LST") + CreatingSublistLines("Capcom CPS-1.lst") +
                        CreatingSublistLines("Capcom CPS-2.lst") + AllClosingLines(),
                    WithFiles(kMachineSublists, kOlderDeviceSublists),
                    kOlderDeviceSublists},
        CurrentCase{"DriversListMachinesOnly",
                    {"-cld"},
                    WithoutCr(kWithDevices),
                    DefaultJobList(),
                    DriversListClosingLines(kDriversList),
                    {{"work/" + kDriversList, Lines({"jaguar", "cps1", "cps2"})}}},
        CurrentCase{"DriverOfMachinesAndDevices",
                    {"jaguar"},
                    kWithDevices,
                    DefaultJobList(),
                    CreatingSublistLines("JAGUAR.LST") + FinishedLines(),
                    {{"dest/jaguar.lst", kMachineSublists.at("dest/jaguar.lst")}}},
        // A source of devices only is a driver that does not exist.
        CurrentCase{"DriverOfDevicesOnly",
                    {"mb60553"},
                    kWithDevices,
                    DefaultJobList(),
                    MissingDriverLines("MB60553"),
                    kOlderDeviceSublists,
                    kOlderDeviceSublists},
        CurrentCase{"JobListMachinesOnly",
                    {"-job"},
                    kWithDevices,
                    Lines({"cps2", "zaccaria_a", "namco51", "jaguar", "z80"}),
                    CreatingSublistLines("Capcom CPS-2.lst") + MissingDriverLines("ZACCARIA_A") +
                        MissingDriverLines("NAMCO51") + CreatingSublistLines("JAGUAR.LST") +
                        MissingDriverLines("Z80") + JobClosingLines(),
                    WithFiles({{"dest/Capcom CPS-2.lst", kMachineSublists.at("dest/Capcom CPS-2.lst")},
                               {"dest/jaguar.lst", kMachineSublists.at("dest/jaguar.lst")}},
                              kOlderDeviceSublists),
                    kOlderDeviceSublists}),
    [](const testing::TestParamInfo<CurrentCase>& param_info) { return std::string(param_info.param.what); });

// Which layout each way of writing the setting gives, shown on a listing
// that mixes both: the classic layout sees only "src/drivers/" lines, the
// current one reads every line.
TEST(CurrentMame, TheSettingChoosesTheLayout) {
  const std::string listing = SourceLine("ffight", "capcom/cps1.cpp") + ListingLine("sf2", "cps1") +
                              SourceLine("nesgame", "nintendo/nes_vt369_vtunknown.cpp");
  struct Case {
    const char* what;
    std::string before_section;  // velkoran.cfg lines above "[config]"
    std::string after_settings;  // and below the two paths
    bool current;
    std::string mame_folder = "mame";
  };
  const Case cases[] = {
      {"no such setting", "", "", false},
      {"an empty value", "", OptionLine(""), false},
      {"-listsourcefile", "", OptionLine("-listsourcefile"), false},
      {"-LISTSOURCEFILE", "", OptionLine("-LISTSOURCEFILE"), false},
      {"the key in other capitals is no setting", "", Lines({"mame list option = -ls"}), false},
      {"above the section line", OptionLine("-ls"), "", false},
      {"a later empty value decides", "", OptionLine("-ls") + OptionLine(""), false},
      {"-listsource", "", OptionLine("-listsource"), true},
      {"-ls", "", OptionLine("-ls"), true},
      {"-LS", "", OptionLine("-LS"), true},
      {"-ListSource without blanks round the =", "", Lines({"Mame List Option=-ListSource"}), true},
      {"quoted", "", OptionLine("\"-listsource\""), true},
      {"a later -ls decides", "", OptionLine("-listsourcefile") + OptionLine("-ls"), true},
      {"a MAME path that needs quotes", "", OptionLine("-Ls"), true, "my mame (old)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.WriteDefaultDataFiles();
    s.InstallMame(listing, c.mame_folder);
    s.Write("work/velkoran.cfg",
            c.before_section +
                Lines({"[config]", "Mame Path = ..\\" + c.mame_folder + "\\", "Destiny Path = ..\\dest\\"}) +
                c.after_settings);
    const Result r = s.Run({"-all"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") +
                         (c.current ? CreatingSublistLines("NES_VT369_VTUNKNOWN.LST") : "") + AllClosingLines());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), c.current
                                                   ? SublistHeaderOfSource("cps1.cpp") + Lines({"ffight", "sf2"})
                                                   : SublistHeader("cps1") + Lines({"sf2"}));
    if (c.current) {
      EXPECT_EQ(s.Read("dest/nes_vt369_vtunknown.lst"),
                SublistHeaderOfSource("nes_vt369_vtunknown.cpp") + Lines({"nesgame"}));
    }
    EXPECT_EQ(s.List("dest"), c.current ? (std::vector<std::string>{"Capcom CPS-1.lst", "nes_vt369_vtunknown.lst"})
                                        : std::vector<std::string>{"Capcom CPS-1.lst"});
    EXPECT_EQ(s.List("work"), ToolFiles());
    const std::string option = c.current ? "-listsource" : "-listsourcefile";
    if (c.mame_folder == "mame") {
      ExpectCommands(s, 1, "..\\mame\\mame.exe", option);
    } else {
      ExpectCommands(s, 1, "\"\"..\\" + c.mame_folder + "\\mame.exe\"", option, "\"");
    }
  }
}

std::string InvalidOptionLines(const std::string& value) {
  return Lines({"", "Opci\xA2n de listado del MAME no v\xA0lida: " + value, "Invalid MAME list option: " + value, ""});
}

TEST(CurrentMame, AnInvalidOptionEndsTheRunBeforeMameIsStarted) {
  struct Case {
    std::string written;
    std::string shown;
  };
  const Case cases[] = {
      {"-listxml", "-listxml"},
      {"\"-listxml\"", "-listxml"},
      {"-ls ", "-ls "},  // the trailing blank is part of the value
      {"listsource", "listsource"},
      {"-listsourcefiles", "-listsourcefiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Scratch s;
    s.Prepare(SourceLine("sf2", "capcom/cps1.cpp"));
    s.WriteConfig("..\\mame\\", "..\\dest\\", OptionLine(c.written));
    for (const char* argument : {"cps1", "-all", "-cld", "-job"}) {
      SCOPED_TRACE(argument);
      const Result r = s.Run({argument});
      EXPECT_EQ(r.out, Header() + InvalidOptionLines(c.shown));
      EXPECT_EQ(r.status, 1);
    }
    EXPECT_EQ(s.List("work"), ToolFiles());
    EXPECT_TRUE(s.List("dest").empty());
    EXPECT_FALSE(s.Exists("cmd.log"));  // the interpreter was never started
  }
}

TEST(CurrentMame, AnInvalidOptionIsTestedAfterTheFoldersAndBeforeMameIsLookedFor) {
  struct Case {
    const char* what;
    std::string mame_path;
    std::string destination;
    std::vector<std::string> arguments;
    std::string config_after;
    std::string out;  // after the header
    int status;
  };
  const Case cases[] = {
      {"no MAME folder", "..\\nowhere\\", "..\\dest\\", {"cps1"}, "", MamePathMissingLines(), 1},
      {"no destination folder", "..\\mame\\", "..\\nowhere\\", {"cps1"}, "", DestinationMissingLines(), 1},
      {"no MAME in its folder", "..\\dest\\", "..\\dest\\", {"cps1"}, "", InvalidOptionLines("-list"), 1},
      // Without an argument and without the job list by default, the usage
      // text comes first.
      {"no argument", "..\\mame\\", "..\\dest\\", {}, "", UsageLines(), 0},
      {"no argument, job list by default", "..\\mame\\", "..\\dest\\", {}, Lines({"Job list by default = yes"}),
       InvalidOptionLines("-list"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.Prepare(SourceLine("sf2", "capcom/cps1.cpp"));
    s.WriteConfig(c.mame_path, c.destination, OptionLine("-list") + c.config_after);
    const Result r = s.Run(c.arguments);
    EXPECT_EQ(r.out, Header() + c.out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(s.List("work"), ToolFiles());
    EXPECT_TRUE(s.List("dest").empty());
    EXPECT_FALSE(s.Exists("cmd.log"));
  }
}

}  // namespace
}  // namespace bb
