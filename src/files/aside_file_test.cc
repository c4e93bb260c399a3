/*
 * Checks on POSIX builds that CreateAside opens a file beside its final name under a fresh
 * velkoran- name, and that MoveAsideIn puts it in place whole. It also checks that with kKeep an
 * existing file is left alone. The scratch folder fixture supplies Put, Get and Path.
 */
#ifndef _WIN32

#include "files/aside_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "testing/posix_test_support.h"

namespace {

class AsideFileTest : public testing_support::ScratchDirTest {
 protected:
  AsideFileTest() : ScratchDirTest("aside") {}

  // Lists a folder's entries, so that a test can show no file aside is left behind after a move.
  std::vector<std::string> Names(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path(relative))) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(AsideFileTest, WrittenBesideItsNameAndMovedIn) {
  std::filesystem::create_directories(Path("sub"));
  Put("sub/list.txt", "old\r\n");
  const Str255 final_name(dir_ + "\\sub\\list.txt");
  LineFile file;
  CreateAside(file, final_name);
  // The file aside stands in the same folder, under a name of its own.
  const std::string folder = dir_ + "\\sub\\";
  const std::string aside(file.name.view());
  // Together with the regex below, this pins the name aside to "velkoran-", six capitals or digits
  // and ".tmp", which is 9 + 6 + 4 bytes.
  ASSERT_EQ(aside.size(), folder.size() + kAsideNameSize) << aside;
  EXPECT_EQ(aside.substr(0, folder.size()), folder);
  EXPECT_TRUE(std::regex_match(aside.substr(folder.size()), std::regex("velkoran-[A-Z0-9]{6}\\.tmp"))) << aside;
  WriteLine(file, "new");
  // Before the move, the final file still holds its old bytes.
  EXPECT_EQ(Get("sub/list.txt"), "old\r\n");
  EXPECT_TRUE(MoveAsideIn(file, final_name, ExistingFile::kReplace));
  EXPECT_EQ(Get("sub/list.txt"), "new\r\n");
  EXPECT_EQ(Names("sub"), std::vector<std::string>{"list.txt"});

  // A file of first use never replaces one that is there.
  CreateAside(file, final_name);
  WriteLine(file, "default");
  // With kKeep the existing file wins: the answer is false, its content stays and the file aside
  // is gone from the listing.
  EXPECT_FALSE(MoveAsideIn(file, final_name, ExistingFile::kKeep));
  EXPECT_EQ(Get("sub/list.txt"), "new\r\n");
  EXPECT_EQ(Names("sub"), std::vector<std::string>{"list.txt"});
  const Str255 other(dir_ + "\\sub\\other.txt");
  CreateAside(file, other);
  WriteLine(file, "default");
  // Where no file of that name exists, kKeep moves the file aside in as usual.
  EXPECT_TRUE(MoveAsideIn(file, other, ExistingFile::kKeep));
  EXPECT_EQ(Get("sub/other.txt"), "default\r\n");
}

TEST_F(AsideFileTest, MovedInReplacesALongerFileWhole) {
  Put("old.txt", "an older and much longer content\r\n");
  const Str255 final_name(dir_ + "\\old.txt");
  LineFile file;
  CreateAside(file, final_name);
  WriteLine(file, "new");
  EXPECT_TRUE(MoveAsideIn(file, final_name, ExistingFile::kReplace));
  EXPECT_EQ(Get("old.txt"), "new\r\n");
  CreateAside(file, final_name);
  // A file aside with nothing written still replaces the old file, leaving it empty.
  EXPECT_TRUE(MoveAsideIn(file, final_name, ExistingFile::kReplace));
  EXPECT_EQ(Get("old.txt"), "");
}

}  // namespace

#endif  // _WIN32
