// The fatal report ends the process, so each case runs in a forked child
// whose standard output comes back through a pipe.
#include "files/fatal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "files/aside_file.h"
#include "files/console_lines.h"
#include "files/line_file.h"
#include "files/run_exit.h"
#include "testing/posix_test_support.h"

namespace {

struct ChildResult {
  std::string out;
  int status = -1;  // exit status, or -1 when the child did not exit normally
};

// Runs `body` in a child process; a body that returns exits with status 0.
ChildResult RunInChild(const std::function<void()>& body) {
  int pipe_fds[2];
  // A failed pipe gives an empty result with status -1, which fails every status check.
  if (pipe(pipe_fds) != 0) return {};
  // Flushed before fork so that text buffered in stdio is not written twice, once by each process.
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    // The child's standard output becomes the pipe's write end, so both console lines and the
    // report land in result.out.
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[1]);
    body();
    // _exit skips the atexit handlers and the stdio flushing inherited from the test process; a
    // body that returns gives status 0.
    _exit(0);
  }
  // The parent closes its write end so that read sees end of file once the child exits and its
  // copy closes.
  close(pipe_fds[1]);
  ChildResult result;
  char chunk[4096];
  ssize_t got;
  while ((got = read(pipe_fds[0], chunk, sizeof chunk)) > 0) result.out.append(chunk, static_cast<std::size_t>(got));
  close(pipe_fds[0]);
  int status = 0;
  // Reading to end of file before waiting keeps a child that writes more than the pipe holds from
  // blocking forever.
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// The whole report for `message`: the two lines that name `file` (none for
// ""), the exception line, the message, trace lines and an empty line, each
// ended by CR LF.
void ExpectReport(const ChildResult& result, const std::string& message, const std::string& file,
                  const std::string& before = "") {
  EXPECT_EQ(result.status, 217);
  // The file is named twice, first in Spanish and then in English, and each line ends with CR LF.
  const std::string named =
      file.empty() ? "" : "No se ha podido usar el archivo " + file + "\r\nThe file " + file + " could not be used\r\n";
  // `before` is the console text the child wrote ahead of the report; it must come first, then the
  // naming lines.
  ASSERT_EQ(result.out.substr(0, before.size() + named.size()), before + named);
  const std::string report = result.out.substr(before.size() + named.size());
  // Addresses differ from build to build, so only their shape is matched: eight hex digits, one or
  // more trace lines, then an empty line.
  const std::regex shape(
      "An unhandled exception occurred at 0x[0-9A-F]{8} :\r\n" + message +
      "\r\n(  0x[0-9A-F]{8}\r\n)+\r\n");
  EXPECT_TRUE(std::regex_match(report, shape)) << "report: " << report;
}

using testing_support::Holder;

// Writes `final_name` aside and moves it in over whatever stands there.
void ReplaceWhole(const Str255& final_name) {
  LineFile file;
  CreateAside(file, final_name);
  WriteLine(file, "new");
  // Its answer is ignored: each caller expects the run to end with a report before this returns.
  MoveAsideIn(file, final_name, ExistingFile::kReplace);
}

// `name`, made new and open for writing.
void CreateNewFile(LineFile& file, const Str255& name) {
  platform::FileHandle handle;
  // A name that cannot be created ends the run with its report, as any other failed operation
  // does.
  const platform::IoResult created = platform::CreateNew(name, &handle);
  if (!created.ok()) FatalError(created, name.view());
  AttachForWriting(file, name, handle);
}

class FatalTest : public testing_support::ScratchDirTest {
 protected:
  FatalTest() : ScratchDirTest("fatal") {}
};

TEST_F(FatalTest, FailedFileOperationsEndTheRunWithTheirMessage) {
  Put("exists.txt", "x\r\n");
  Put("readonly.txt", "kept\r\n");
  // Mode 0444 makes the file read-only for the replace case; afterwards it must still hold "kept".
  chmod(Path("readonly.txt").c_str(), 0444);
  const Str255 missing(Path("missing.txt"));
  const Str255 in_missing_folder(Path("nofolder/file.txt"));
  const Str255 readonly(Path("readonly.txt"));
  const Str255 folder(dir_);
  std::filesystem::create_directory(Path("sub"));
  const Str255 subfolder(Path("sub"));

  // The report names the file: a file written aside by the name it was to
  // take.
  struct Case {
    const char* what;
    std::function<void()> operation;
    std::string message;
    Str255 named;
  };
  const Case cases[] = {
      {"open a missing file", [&] { LineFile f; OpenForReading(f, missing); }, "File not found", missing},
      {"open in a missing folder", [&] { LineFile f; OpenForReading(f, in_missing_folder); }, "Invalid filename",
       in_missing_folder},
      {"create in a missing folder", [&] { LineFile f; CreateAside(f, in_missing_folder); }, "Invalid filename",
       in_missing_folder},
      {"open a directory", [&] { LineFile f; OpenForReading(f, folder); }, "Access denied", folder},
      {"replace a directory", [&] { ReplaceWhole(subfolder); }, "Access denied", subfolder},
      {"replace a read-only file", [&] { ReplaceWhole(readonly); }, "Access denied", readonly},
      {"write to a full device, seen at close", [&] {
         LineFile f;
         // Writes to /dev/full fail for lack of space once the bytes go out, which here happens at
         // CloseFile.
         AttachForWriting(f, "/dev/full", platform::FileHandle{open("/dev/full", O_WRONLY | O_CLOEXEC)});
         WriteLine(f, "x");
         CloseFile(f);
       }, "Disk Full", "/dev/full"},
  };
  // Each case runs in a child of its own, so each fatal report ends only that child.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectReport(RunInChild(c.operation), c.message, std::string(c.named.view()));
  }
  // The failed replacements left both the read-only file and the folder as they were.
  EXPECT_EQ(Get("readonly.txt"), "kept\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(Path("sub")));
}

TEST_F(FatalTest, TooManyOpenFiles) {
  Put("f", "x\r\n");
  const Str255 name(Path("f"));
  const ChildResult result = RunInChild([&] {
    // With at most 32 descriptors, the 64 opens run out partway, and the child ends with "Too many
    // open files".
    const rlimit limit{32, 32};
    setrlimit(RLIMIT_NOFILE, &limit);
    for (int i = 0; i < 64; ++i) {
      LineFile* file = new LineFile;  // kept open on purpose
      OpenForReading(*file, name);
    }
  });
  ExpectReport(result, "Too many open files", std::string(name.view()));
}

TEST_F(FatalTest, AFileHeldByAnotherProcessIsDenied) {
  Put("held.txt", "held content\r\n");
  const Str255 held(Path("held.txt"));
  {
    // The file stays held while `holder` is in scope, so all three children find it held.
    Holder holder(Path("held.txt"));
    ASSERT_TRUE(holder.held());
    const std::string named(held.view());
    ExpectReport(RunInChild([&] { LineFile f; OpenForReading(f, held); }), "Access denied", named);
    ExpectReport(RunInChild([&] { ReplaceWhole(held); }), "Access denied", named);
    // Something there that cannot be read is no missing file.
    ExpectReport(RunInChild([&] { LineFile f; OpenIfThere(f, held); }), "Access denied", named);
  }
  EXPECT_EQ(Get("held.txt"), "held content\r\n");
}

TEST_F(FatalTest, ConsoleLinesComeFirstAndBufferedFileTextIsLost) {
  const Str255 out(Path("out.txt"));
  const Str255 missing(Path("missing.txt"));
  const ChildResult result = RunInChild([&] {
    LineFile file;
    CreateNewFile(file, out);
    // Text still in a file's buffer is not written when the run ends fatally, which is why out.txt
    // stays empty.
    WriteLine(file, "never written");
    // Console lines, by contrast, reach standard output ahead of the report.
    WriteLine(Console(), "piece line");
    LineFile other;
    OpenForReading(other, missing);
  });
  ExpectReport(result, "File not found", std::string(missing.view()), "piece line\r\n");
  EXPECT_TRUE(std::filesystem::exists(Path("out.txt")));
  EXPECT_EQ(Get("out.txt"), "");
}

TEST_F(FatalTest, TheRunsEndRemovesEveryTemporaryFileHoweverMany) {
  constexpr int kCount = 9;
  for (int i = 0; i < kCount; ++i) Put("t" + std::to_string(i), "x\r\n");
  const ChildResult result = RunInChild([&] {
    // Every t file is registered as a run temporary; t3 is dropped below and so survives ExitRun.
    for (int i = 0; i < kCount; ++i) AddRunTemporary(Str255(Path("t" + std::to_string(i))));
    // One still open, as when the run ends in the middle of reading it.
    LineFile open;
    OpenForReading(open, Str255(Path("t7")));
    // The handle is registered so that the run's end can close t7 before removing it.
    SetRunTemporaryHandle(Str255(Path("t7")), &open.handle);
    DropRunTemporary(Str255(Path("t3")));
    ExitRun(5);
  });
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.out, "");
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(std::filesystem::exists(Path("t" + std::to_string(i))), i == 3) << i;
}

TEST(FailureMessage, UnknownFailuresShowTheirNumber) {
  using platform::IoStatus;
  EXPECT_EQ(FailureMessage({IoStatus::kOther, 5}), "Unknown Run-Time error : 005");
  EXPECT_EQ(FailureMessage({IoStatus::kOther, 0}), "Unknown Run-Time error : 000");
  // Numbers are padded to three digits but never cut: 1234 keeps all four.
  EXPECT_EQ(FailureMessage({IoStatus::kOther, 1234}), "Unknown Run-Time error : 1234");
  EXPECT_EQ(FailureMessage({IoStatus::kFileExists, 17}), "Unknown Run-Time error : 080");
  EXPECT_EQ(FailureMessage({IoStatus::kTooManyOpenFiles, 0}), "Too many open files");
  EXPECT_EQ(FailureMessage({IoStatus::kInvalidHandle, 6}), "Invalid file handle");
}

TEST(FatalOutOfMemory, ReportsOutOfMemory) {
  ExpectReport(RunInChild([] { FatalOutOfMemory(); }), "Out of memory", "");
}

TEST(RunExit, AWindowOfItsOwnEndsWithThePromptWhateverTheStatus) {
  // POSIX never waits for the key, so the prompt can be seen here.
  const std::string prompt =
      "\r\nPulsa una tecla para cerrar esta ventana.\r\nPress any key to close this window.\r\n";
  // Without SetKeyWaitAtExit, ExitRun writes nothing and exits with the given status.
  ChildResult result = RunInChild([] { ExitRun(3); });
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 3);

  result = RunInChild([] {
    SetKeyWaitAtExit(true);
    ExitRun(3);
  });
  EXPECT_EQ(result.out, prompt);
  EXPECT_EQ(result.status, 3);

  result = RunInChild([] {
    SetKeyWaitAtExit(true);
    FatalOutOfMemory();
  });
  // The prompt follows a fatal report too, so it is cut off before the report's shape is checked.
  ASSERT_GE(result.out.size(), prompt.size());
  EXPECT_EQ(result.out.substr(result.out.size() - prompt.size()), prompt);
  result.out.resize(result.out.size() - prompt.size());
  ExpectReport(result, "Out of memory", "");
}

}  // namespace
