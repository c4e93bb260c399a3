/*
 * Tests ApplySettingsLine one line at a time. Each case starts from the settings Earlier gives,
 * applies a single line, then checks every field, so a line that is no settings line shows up as
 * the earlier values left unchanged. Tables cover the two path keys, the list file name, the
 * yes/no key and the list option. Two further tests show that a later line for a key overrides an
 * earlier one, and how a line cut at 255 bytes ends.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Settings that no line of the tables below gives, so a line that changes
// nothing shows as these.
RunConfig Earlier(bool job = false) {
  RunConfig config;
  config.MamePath = "old\\";
  config.DestinationPath = "dest\\";
  config.DriversListFileName = "old.txt";
  config.JobListByDefault = job;
  return config;
}

// destination and list_name default to what Earlier sets, so a case only names the fields its line
// is meant to change.
struct PathCase {
  std::string line;
  std::string mame_path;
  std::string destination = "dest\\";
  std::string list_name = "old.txt";
};

TEST(ApplySettingsLine, PathsAndFileName) {
  const PathCase cases[] = {
      {"Mame Path = C:\\MAME", "C:\\MAME\\"},
      {"Mame Path=C:\\MAME\\", "C:\\MAME\\"},
      {"Mame Path = \"C:\\Program Files\\MAME\"", "C:\\Program Files\\MAME\\"},
      {"Mame Path = \"C:\\MAME\\\"", "C:\\MAME\\"},
      {"Mame Path = \"\"", ""},
      {"Mame Path = \\", ""},
      {"Mame Path = a\"b\"c", "a\"b\"c\\"},  // only the outer quotes go
      {"Mame Path = \"", ""},
      {"Mame Path = C:\\MAME  ", "C:\\MAME  \\"},
      {"Mame Path =\tC:\\MAME", "\tC:\\MAME\\"},
      {"Mame Path = C:\\A=B", "C:\\A=B\\"},  // the first "=" ends the key part
      {"Mame Pathfinder = C:\\X", "C:\\X\\"},
      {"Mame Path=", ""},
      {"Mame Path =   ", ""},
      // Not settings lines: nothing changes.
      {"Mame Path", "old\\"},
      {"Mame Path C:\\X", "old\\"},
      {"mame path = C:\\X", "old\\"},
      {"MAME PATH = C:\\X", "old\\"},
      {" Mame Path = C:\\X", "old\\"},
      {"[config]", "old\\"},
      {"", "old\\"},
      // The other keys.
      {"Destiny Path = D:\\Out", "old\\", "D:\\Out\\"},
      {"Destiny Path = ", "old\\", ""},
      {"Mame Drivers List FileName = drivers.txt", "old\\", "dest\\", "drivers.txt"},
      {"Mame Drivers List FileName = ", "old\\", "dest\\", "Mame Drivers List.txt"},
      {"Mame Drivers List FileName = \"\"", "old\\", "dest\\", "Mame Drivers List.txt"},
      {"Mame Drivers List FileName = \"my list.txt\"", "old\\", "dest\\", "my list.txt"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.line);
    RunConfig config = Earlier();
    ApplySettingsLine(config, Str255(c.line));
    EXPECT_EQ(config.MamePath.view(), c.mame_path);
    EXPECT_EQ(config.DestinationPath.view(), c.destination);
    EXPECT_EQ(config.DriversListFileName.view(), c.list_name);
    // Earlier() starts this false and no line in the table is for this key, so it must stay false
    // in every case.
    EXPECT_FALSE(config.JobListByDefault);
  }
}

// The results when the setting was false before and true before. They differ only where the
// value's first letter is none of y, s or n, so the earlier setting is kept.
struct JobCase {
  std::string value;
  bool from_false;
  bool from_true;
};

TEST(ApplySettingsLine, JobListByDefault) {
  // " \tyes" keeps the earlier setting because only spaces are skipped after "=", leaving the tab
  // as the first letter. "  " and "\"\"" become empty, which sets false.
  const JobCase cases[] = {
      {"Yes", true, true},   {"yes", true, true},   {"Y", true, true},        {"S\xA1", true, true},
      {"si", true, true},    {"\"yes\"", true, true}, {"No", false, false},   {"n", false, false},
      {"", false, false},    {"  ", false, false},  {"\"\"", false, false},   {"maybe", false, true},
      {"1", false, true},    {" \tyes", false, true},
  };
  for (const JobCase& c : cases) {
    const std::string line = "Job list by default = " + c.value;
    SCOPED_TRACE(line);
    for (const bool before : {false, true}) {
      RunConfig config = Earlier(before);
      ApplySettingsLine(config, Str255(line));
      EXPECT_EQ(config.JobListByDefault, before ? c.from_true : c.from_false);
      EXPECT_EQ(config.MamePath.view(), "old\\");
    }
  }
  // No "=": not a settings line.
  RunConfig config = Earlier(true);
  // With no "=" after the key, SettingValue refuses the line, so the earlier true stays.
  ApplySettingsLine(config, "Job list by default no");
  EXPECT_TRUE(config.JobListByDefault);
}

TEST(ApplySettingsLine, MameListOption) {
  const std::pair<std::string, std::string> cases[] = {
      {"Mame List Option = -listsource", "-listsource"},
      {"Mame List Option=\"-ls\"", "-ls"},
      {"Mame List Option =   ", ""},
      {"Mame List Option = -ls & calc", "-ls & calc"},  // kept as written; the run refuses it
  };
  for (const auto& [line, value] : cases) {
    SCOPED_TRACE(line);
    RunConfig config = Earlier();
    ApplySettingsLine(config, Str255(line));
    EXPECT_EQ(config.MameListOption.view(), value);
    EXPECT_EQ(config.MamePath.view(), "old\\");
  }
  // MameListOption is empty by default, which means "-listsourcefile" is tried first and
  // "-listsource" is the fallback.
  EXPECT_TRUE(RunConfig{}.MameListOption.empty());
}

TEST(ApplySettingsLine, TheLastLineForAKeyDecides) {
  RunConfig config = Earlier();
  ApplySettingsLine(config, "Destiny Path = first");
  ApplySettingsLine(config, "Destiny Path = second");
  EXPECT_EQ(config.DestinationPath.view(), "second\\");
}

TEST(ApplySettingsLine, AFull255BytePathDoesNotGrow) {
  RunConfig config = Earlier();
  const std::string line = "Mame Path = " + std::string(300, 'p');
  ApplySettingsLine(config, Str255(line));  // the line itself is cut at 255
  // Str255 keeps 255 bytes of the line, and "Mame Path = " takes 12 of them. That leaves 243 'p's,
  // and DirectoryValue adds a backslash to make 244.
  EXPECT_EQ(config.MamePath.view(), std::string(255 - 12, 'p') + "\\");
}

}  // namespace
