/*
 * Tests for the capture helpers and for the choice of MAME's executable. They check how the
 * interpreter's arguments are built and when they are refused, which values of the list option
 * setting are accepted, and the shape and uniqueness of temporary list names. They also check the
 * order in which "mame*.exe" candidates are tried and which folder entry is taken as MAME. Tests
 * that touch files run in a scratch folder of their own.
 */
#include "listing/capture.h"
#include "listing/find_mame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "testing/posix_test_support.h"

namespace {

struct ArgumentsCase {
  const char* what;
  std::string mame_path;
  std::string mame_exe;
  std::string expected;  // "" when the arguments are refused
};

// Each case sets `expected` to "" when the call must refuse, and the output must then keep its
// earlier value.
TEST(BuildCaptureArguments, PlainOrQuotedCommandWithin255Bytes) {
  // 214 bytes of path plus 8 of "mame.exe" make 222. "/c " (3), " -listsourcefile" (16) and "
  // >QHBXKDLA.MEV" (14) then bring the plain line to exactly 255.
  const std::string path_222 = std::string(213, 'p') + "\\";  // + "mame.exe" (8) -> 222
  // Quoting adds three bytes, two quotes in front and one at the end. The blank forces quoting, so
  // a quoted path may be four bytes shorter than a plain one: 218 against 222.
  const std::string path_218 = std::string(208, 'p') + " \\";  // + "mame.exe" -> 218, with a blank
  const std::string plain_255 = "/c " + path_222 + "mame.exe -listsourcefile >QHBXKDLA.MEV";
  const std::string quoted_255 = "/c \"\"" + path_218 + "mame.exe\" -listsourcefile >QHBXKDLA.MEV\"";
  ASSERT_EQ(plain_255.size(), 255u);
  ASSERT_EQ(quoted_255.size(), 255u);
  const ArgumentsCase cases[] = {
      {"plain", "C:\\MAME\\", "mame.exe", "/c C:\\MAME\\mame.exe -listsourcefile >QHBXKDLA.MEV"},
      {"empty path", "", "mame.exe", "/c mame.exe -listsourcefile >QHBXKDLA.MEV"},
      {"all plain characters", "D:\\Emu_1-2.x\\", "mame0.78.exe",
       "/c D:\\Emu_1-2.x\\mame0.78.exe -listsourcefile >QHBXKDLA.MEV"},
      {"blanks and brackets", "C:\\my mame (old)\\", "mame.exe",
       "/c \"\"C:\\my mame (old)\\mame.exe\" -listsourcefile >QHBXKDLA.MEV\""},
      {"blank in the executable", "C:\\MAME\\", "mame 078.exe",
       "/c \"\"C:\\MAME\\mame 078.exe\" -listsourcefile >QHBXKDLA.MEV\""},
      {"ampersand", "C:\\A&B\\", "mame.exe", "/c \"\"C:\\A&B\\mame.exe\" -listsourcefile >QHBXKDLA.MEV\""},
      {"short alias", "C:\\PROGRA~1\\", "mame.exe",
       "/c \"\"C:\\PROGRA~1\\mame.exe\" -listsourcefile >QHBXKDLA.MEV\""},
      {"plain, exactly 255", path_222, "mame.exe", plain_255},
      {"plain, 256", "q" + path_222, "mame.exe", ""},
      {"quoted, exactly 255", path_218, "mame.exe", quoted_255},
      {"quoted, 256", "q" + path_218, "mame.exe", ""},
      {"path cut at 255 already", std::string(255, 'p'), "mame.exe", ""},
  };
  for (const ArgumentsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A preset value that survives a refused call shows that nothing was written.
    Str255 arguments = "untouched";
    // No layout is given, so the classic default applies and "-listsourcefile" is expected.
    const bool built = BuildCaptureArguments(Str255(c.mame_path), Str255(c.mame_exe), "QHBXKDLA.MEV", &arguments);
    EXPECT_EQ(built, !c.expected.empty());
    EXPECT_EQ(arguments.view(), c.expected.empty() ? "untouched" : c.expected);
  }
}

// The same quoting rule holds when the current layout swaps in "-listsource".
TEST(BuildCaptureArguments, CurrentVersionsAreRunWithListSource) {
  Str255 arguments;
  ASSERT_TRUE(BuildCaptureArguments("C:\\MAME\\", "mame.exe", "QHBXKDLA.MEV", &arguments, ListingLayout::kCurrent));
  EXPECT_EQ(arguments.view(), "/c C:\\MAME\\mame.exe -listsource >QHBXKDLA.MEV");
  ASSERT_TRUE(BuildCaptureArguments("C:\\my mame\\", "mame.exe", "QHBXKDLA.MEV", &arguments, ListingLayout::kCurrent));
  EXPECT_EQ(arguments.view(), "/c \"\"C:\\my mame\\mame.exe\" -listsource >QHBXKDLA.MEV\"");
}

TEST(ListOptionOfSetting, KnownOptionsInAnyCaseAndNothingElse) {
  struct Case {
    std::string setting;
    bool known;
    ListOption option;
  };
  // A trailing blank, a missing dash or appended shell text each make the setting unknown, so only
  // the exact options, letter case aside, pass.
  const Case cases[] = {
      {"", true, ListOption::kAutomatic},
      {"-listsourcefile", true, ListOption::kClassic},
      {"-LISTSOURCEFILE", true, ListOption::kClassic},
      {"-listsource", true, ListOption::kCurrent},
      {"-ListSource", true, ListOption::kCurrent},
      {"-ls", true, ListOption::kCurrent},
      {"-LS", true, ListOption::kCurrent},
      {" ", false, ListOption::kAutomatic},
      {"-listsource ", false, ListOption::kAutomatic},
      {"listsource", false, ListOption::kAutomatic},
      {"-listxml", false, ListOption::kAutomatic},
      {"-ls & del *.*", false, ListOption::kAutomatic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.setting + "\"");
    // Set to another value first, so that a wrong or missing store shows.
    ListOption option = c.option == ListOption::kCurrent ? ListOption::kClassic : ListOption::kCurrent;
    // An unknown setting must leave the option as it was.
    const ListOption before = option;
    EXPECT_EQ(ListOptionOfSetting(Str255(c.setting), &option), c.known);
    EXPECT_EQ(option, c.known ? c.option : before);
  }
}

// Runs in a scratch folder as the current directory, and restores it.
class TempNameTest : public testing_support::ScratchDirTest {
 protected:
  // SetUp enters the scratch folder only when the base setup succeeded. TearDown resets `in_dir_`
  // before the base TearDown, so the earlier current directory is back first.
  TempNameTest() : ScratchDirTest("capture") {}
  void SetUp() override {
    ScratchDirTest::SetUp();
    if (HasFatalFailure()) return;
    in_dir_.emplace(dir_);
    ASSERT_TRUE(in_dir_->changed());
  }
  void TearDown() override {
    in_dir_.reset();
    ScratchDirTest::TearDown();
  }

  std::optional<testing_support::CurrentDirectory> in_dir_;
};

// The name must be exactly 12 bytes, with "." at index 8 and every other byte a capital from A to
// Y.
bool HasTempNameShape(std::string_view name) {
  if (name.size() != 12 || name[8] != '.') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i != 8 && (name[i] < 'A' || name[i] > 'Y')) return false;
  }
  return true;
}

TEST_F(TempNameTest, TwelveCapitalsFromAToY) {
  // Names are drawn at chance: gather many, so that every letter is seen.
  std::set<std::string> names;
  std::set<char> letters;
  const std::uint32_t start = platform::TickCount();
  // The loop stops at 100 distinct names, or after 5000 ticks so that a stuck generator cannot
  // hang the test.
  while (names.size() < 100 && platform::TickCount() - start < 5000) {
    const Str255 name = MakeTempListName();
    ASSERT_TRUE(HasTempNameShape(name.view())) << name.view();
    names.emplace(name.view());
    for (char c : name.view()) letters.insert(c);
  }
  EXPECT_GE(names.size(), 100u);
  letters.erase('.');
  // With "." removed, A to Y leaves 25 letters.
  EXPECT_EQ(letters.size(), 25u);  // every letter from A to Y turns up
}

TEST_F(TempNameTest, EachNameIsANewFileOfItsOwn) {
  // Each passes over the names taken before, by a file or by a directory,
  // and creates its own.
  std::set<std::string> names;
  // Every second name is replaced by a directory of the same name. Later calls must then avoid
  // names held by directories as well as by files.
  for (int i = 0; i < 50; ++i) {
    const Str255 name = MakeTempListName();
    const std::string own(name.view());
    EXPECT_TRUE(names.insert(own).second) << own;
    // Each name returned must already exist as an empty regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(own));
    EXPECT_EQ(std::filesystem::file_size(own), 0u);
    if (i % 2 == 0) {
      std::filesystem::remove(own);
      std::filesystem::create_directory(own);
    }
  }
}

TEST(MameCandidates, MameExeItselfThenTheFirstByNameLetterCaseAside) {
  struct Case {
    const char* what;
    std::vector<Str255> names;
    const char* chosen;  // "" when none fits
  };
  // "mame - Copy.exe" sorts before "mame.exe" byte by byte, yet the exact name still comes first.
  // "MAME0.EXE" wins over "mame64.exe" because '0' sorts before '6' after lowering.
  // "mamefile.exe.bak" does not end in ".exe", so it is dropped.
  const Case cases[] = {
      {"mame.exe among copies that sort before it",
       {"mame - Copy.exe", "mame-old.exe", "mame (2).exe", "mame 0.78.exe", "mame64.exe", "mame.exe"}, "mame.exe"},
      {"mame.exe in capitals", {"mame64.exe", "MAME.EXE"}, "MAME.EXE"},
      {"no mame.exe: the first by name, letter case aside", {"mame64.exe", "MAME0.EXE", "mameui.exe"}, "MAME0.EXE"},
      {"a name that only an alias matched does not count", {"mamefile.exe.bak", "mamez.exe"}, "mamez.exe"},
      {"nothing fits", {"mame.ex", "xmame.exe"}, ""},
      {"none at all", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Str255> candidates = MameCandidates(c.names);
    EXPECT_EQ(candidates.empty() ? std::string_view() : candidates.front().view(), std::string_view(c.chosen));
  }
}

class FindMameTest : public testing_support::ScratchDirTest {
 protected:
  FindMameTest() : ScratchDirTest("find-mame") {}
  // The folder is created under the scratch folder and returned with backslashes and a trailing
  // "\", the form `FindMameExecutable` expects.
  Str255 Folder(const std::string& relative) const {
    std::filesystem::create_directories(Path(relative));
    return Str255(dir_ + "\\" + relative + "\\");
  }
};

TEST_F(FindMameTest, OnlyAFileFittingMameStarExeInAnyCaseIsFound) {
  struct Case {
    const char* folder;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::vector<std::string> dangling_links;
    const char* found;  // "" when none
  };
  // In "beside", "mame.exe" is a folder and "mame0.exe" a link to nothing. Both come earlier in
  // the candidate order, are passed over, and "mame64.exe" is taken.
  const Case cases[] = {
      {"none", {"mame.ex", "xmame.exe", "mame.exe.bak"}, {"mame"}, {}, ""},
      {"folder", {}, {"mame0.exe"}, {}, ""},
      {"caps", {"MAME.EXE"}, {}, {}, "MAME.EXE"},
      {"plain", {"mame.exe", "mame64.exe"}, {}, {}, "mame.exe"},
      {"beside", {"mame64.exe"}, {"mame.exe"}, {"mame0.exe"}, "mame64.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const Str255 folder = Folder(c.folder);
    for (const std::string& file : c.files) Put(std::string(c.folder) + "/" + file, "");
    for (const std::string& sub : c.folders) std::filesystem::create_directories(Path(std::string(c.folder) + "/" + sub));
    for (const std::string& link : c.dangling_links) {
      std::filesystem::create_symlink(Path("nowhere"), Path(std::string(c.folder) + "/" + link));
    }
    // The presets "unset" and `true` show whether the call writes `found` and `any`: the name must
    // stay "unset" when nothing is found.
    Str255 found = "unset";
    bool any = true;
    ASSERT_TRUE(FindMameExecutable(folder, &found, &any).ok());
    EXPECT_EQ(any, *c.found != '\0');
    EXPECT_EQ(found.view(), *c.found != '\0' ? std::string_view(c.found) : "unset");
  }
  Str255 found;
  bool any = true;
  // A folder that does not exist is no failure; it only finds nothing.
  EXPECT_TRUE(FindMameExecutable(Str255(dir_ + "\\missing\\"), &found, &any).ok());
  EXPECT_FALSE(any);
}

}  // namespace
