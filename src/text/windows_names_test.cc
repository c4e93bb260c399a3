#include "text/windows_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(StaysInFolder, NamesInsideAndWaysOut) {
  const std::string inside[] = {
      "cps1.lst", "Capcom CPS-1.lst", "sub\\Capcom CPS-2.lst", "sub/deeper\\x.lst", ".\\x.lst", "x\\.\\y",
      "...lst",  // a file name, not a component of dots
      "..x", "x..", "a..b", ". x", "x.lst  ", "x. .", "", "\xA0\xA1\xA2.lst",
  };
  for (const std::string& name : inside) EXPECT_TRUE(StaysInFolder(name)) << name;

  const std::string outside[] = {
      "..", "..\\x", "../x", "x\\..", "sub\\..\\..\\x", "sub\\..\\x",  // ".." anywhere, even back inside
      "...\\x", "....", ".. \\x", " ..\\x", ". .\\x", "x\\.. ", "x/ . . /y",  // Windows' trimmed parents
      "\\x", "/x", "\\\\server\\share\\x", "\\",                                 // a root
      "c:x", "C:\\x", "x:y", "cps1:x.lst", ":",                                  // a drive or a stream
      std::string("x\0y", 3), std::string("..\0", 3),                            // cut short by the system
      // Characters that Windows takes in no file name: wildcards, pipes,
      // redirections, quotes and control characters, such as a job entry's
      // trailing tab.
      "cps1*", "Capcom*CPS-2.lst", "a?b.lst", "pac|man", "<x>.lst", "x>y", "\"x\".lst", "cps1\t", "sub\\x\x1F.lst",
  };
  for (const std::string& name : outside) EXPECT_FALSE(StaysInFolder(name)) << name;
}

TEST(StaysInFolder, WindowsDeviceNamesAreNoFileNames) {
  const std::string devices[] = {
      "nul", "NUL.lst", "con", "Con.lst", "prn.txt", "aux", "com1", "COM9.lst", "lpt1", "LpT5.x.y",
      "nul.", "nul. . ", "nul .lst", "con  ", "sub\\nul.lst", "sub/CON",  // trailing dots and blanks, a subfolder
      "com\xC2\xB9.lst", "LPT\xC2\xB2", "com\xC2\xB3", "com\xB9.lst",  // superscript digits, UTF-8 or ANSI
      "CONIN$", "conout$.lst", "Conin$ .txt", "com0", "LPT0.lst",       // the console's own, port 0
  };
  for (const std::string& name : devices) {
    EXPECT_TRUE(IsDeviceName(name.substr(name.find_last_of("\\/") + 1))) << name;
    EXPECT_FALSE(StaysInFolder(name)) << name;
  }
  const std::string files[] = {
      "nul1", "null.lst", "xnul", "conin", "conout$x", "com00", "com10", "lpt", "com", "com1x.lst", "con-x.lst", " nul",
      "com\xC2\xB4", "nul\\x.lst", "sub\\nulx", "aux_.lst", "lpt\xC2\xB9\xC2\xB9",
  };
  for (const std::string& name : files) EXPECT_TRUE(StaysInFolder(name)) << name;
}

TEST(JoinInFolder, JoinsANameThatStaysAndFitsWhole) {
  Str255 path;
  EXPECT_EQ(JoinInFolder("..\\dest\\", "cps1.lst", &path), Joined::kInside);
  EXPECT_EQ(path, "..\\dest\\cps1.lst");
  path = "kept";
  EXPECT_EQ(JoinInFolder("..\\dest\\", "..\\cps1.lst", &path), Joined::kOutside);
  EXPECT_EQ(JoinInFolder("", "cps1.lst", &path), Joined::kInside);
  EXPECT_EQ(JoinInFolder("", "\\cps1.lst", &path), Joined::kOutside);

  // The folder's own ".." is the user's choice, not the name's.
  EXPECT_EQ(JoinInFolder(Str255("..\\"), "x.lst", &path), Joined::kInside);
  // Never cut at 255 bytes: cut, "..abc" would leave "..", the parent.
  std::string folder_text(252, 'd');
  folder_text += '\\';
  const Str255 long_folder(folder_text);
  ASSERT_EQ(long_folder.size(), 253u);
  path = "kept";
  EXPECT_EQ(JoinInFolder(long_folder, "..abc.lst", &path), Joined::kTooLong);
  EXPECT_EQ(JoinInFolder(long_folder, "x.abc.lst", &path), Joined::kTooLong);
  EXPECT_EQ(path, "kept");
  // A name that leaves the folder is told so, however long.
  EXPECT_EQ(JoinInFolder(long_folder, "..\\x.lst", &path), Joined::kOutside);
  EXPECT_EQ(JoinInFolder(long_folder, "xy", &path), Joined::kInside);
  EXPECT_EQ(path.view(), folder_text + "xy");
}

TEST(AsideNameFits, LeavesRoomForTheNameAsideInTheFolderPart) {
  const std::string folder(255 - kAsideNameSize - 1, 'd');
  EXPECT_TRUE(AsideNameFits(Str255(folder + "\\" + "a-long-final-name.lst")));
  EXPECT_FALSE(AsideNameFits(Str255(folder + "d\\x")));
  EXPECT_EQ(FolderPart("a\\b/c.txt"), "a\\b/");
  EXPECT_EQ(FolderPart("c.txt"), "");
}

TEST(WithoutTrailingBlanksAndDots, DropsThemFromTheLastPartOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"Capcom CPS-1.lst", "Capcom CPS-1.lst"},
      {"Capcom CPS-1.lst  ", "Capcom CPS-1.lst"},
      {"Capcom CPS-1.lst. . ", "Capcom CPS-1.lst"},
      {".\\cps1.lst.", ".\\cps1.lst"},
      {"sub. \\x.lst ", "sub. \\x.lst"},  // only the last part
      {"sub\\ .", "sub\\"},
      {"sub/..", "sub/"},
      {". .", ""},
      {"", ""},
  };
  for (const auto& [name, taken] : cases) EXPECT_EQ(WithoutTrailingBlanksAndDots(name), taken) << name;
}

TEST(FitsJoined, CountsBytesWithoutCutting) {
  const Str255 folder(std::string(250, 'd'));
  EXPECT_TRUE(FitsJoined(folder, "a.lst"));
  EXPECT_FALSE(FitsJoined(folder, "ab.lst"));
  EXPECT_FALSE(FitsJoined(folder, "\xE3\x82\xAB.lst"));  // 3 bytes of one letter
}

}  // namespace
