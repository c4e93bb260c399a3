// What only the Windows build shows: a MAME folder whose name needs quotes
// for cmd.exe, files held by another Windows process, the fatal report of an
// unprobed open, an executable that needs no DLL beyond Windows' own, and its
// version resource and manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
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
    const char* named;  // by the report
  };
  // velkoran.cfg does not open, and is no missing one; the sublist cannot be
  // created. The internal driver list goes at the run's end all the same.
  const Case cases[] = {
      {"work/velkoran.cfg", "", ToolFiles(), "velkoran.cfg"},
      {"dest/cps1.lst", "\r\n", ToolFiles(), "..\\dest\\cps1.lst"},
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
    EXPECT_TRUE(std::regex_match(r.out, FatalReport(Header() + c.before_report, "Access denied", c.named))) << r.out;
    EXPECT_EQ(r.status, 217);
    EXPECT_EQ(s.Read(c.held), before);
    std::vector<std::string> work = s.List("work");
    const bool list_left = std::any_of(work.begin(), work.end(), [](const std::string& name) {
      return std::regex_match(name, std::regex(InternalListPattern()));
    });
    EXPECT_FALSE(list_left);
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
    EXPECT_TRUE(std::regex_match(r.out, FatalReport("", c.message, c.name))) << r.out;
    EXPECT_EQ(r.status, 217);
  }
  Scratch s;
  s.Write("work/there.txt", "a\r\nb");
  const Result r = s.RunWindowsHelper("win_openread.exe", {"there.txt"});
  EXPECT_EQ(r.out, Lines({"a", "b"}));
  EXPECT_EQ(r.status, 0);
}

TEST_F(Windows, SeamSpeaksUtf8AboveAndUtf16Below) {
  Scratch s;
  s.Write("work/エミュ/mameÑ.exe", "");
  setenv("VELKORAN_LETTERS", "ñ カ Ω", 1);
  const Result r = s.RunWindowsHelper("win_seam.exe", {"カプコン ñ"});
  unsetenv("VELKORAN_LETTERS");
  EXPECT_EQ(r.out,
            "argument: カプコン ñ\n"
            "made, found: yes\n"
            "renamed: yes\n"
            "old name found: no\n"
            "ANSI name found as UTF-8: yes\n"
            "deleted: yes\n"
            "folder found: yes\n"
            "MAME: mameÑ.exe\n"
            "environment: VELKORAN_LETTERS=ñ カ Ω\n"
            "console window: no\n"
            "ANSI 0xE9 is e-acute: yes\n"
            "OEM 0xA4 is n-tilde: yes\n");
  EXPECT_EQ(r.status, 0);
  // On disk (Wine keeps names in UTF-8 here): the renamed file.
  EXPECT_EQ(s.Read("work/Ωμέγα.txt"), "x");
  EXPECT_FALSE(s.Exists("work/café.txt"));
}

// What the MinGW-w64 objdump prints for "-p" of the tool: its PE headers,
// imports and resource directory.
void ReadPeListing(std::string& listing) {
  const char* objdump = std::getenv("VELKORAN_OBJDUMP");
  ASSERT_NE(objdump, nullptr);
  const std::string command = std::string(objdump) + " -p '" + std::getenv("VELKORAN_TOOL") + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) listing.append(buffer, got);
  ASSERT_EQ(pclose(pipe), 0) << command;
}

TEST_F(Windows, ImportsOnlyWindowsOwnDlls) {
  std::string listing;
  ASSERT_NO_FATAL_FAILURE(ReadPeListing(listing));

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

// One block of a version resource: its key, and its value as text (a string
// value) or bytes, and the blocks inside it.
struct VersionBlock {
  std::string key;
  std::string value;
  std::vector<VersionBlock> children;
};

std::size_t Word(const std::string& bytes, std::size_t at) {
  return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                  (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Reads the block at `at` of the resource that starts at `base`, within
// `end`: length, value length, type (1: text), the key in UTF-16 (ASCII
// here), then value and children, each aligned to 4 bytes. False when it
// does not fit.
bool ReadVersionBlock(const std::string& bytes, std::size_t base, std::size_t at, std::size_t end,
                      VersionBlock& block) {
  const auto aligned = [base](std::size_t offset) { return base + ((offset - base + 3) & ~std::size_t{3}); };
  if (at + 6 > end || Word(bytes, at) < 6 || at + Word(bytes, at) > end) return false;
  const std::size_t block_end = at + Word(bytes, at);
  const std::size_t value_length = Word(bytes, at + 2);
  const bool text = Word(bytes, at + 4) == 1;
  std::size_t p = at + 6;
  for (; p + 2 <= block_end && Word(bytes, p) != 0; p += 2) block.key += static_cast<char>(Word(bytes, p));
  p = aligned(p + 2);
  if (text) {
    const std::size_t value_end = std::min(block_end, p + 2 * value_length);
    for (; p + 2 <= value_end && Word(bytes, p) != 0; p += 2) block.value += static_cast<char>(Word(bytes, p));
    p = value_end;
  } else {
    if (p + value_length > block_end) return false;
    block.value = bytes.substr(p, value_length);
    p += value_length;
  }
  for (p = aligned(p); p < block_end; p = aligned(p + Word(bytes, p))) {
    if (p + 6 > block_end) return false;
    VersionBlock child;
    if (!ReadVersionBlock(bytes, base, p, block_end, child)) return false;
    block.children.push_back(child);
  }
  return true;
}

const VersionBlock* Child(const VersionBlock& block, const std::string& key) {
  for (const VersionBlock& child : block.children) {
    if (child.key == key) return &child;
  }
  return nullptr;
}

std::uint32_t DoubleWord(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Word(bytes, at) | (Word(bytes, at + 2) << 16));
}

// Properties > Details of velkoran.exe: the project's version in four parts,
// the product's name, in Spanish and in English; and the manifest that runs
// it as the user who starts it, on Windows 7 to 11. Both are resources of
// identifier 1.
TEST_F(Windows, VersionResourceAndManifest) {
  std::string listing;
  ASSERT_NO_FATAL_FAILURE(ReadPeListing(listing));
  const std::regex entry("\\n[0-9a-f]+( +)Entry: ID: 0x([0-9a-f]+)");
  std::set<std::string> resources;  // "type/name"
  std::string type;
  for (auto it = std::sregex_iterator(listing.begin(), listing.end(), entry); it != std::sregex_iterator(); ++it) {
    if ((*it)[1].length() == 3) type = std::to_string(std::stoul((*it)[2], nullptr, 16));
    if ((*it)[1].length() == 5) resources.insert(type + "/" + std::to_string(std::stoul((*it)[2], nullptr, 16)));
  }
  EXPECT_EQ(resources, (std::set<std::string>{"16/1", "24/1"})) << listing;

  std::vector<std::uint32_t> parts;
  std::string rest = VELKORAN_PROJECT_VERSION;
  for (std::size_t dot; (dot = rest.find('.')) != std::string::npos; rest.erase(0, dot + 1)) {
    parts.push_back(static_cast<std::uint32_t>(std::stoul(rest.substr(0, dot))));
  }
  parts.push_back(static_cast<std::uint32_t>(std::stoul(rest)));
  parts.resize(4, 0);
  const std::string four = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
                           std::to_string(parts[2]) + "." + std::to_string(parts[3]);

  const std::string exe = ReadFileBytes(std::getenv("VELKORAN_TOOL"));
  const std::string key("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0\0", 32);
  const std::size_t found = exe.find(key);
  ASSERT_NE(found, std::string::npos);
  ASSERT_GE(found, 6u);
  VersionBlock root;
  ASSERT_TRUE(ReadVersionBlock(exe, found - 6, found - 6, exe.size(), root));
  ASSERT_EQ(root.value.size(), 52u);
  EXPECT_EQ(DoubleWord(root.value, 0), 0xFEEF04BDu);
  for (const std::size_t at : {8u, 16u}) {  // file version, product version
    EXPECT_EQ(DoubleWord(root.value, at), (parts[0] << 16) | parts[1]);
    EXPECT_EQ(DoubleWord(root.value, at + 4), (parts[2] << 16) | parts[3]);
  }
  const VersionBlock* translations = Child(root, "VarFileInfo");
  ASSERT_NE(translations, nullptr);
  ASSERT_NE(Child(*translations, "Translation"), nullptr);
  // Spanish (Spain), then English (United States), in Unicode (1200).
  EXPECT_EQ(Child(*translations, "Translation")->value, std::string("\x0a\x0c\xb0\x04\x09\x04\xb0\x04", 8));
  const VersionBlock* tables = Child(root, "StringFileInfo");
  ASSERT_NE(tables, nullptr);
  for (const char* language : {"0C0A04B0", "040904B0"}) {
    SCOPED_TRACE(language);
    const VersionBlock* table = Child(*tables, language);
    ASSERT_NE(table, nullptr);
    std::map<std::string, std::string> strings;
    for (const VersionBlock& string : table->children) strings[string.key] = string.value;
    EXPECT_EQ(strings["FileVersion"], four);
    EXPECT_EQ(strings["ProductVersion"], four);
    EXPECT_EQ(strings["ProductName"], "Velkoran");
    EXPECT_EQ(strings["InternalName"], "velkoran");
    EXPECT_EQ(strings["OriginalFilename"], "velkoran.exe");
    EXPECT_NE(strings["FileDescription"].find("RomCenter"), std::string::npos);
    EXPECT_TRUE(std::regex_match(strings["LegalCopyright"], std::regex("Copyright \\(C\\) 2[0-9]{3} .+")))
        << strings["LegalCopyright"];
  }

  const std::size_t manifest = exe.find("<assembly ");
  ASSERT_NE(manifest, std::string::npos);
  const std::string text = exe.substr(manifest, exe.find("</assembly>", manifest) - manifest);
  EXPECT_NE(text.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << text;
  for (const char* os : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                         "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_NE(text.find(std::string("<supportedOS Id=\"") + os + "\"/>"), std::string::npos) << os;
  }
}

}  // namespace
}  // namespace bb
