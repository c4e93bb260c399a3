// What only the Windows build shows: a MAME folder whose name needs quotes
// for cmd.exe, files held by another Windows process, the fatal report of an
// unprobed open, and an executable that needs no DLL beyond Windows' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnWine()) GTEST_SKIP() << "Windows build only";
  }
};

TEST_F(Windows, MameInProgramFilesRunsThroughCmdExe) {
  struct Case {
    const char* name;
    const char* interpreter;  // "" = the tap that records cmd.exe's command line
    Comspec comspec;
  };
  for (const Case& c : {Case{"recorded", "", Comspec::kLower},
                        Case{"cmd.exe itself", "C:\\windows\\system32\\cmd.exe", Comspec::kUpper}}) {
    SCOPED_TRACE(c.name);
    Scratch s;
    if (*c.interpreter != '\0') s.UseInterpreter(c.interpreter);
    s.WriteConfig("..\\Program Files (x86)\\MAME\\", "..\\dest\\");
    s.WriteDefaultDataFiles();
    s.InstallMame(ListingLine("sf2", "cps1") + ListingLine("pacman", "pacman") + ListingLine("ffight", "cps1"),
                  "Program Files (x86)/MAME");
    const Result r = s.Run({"cps1"}, c.comspec);
    EXPECT_EQ(r.out, Header() + Lines({""}) + CreatingSublistLines("Capcom CPS-1.lst") + FinishedLines());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), SublistHeader("cps1") + Lines({"sf2", "ffight"}));
    EXPECT_EQ(s.List("work"), ToolFiles());
    const std::vector<std::string> lines = s.CommandLines();
    if (*c.interpreter != '\0') {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex(R"(- /c ""\.\.\\Program Files \(x86\)\\MAME\\mame\.exe" -listsourcefile >[A-Y]{8}\.[A-Y]{3}")")))
        << lines[0];
  }
}

TEST_F(Windows, FileHeldByAnotherProcessIsAccessDenied) {
  struct Case {
    const char* held;
    std::string before_report;  // after the header
    std::vector<std::string> work;
  };
  // velkoran.cfg does not open, and creating the default one in its place
  // fails; the sublist cannot be created. The internal driver list stays.
  const Case cases[] = {
      {"work/velkoran.cfg", "", ToolFiles()},
      {"dest/cps1.lst", "\r\n", ToolFiles()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1"));
    s.Write(c.held, "held bytes\r\n");
    const std::string before = s.Read(c.held);
    Result r;
    {
      const HeldFile hold(s, c.held);
      r = s.Run({"cps1"});
    }
    EXPECT_TRUE(std::regex_match(r.out, FatalReport(Header() + c.before_report, "Access denied"))) << r.out;
    EXPECT_EQ(r.status, 217);
    EXPECT_EQ(s.Read(c.held), before);
    std::vector<std::string> work = s.List("work");
    const bool list_left = std::any_of(work.begin(), work.end(), [](const std::string& name) {
      return std::regex_match(name, std::regex(InternalListPattern()));
    });
    EXPECT_EQ(list_left, c.held == std::string("dest/cps1.lst"));
  }
}

TEST_F(Windows, UnprobedOpenOfMissingFileIsFatal) {
  // The line-file layer's OpenForReading on its own, in a Windows process.
  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{"nofile.txt", "File not found"}, Case{"nodir\\nofile.txt", "Invalid filename"}}) {
    SCOPED_TRACE(c.name);
    Scratch s;
    const Result r = s.RunWindowsHelper("win_openread.exe", {c.name});
    EXPECT_TRUE(std::regex_match(r.out, FatalReport("", c.message))) << r.out;
    EXPECT_EQ(r.status, 217);
  }
  Scratch s;
  s.Write("work/there.txt", "a\r\nb");
  const Result r = s.RunWindowsHelper("win_openread.exe", {"there.txt"});
  EXPECT_EQ(r.out, Lines({"a", "b"}));
  EXPECT_EQ(r.status, 0);
}

TEST_F(Windows, ImportsOnlyWindowsOwnDlls) {
  const char* objdump = std::getenv("VELKORAN_OBJDUMP");
  ASSERT_NE(objdump, nullptr);
  const std::string command = std::string(objdump) + " -p '" + std::getenv("VELKORAN_TOOL") + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) listing.append(buffer, got);
  ASSERT_EQ(pclose(pipe), 0) << command;

  // DLLs that every Windows installation has; the C runtime of the MinGW-w64
  // build is Windows' own msvcrt.dll.
  const std::set<std::string> system = {"kernel32.dll", "msvcrt.dll", "ntdll.dll",  "user32.dll",
                                        "advapi32.dll", "shell32.dll", "ws2_32.dll"};
  std::vector<std::string> imported;
  const std::regex dll_line("DLL Name: (\\S+)");
  for (auto it = std::sregex_iterator(listing.begin(), listing.end(), dll_line); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1];
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    imported.push_back(name);
  }
  ASSERT_FALSE(imported.empty()) << listing;
  for (const std::string& name : imported) EXPECT_TRUE(system.count(name) == 1) << name << " is no DLL of Windows";
}

}  // namespace
}  // namespace bb
