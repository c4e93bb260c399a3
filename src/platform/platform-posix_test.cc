/*
 * Checks the POSIX seam against the file system itself. Each test builds files in a scratch
 * folder, hands the seam Windows-style names with "\" between the parts, and then looks at the
 * result with std::filesystem or direct POSIX calls. The tests cover name conversion, the
 * existence tests, Move and Remove refusing what Windows refuses, readers that share deletion,
 * entry identity, starting a child and reading its exit status, the errno mapping, the environment
 * and the tick count. Any test that touches a held file waits out the held-file pauses, so it
 * takes about a second.
 */
#ifndef _WIN32

#include <gtest/gtest.h>
#include <stdlib.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/platform-posix.h"
#include "testing/posix_test_support.h"

namespace {

using testing_support::CurrentDirectory;
using testing_support::Holder;

class PosixSeamTest : public testing_support::ScratchDirTest {
 protected:
  PosixSeamTest() : ScratchDirTest("posix") {}

  // The name as the tool holds it: Windows style, "\" between the parts.
  Str255 Name(std::string relative) const {
    // Tests write "/" and the seam gets "\": "a/b.txt" becomes dir_ + "\a\b.txt", and NativeName
    // turns every "\" back into "/".
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return Str255(dir_ + "\\" + relative);
  }
  void MakeDir(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
};

TEST_F(PosixSeamTest, BackslashesSeparateDirectories) {
  MakeDir("a");
  platform::FileHandle file;
  ASSERT_TRUE(platform::CreateNew(Name("a/b.txt"), &file).ok());
  ASSERT_TRUE(platform::Write(file, "hi", 2).ok());
  ASSERT_TRUE(platform::Close(file).ok());
  EXPECT_EQ(Get("a/b.txt"), "hi");
  // On POSIX std::filesystem reads "\" as an ordinary character, so this checks that no single
  // file with a backslash in its name was made.
  EXPECT_FALSE(Exists("a\\b.txt"));

  ASSERT_TRUE(platform::OpenForReading(Name("a/b.txt"), &file).ok());
  char bytes[8];
  std::size_t got = 0;
  ASSERT_TRUE(platform::Read(file, bytes, sizeof bytes, &got).ok());
  EXPECT_EQ(std::string(bytes, got), "hi");
  // The end of the file is a success with zero bytes, because Read treats any count of 0 or more
  // as success.
  EXPECT_TRUE(platform::Read(file, bytes, sizeof bytes, &got).ok());
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(platform::Close(file).ok());
}

TEST_F(PosixSeamTest, DirectoryAndEntryTests) {
  MakeDir("dir");
  Put("file.txt", "x");
  const auto directory = [](const Str255& path) {
    bool exists = false;
    EXPECT_TRUE(platform::DirectoryExists(path, &exists).ok());
    return exists;
  };
  const auto entry = [](const Str255& name) {
    bool exists = false;
    EXPECT_TRUE(platform::EntryExists(name, &exists).ok());
    return exists;
  };
  // An empty path counts as the current folder and is reported as there without a system call.
  EXPECT_TRUE(directory(""));
  EXPECT_TRUE(directory(Name("dir/")));
  EXPECT_FALSE(directory(Name("missing/")));
  // stat fails with ENOTDIR here, which Absent counts as nothing being there, so the call succeeds
  // with false.
  EXPECT_FALSE(directory(Name("file.txt/")));

  EXPECT_TRUE(entry(Name("file.txt")));
  // EntryExists uses lstat, so an entry of any kind counts, a folder included.
  EXPECT_TRUE(entry(Name("dir")));
  EXPECT_FALSE(entry(Name("missing.txt")));
  EXPECT_FALSE(entry(""));
}

TEST_F(PosixSeamTest, MoveWithoutReplaceNeverReplaces) {
  Put("from.txt", "from");
  Put("to.txt", "to");
  MakeDir("dir");
  EXPECT_EQ(platform::Move(Name("from.txt"), Name("to.txt"), false).status, platform::IoStatus::kFileExists);
  // A folder as the target also fails with EEXIST, whether from renameat2 with RENAME_NOREPLACE or
  // from the link fallback.
  EXPECT_EQ(platform::Move(Name("from.txt"), Name("dir"), false).status, platform::IoStatus::kFileExists);
  EXPECT_EQ(Get("from.txt"), "from");
  EXPECT_EQ(Get("to.txt"), "to");

  EXPECT_TRUE(platform::Move(Name("from.txt"), Name("dir/moved.txt"), false).ok());
  EXPECT_FALSE(Exists("from.txt"));
  EXPECT_EQ(Get("dir/moved.txt"), "from");

  EXPECT_FALSE(platform::Move(Name("missing.txt"), Name("new.txt"), false).ok());
  EXPECT_FALSE(Exists("new.txt"));
}

TEST_F(PosixSeamTest, RemoveRemovesOnlyAFreeWritableFile) {
  Put("plain.txt", "x");
  Put("readonly.txt", "x");
  chmod(Path("readonly.txt").c_str(), 0444);
  Put("held.txt", "x");
  MakeDir("dir");

  EXPECT_EQ(platform::Remove(Name("missing.txt")).status, platform::IoStatus::kFileNotFound);
  // IsReadOnly looks at the write bits alone, so mode 0444 is refused even when the tests run as
  // root.
  EXPECT_FALSE(platform::Remove(Name("readonly.txt")).ok());
  EXPECT_FALSE(platform::Remove(Name("dir")).ok());
  {
    Holder holder(Path("held.txt"));
    ASSERT_TRUE(holder.held());
    // HeldByWriter cannot get a shared lock, so the seam waits out all the pauses (about a
    // second), records the name as given up, and then fails.
    EXPECT_FALSE(platform::Remove(Name("held.txt")).ok());
  }
  EXPECT_TRUE(Exists("readonly.txt"));
  EXPECT_TRUE(Exists("dir"));
  EXPECT_TRUE(Exists("held.txt"));

  EXPECT_TRUE(platform::Remove(Name("plain.txt")).ok());
  EXPECT_FALSE(Exists("plain.txt"));
  // The name was given up before, so a held file would now fail at once; it is free, so the first
  // try succeeds.
  EXPECT_TRUE(platform::Remove(Name("held.txt")).ok());  // free again
}

// Move and Remove refuse what Windows refuses: a folder, a read-only file,
// a file that another process holds; each stays as it was.
TEST_F(PosixSeamTest, MoveAndRemoveRefuseAsWindowsDoes) {
  Put("readonly.txt", "old");
  chmod(Path("readonly.txt").c_str(), 0444);
  Put("held.txt", "old");
  MakeDir("dir");
  Put("new.txt", "new");
  {
    Holder holder(Path("held.txt"));
    ASSERT_TRUE(holder.held());
    for (const char* target : {"readonly.txt", "held.txt", "dir"}) {
      SCOPED_TRACE(target);
      EXPECT_EQ(platform::Move(Name("new.txt"), Name(target), true).status, platform::IoStatus::kAccessDenied);
      // For held.txt the Move has just given up, so this Remove is refused without waiting again;
      // the other two targets are refused before any wait.
      EXPECT_EQ(platform::Remove(Name(target)).status, platform::IoStatus::kAccessDenied);
    }
  }
  EXPECT_EQ(Get("readonly.txt"), "old");
  EXPECT_EQ(Get("held.txt"), "old");
  EXPECT_TRUE(std::filesystem::is_directory(Path("dir")));
  EXPECT_EQ(platform::Remove(Name("missing.txt")).status, platform::IoStatus::kFileNotFound);
  // Remove checks lstat's ENOENT or ENOTDIR itself, so a missing folder gives kFileNotFound here,
  // where FromErrno would give kInvalidFilename.
  EXPECT_EQ(platform::Remove(Name("nofolder/missing.txt")).status, platform::IoStatus::kFileNotFound);

  // Without replacing, an existing name stays; with it, it is replaced.
  EXPECT_EQ(platform::Move(Name("new.txt"), Name("held.txt"), false).status, platform::IoStatus::kFileExists);
  EXPECT_EQ(Get("held.txt"), "old");
  // renameat2 finds the name taken, lstat and RefusedAsWindowsWould let it pass now that no one
  // holds it, and rename replaces it.
  EXPECT_TRUE(platform::Move(Name("new.txt"), Name("held.txt"), true).ok());
  EXPECT_EQ(Get("held.txt"), "new");
  EXPECT_FALSE(Exists("new.txt"));
  EXPECT_TRUE(platform::Move(Name("held.txt"), Name("fresh.txt"), false).ok());
  EXPECT_EQ(Get("fresh.txt"), "new");
  EXPECT_TRUE(platform::Remove(Name("fresh.txt")).ok());
  EXPECT_FALSE(Exists("fresh.txt"));
}

// Two names are one file when the file system says so, not when their text
// is the same.
// A reader, as on Windows with FILE_SHARE_DELETE, keeps writers out but lets
// another process replace or remove the file; it goes on reading the file
// it opened.
TEST_F(PosixSeamTest, AReaderLetsTheFileBeReplacedOrRemoved) {
  Put("read.txt", "old");
  Put("gone.txt", "old");
  Put("new.txt", "new");
  platform::FileHandle reader;
  platform::FileHandle other_reader;
  ASSERT_TRUE(platform::OpenForReading(Name("read.txt"), &reader).ok());
  ASSERT_TRUE(platform::OpenForReading(Name("gone.txt"), &other_reader).ok());
  // A writer's exclusive hold, as the seam takes one, is kept out.
  const int writer = open(Path("read.txt").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  // flock locks belong to each open file description, so this second open in the same process
  // still conflicts with the reader's shared lock.
  EXPECT_NE(flock(writer, LOCK_EX | LOCK_NB), 0);
  close(writer);
  // HeldByWriter's shared lock can be had next to the reader's, so replacing the file is not
  // refused.
  EXPECT_TRUE(platform::Move(Name("new.txt"), Name("read.txt"), true).ok());
  EXPECT_TRUE(platform::Remove(Name("gone.txt")).ok());
  EXPECT_EQ(Get("read.txt"), "new");
  EXPECT_FALSE(Exists("gone.txt"));
  char bytes[8] = {};
  std::size_t got = 0;
  ASSERT_TRUE(platform::Read(reader, bytes, sizeof bytes, &got).ok());
  // The descriptor still points at the file it opened, which no name leads to any more.
  EXPECT_EQ(std::string(bytes, got), "old");
  EXPECT_TRUE(platform::Close(reader).ok());
  EXPECT_TRUE(platform::Close(other_reader).ok());
}

TEST_F(PosixSeamTest, EntryInfoTellsWhetherTwoNamesAreOneFile) {
  Put("cps1.lst", "12345");
  MakeDir("sub");
  platform::EntryInfo plain, dotted, other, missing, folder;
  ASSERT_TRUE(platform::GetEntryInfo(Name("cps1.lst"), &plain).ok());
  ASSERT_TRUE(platform::GetEntryInfo(Name("sub/../cps1.lst"), &dotted).ok());
  ASSERT_TRUE(platform::GetEntryInfo(Name("sub"), &folder).ok());
  // A missing folder on the way gives ENOTDIR or ENOENT, which GetEntryInfo reports as success
  // with exists left false.
  ASSERT_TRUE(platform::GetEntryInfo(Name("missing/cps1.lst"), &missing).ok());
  Put("other.lst", "12345");
  ASSERT_TRUE(platform::GetEntryInfo(Name("other.lst"), &other).ok());
  EXPECT_TRUE(plain.exists && !plain.directory && plain.size == 5u);
  EXPECT_TRUE(platform::SameEntry(plain, dotted));
  EXPECT_FALSE(platform::SameEntry(plain, other));
  EXPECT_TRUE(folder.directory);
  EXPECT_FALSE(missing.exists);
  EXPECT_FALSE(platform::SameEntry(missing, missing));
}

TEST_F(PosixSeamTest, RunChildAndWaitHandsOverTheCommandLine) {
  // The stand-in interpreter notes, for its own process, whether the
  // descriptor of a file open in the tool is there, then waits a moment, so
  // that only a caller that waits sees its notes.
  Put("cmd.sh",
      "#!/bin/sh\n"
      "held=$(readlink \"/proc/$$/fd/$VELKORAN_FD\" 2>/dev/null || echo closed)\n"
      "sleep 0.3\n"
      "{\n"
      "  for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
      "  pwd -P\n"
      "  printf '%s\\n' \"$VELKORAN_PROBE\" \"$held\"\n"
      "} >\"$VELKORAN_OUT\"\n");
  chmod(Path("cmd.sh").c_str(), 0755);
  MakeDir("cwd");

  platform::FileHandle open_file;
  ASSERT_TRUE(platform::CreateNew(Name("open.txt"), &open_file).ok());
  // The child learns the descriptor's number from its environment and looks it up under /proc for
  // its own process.
  const std::string fd = std::to_string(open_file.value);
  setenv("VELKORAN_FD", fd.c_str(), 1);
  setenv("VELKORAN_PROBE", "a b=c", 1);
  setenv("VELKORAN_OUT", Path("out.txt").c_str(), 1);
  {
    // The child inherits the working directory; the script's pwd -P is compared with the canonical
    // path further down.
    CurrentDirectory in_cwd(Path("cwd"));
    ASSERT_TRUE(in_cwd.changed());
    // The text after "/c " reaches the child as one argument, quotes and ">" included, with "-" as
    // argv[0].
    const platform::ChildResult child =
        platform::RunChildAndWait(Name("cmd.sh"), "/c \"\"C:\\my mame (old)\\mame.exe\" -listsourcefile >QHBXKDLA.MEV\"");
    EXPECT_TRUE(child.started);
    EXPECT_EQ(child.status, 0u);
  }
  EXPECT_TRUE(platform::Close(open_file).ok());
  unsetenv("VELKORAN_FD");
  unsetenv("VELKORAN_PROBE");
  unsetenv("VELKORAN_OUT");

  const std::string cwd = std::filesystem::canonical(Path("cwd")).string();
  const std::string held = std::filesystem::canonical(Path("open.txt")).string();
  const std::string expected_start =
      "[/c]\n[\"\"C:\\my mame (old)\\mame.exe\" -listsourcefile >QHBXKDLA.MEV\"]\n" + cwd + "\na b=c\n";
  const std::string out = Get("out.txt");
  ASSERT_EQ(out.substr(0, expected_start.size()), expected_start);
  // CreateNew opens with O_CLOEXEC, so the descriptor should be closed in the child and readlink
  // should not name open.txt.
  EXPECT_NE(out.substr(expected_start.size()), held + "\n") << "the child inherited descriptor " << fd;
}

TEST_F(PosixSeamTest, RunChildAndWaitGivesTheExitStatus) {
  // The stand-in ends as its command line says: "exit N", or killed by a
  // signal.
  Put("end.sh", "#!/bin/sh\ncase \"$2\" in exit*) exit ${2#exit } ;; *) kill -$2 $$ ;; esac\n");
  chmod(Path("end.sh").c_str(), 0755);
  // A parent may leave SIGCHLD ignored; the status must not get lost then.
  signal(SIGCHLD, SIG_IGN);
  struct Case {
    const char* arguments;
    std::uint32_t status;
  };
  // The script's "$2" is the text after "/c": "exit 6" ends it with 6, and "TERM" makes it kill
  // itself, which gives 128 + SIGTERM.
  const Case cases[] = {
      {"/c exit 0", 0},
      {"/c exit 6", 6},
      {"/c exit 255", 255},
      {"/c TERM", 128 + SIGTERM},
      {"/c KILL", 128 + SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const platform::ChildResult child = platform::RunChildAndWait(Name("end.sh"), c.arguments);
    EXPECT_TRUE(child.started);
    EXPECT_EQ(child.status, c.status);
  }
  signal(SIGCHLD, SIG_DFL);
}

TEST_F(PosixSeamTest, RunChildAndWaitWithNothingToStartSaysSo) {
  Put("plain.txt", "not a program");
  for (const Str255& program : {Str255(""), Name("missing.sh"), Name("plain.txt")}) {
    SCOPED_TRACE(program.view());
    // An empty name returns before any spawn; for the other two names posix_spawn has to report
    // the failure.
    EXPECT_FALSE(platform::RunChildAndWait(program, "/c x").started);
  }
}

TEST_F(PosixSeamTest, ErrorNumbersGiveTheFailuresOfWindows) {
  MakeDir("folder");
  using platform::IoStatus;
  struct Case {
    int error;
    std::string name;
    IoStatus status;
    bool missing = false;
  };
  // Example: ENOENT for "nodir/missing.txt" makes ParentDirectoryExists stat ".../nodir", which
  // fails, so the status is kInvalidFilename while missing stays true.
  const Case cases[] = {
      {ENOENT, Path("missing.txt"), IoStatus::kFileNotFound, true},
      {ENOENT, Path("nodir/missing.txt"), IoStatus::kInvalidFilename, true},
      {EISDIR, Path("nodir/"), IoStatus::kInvalidFilename},  // a name ending in "\" in a missing folder
      {EISDIR, Path("folder/"), IoStatus::kAccessDenied},
      {EISDIR, Path("folder"), IoStatus::kAccessDenied},
      {ENOTDIR, Path("file.txt/x"), IoStatus::kInvalidFilename, true},  // a file where a folder should be
      {EROFS, Path("file.txt"), IoStatus::kAccessDenied},
      {EEXIST, Path("file.txt"), IoStatus::kFileExists},
      {ENOSPC, "", IoStatus::kDiskFull},
      {EDQUOT, "", IoStatus::kDiskFull},  // a disk quota used up
      {EMFILE, "", IoStatus::kTooManyOpenFiles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.error) + " " + c.name);
    const platform::IoResult result = platform::FromErrno(c.error, c.name);
    EXPECT_EQ(result.status, c.status);
    // The system's own number, whatever the kind; "missing" on its own.
    EXPECT_EQ(result.code, static_cast<std::uint32_t>(c.error));
    EXPECT_EQ(result.missing, c.missing);
  }
  // Any errno not listed gives kOther, and the number itself is kept as the code.
  const platform::IoResult other = platform::FromErrno(EIO, "");
  EXPECT_EQ(other.status, IoStatus::kOther);
  EXPECT_EQ(other.code, static_cast<std::uint32_t>(EIO));
}

TEST(PosixSeam, EnvironmentEntriesShowTheProcessEnvironment) {
  setenv("VELKORAN_UNIT_PROBE", "a b=c", 1);
  const std::vector<Str255> entries = platform::EnvironmentEntries();
  unsetenv("VELKORAN_UNIT_PROBE");
  // Each entry is the whole "NAME=value" text, so spaces and a second "=" are kept.
  EXPECT_NE(std::find(entries.begin(), entries.end(), Str255("VELKORAN_UNIT_PROBE=a b=c")), entries.end());
}

TEST(PosixSeam, TickCountCountsMilliseconds) {
  const std::uint32_t start = platform::TickCount();
  usleep(50 * 1000);
  // The subtraction is unsigned, so it stays right even when the 32-bit millisecond count wraps
  // between the two calls.
  const std::uint32_t elapsed = platform::TickCount() - start;
  EXPECT_GE(elapsed, 49u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace

#endif  // _WIN32
