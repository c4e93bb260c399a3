// velkoran.cfg as a whole run sees it: which lines count, what their values
// become, and a configuration file that cannot be written.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

// Each case gets a fresh scratch with the same data files, job list and MAME, so the configuration
// text alone decides the output, the status and where the sublist ends up.
TEST(ConfigFile, SettingsEndToEnd) {
  const std::string made = Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines();
  const std::string job_run = Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + JobClosingLines();
  const std::string usage = UsageLines();
  const std::string no_destination = DestinationMissingLines();
  struct Case {
    const char* what;
    std::string config;
    std::vector<std::string> arguments;
    std::string out;  // after the header
    // "dest" or "work" names the folder that must hold the sublist; the other one must not.
    std::string sublist_folder;  // where Capcom CPS-1.lst ends, "" for nowhere
  };
  // No "nowhere" folder is ever made, so a case where a "nowhere" destination wins ends with the
  // missing-destination lines instead of a sublist.
  const Case cases[] = {
      {"quoted paths, with and without the final backslash",
       Lines({"[config]", "Mame Path = \"..\\mame\"", "Destiny Path = \"..\\dest\\\""}), {"cps1"}, made, "dest"},
      {"a lone backslash is the working folder, not the root",
       Lines({"[config]", "Mame Path = \\", "Destiny Path=\\"}), {"cps1"}, made, "work"},
      {"keys in other capitals or after a blank are ignored",
       Lines({"[config]", "Mame Path = ..\\mame", "Destiny Path = ..\\dest", "mame path = ..\\nowhere",
              "MAME PATH = ..\\nowhere", " Destiny Path = ..\\nowhere"}),
       {"cps1"}, made, "dest"},
      {"settings before the section line are commentary",
       Lines({"Mame Path = ..\\mame\\", "Destiny Path = ..\\dest\\", " [config]", "[Config]",
              "Destiny Path = ..\\nowhere\\"}),
       {"cps1"}, made, "work"},
      {"an empty file gives the defaults", "", {"cps1"}, made, "work"},
      {"the last of two lines decides",
       Lines({"[config]", "Mame Path = ..\\mame\\", "Destiny Path = ..\\nowhere\\", "Destiny Path = ..\\dest\\"}),
       {"cps1"}, made, "dest"},
      {"the last of two lines decides, the other way round",
       Lines({"[config]", "Mame Path = ..\\mame\\", "Destiny Path = ..\\dest\\", "Destiny Path = ..\\nowhere\\"}),
       {"cps1"}, no_destination, ""},
      {"job list by default: Yes", Lines({"[config]", "Mame Path = ..\\mame", "Destiny Path = ..\\dest",
                                          "Job list by default = Yes"}),
       {}, job_run, "dest"},
      {"job list by default: S\xA1", Lines({"[config]", "Mame Path = ..\\mame", "Destiny Path = ..\\dest",
                                             "Job list by default = S\xA1"}),
       {}, job_run, "dest"},
      {"job list by default: quoted yes", Lines({"[config]", "Mame Path = ..\\mame", "Destiny Path = ..\\dest",
                                                 "Job list by default = \"yes\""}),
       {}, job_run, "dest"},
      {"job list by default: maybe keeps an earlier yes",
       Lines({"[config]", "Mame Path = ..\\mame", "Destiny Path = ..\\dest", "Job list by default = yes",
              "Job list by default = maybe"}),
       {}, job_run, "dest"},
      {"job list by default: an empty value is no",
       Lines({"[config]", "Job list by default = yes", "Job list by default =   "}), {}, usage, ""},
      {"job list by default: n", Lines({"[config]", "Job list by default = Y", "Job list by default = n"}), {},
       usage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.Write("work/velkoran.cfg", c.config);
    s.WriteDefaultDataFiles();
    // A job list holding cps1 makes the runs with no argument but with the job list on by default
    // produce the cps1 sublist; with that setting off, the same empty arguments give the usage
    // text.
    s.Write("work/Mame Sublists Job List.tra", Lines({"cps1"}));
    // MAME is put both in mame and in work, so it is found whether the Mame Path points to
    // ..\mame, to the working folder through a lone backslash, or is left at its default.
    s.InstallMame(ListingLine("sf2", "cps1"));
    s.InstallMame(ListingLine("sf2", "cps1"), "work");
    const Result r = s.Run(c.arguments);
    EXPECT_EQ(r.out, Header() + c.out);
    // Only the missing-destination case ends with 1; usage and finished runs end with 0.
    EXPECT_EQ(r.status, c.out == no_destination ? 1 : 0);
    // A byte-for-byte comparison after the run catches any rewrite, even when the file was empty
    // or its settings sat before the section line.
    EXPECT_EQ(s.Read("work/velkoran.cfg"), c.config);  // never rewritten
    // Both checks together require the sublist in exactly one folder, or in neither when
    // sublist_folder is empty.
    EXPECT_EQ(s.Exists("dest/Capcom CPS-1.lst"), c.sublist_folder == "dest");
    EXPECT_EQ(s.Exists("work/Capcom CPS-1.lst"), c.sublist_folder == "work");
    if (!c.sublist_folder.empty()) {
      EXPECT_EQ(s.Read(c.sublist_folder + "/Capcom CPS-1.lst"), SublistHeader("cps1") + Lines({"sf2"}));
    }
  }
}

// The console keeps the configured name with its blanks, while the file on disk carries the
// trimmed name.
TEST(ConfigFile, DriversListFileNameLosesTrailingBlanksOnDisk) {
  Scratch s;
  s.Prepare(ListingLine("sf2", "cps1"));
  s.WriteConfig("..\\mame\\", "..\\dest\\", Lines({"Mame Drivers List FileName = drivers.txt  "}));
  const Result r = s.Run({"-cld"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + DriversListClosingLines("drivers.txt  "));
  EXPECT_EQ(r.status, 0);
  // The name as Windows takes it, without its trailing blanks, on both builds.
  EXPECT_EQ(s.List("work"), (std::vector<std::string>{"Mame Sublists Job List.tra", "Mame Sublists Names.bd",
                                                      "drivers.txt", "velkoran.cfg"}));
  // cps1 is the only driver in the listing, so it is the list's single line.
  EXPECT_EQ(s.Read("work/drivers.txt"), Lines({"cps1"}));
  // The configured name replaces the default one rather than adding a second file.
  EXPECT_FALSE(s.Exists("work/Mame Drivers List.txt"));
}

// A folder where the configuration file should be cannot be written as a file.
TEST(ConfigFile, AFolderNamedLikeTheFileEndsTheRun) {
  Scratch s;
  s.MakeDir("work/velkoran.cfg");
  const Result r = s.Run({});
  // The run stops with 217 and a fatal report rather than the ordinary 0 or 1.
  EXPECT_EQ(r.status, 217);
  ASSERT_EQ(r.out.substr(0, Header().size()), Header());
  EXPECT_TRUE(std::regex_match(r.out.substr(Header().size()), FatalReport("", "Access denied", "velkoran.cfg")))
      << r.out;
  // Nothing else is created in work, not even the data files or an internal list.
  EXPECT_EQ(s.List("work"), std::vector<std::string>{"velkoran.cfg"});
}

}  // namespace
}  // namespace bb
