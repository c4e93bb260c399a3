// The fatal report ends the process, so each case runs in a forked child
// whose standard output comes back through a pipe.
#include "text/fatal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

#include "text/line_file.h"

namespace {

// What a child left behind: everything it wrote to standard output, and how it ended.
struct ChildResult {
  std::string out;
  int status = -1;  // exit status, or -1 when the child did not exit normally
};

// Runs `body` in a child process; a body that returns exits with status 0.
ChildResult RunInChild(const std::function<void()>& body) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  // Stdio buffers are flushed before fork so that pending parent output is not copied into the
  // child and written twice.
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    // From here on the child's standard output, fatal report included, goes into the pipe.
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[1]);
    body();
    // _exit ends the child at once, so the parent test's stdio buffers and exit handlers are not
    // run a second time.
    _exit(0);
  }
  // The parent closes its write end; otherwise read would never see end of file once the child
  // ends.
  close(pipe_fds[1]);
  ChildResult result;
  char chunk[4096];
  ssize_t got;
  while ((got = read(pipe_fds[0], chunk, sizeof chunk)) > 0) result.out.append(chunk, static_cast<std::size_t>(got));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal leaves status at -1.
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// The whole report for `message`: the exception line, the message, trace
// lines and an empty line, each ended by CR LF.
void ExpectReport(const ChildResult& result, const std::string& message, const std::string& before = "") {
  EXPECT_EQ(result.status, 217);
  // Any console output written before the report must match `before` exactly; only the rest is
  // matched against the report's shape.
  ASSERT_EQ(result.out.substr(0, before.size()), before);
  const std::string report = result.out.substr(before.size());
  // The address and each trace line carry exactly eight uppercase hex digits, and at least one
  // trace line is required.
  const std::regex shape(
      "An unhandled exception occurred at 0x[0-9A-F]{8} :\r\n" + message +
      "\r\n(  0x[0-9A-F]{8}\r\n)+\r\n");
  EXPECT_TRUE(std::regex_match(report, shape)) << "report: " << report;
}

// A second process that holds a file open with an exclusive lock until the
// holder goes out of scope.
class Holder {
 public:
  // The child reports through `ready` whether it got the lock, then blocks reading `release_`
  // until the parent closes its write end.
  explicit Holder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release_[1]);
      const int fd = open(path.c_str(), O_RDWR);
      // 'y' only when both the open and the exclusive flock succeed.
      const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      (void)!write(ready[1], &ok, 1);
      char byte;
      (void)!read(release_[0], &byte, 1);  // until the parent lets go
      _exit(0);
    }
    close(ready[1]);
    close(release_[0]);
    char ok = 'n';
    // held_ stays false when the child answered 'n' or the read got no byte.
    held_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
    close(ready[0]);
  }
  ~Holder() {
    // Closing the write end gives the child end of file, so it exits; waitpid then reaps it.
    close(release_[1]);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

class FatalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velkoran-fatal-XXXXXX";
    // mkdtemp replaces the XXXXXX in `pattern` in place with a fresh, unique directory name.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
};

TEST_F(FatalTest, FailedFileOperationsEndTheRunWithTheirMessage) {
  Put("exists.txt", "x\r\n");
  Put("readonly.txt", "kept\r\n");
  chmod(Path("readonly.txt").c_str(), 0444);
  const Str255 missing(Path("missing.txt"));
  const Str255 in_missing_folder(Path("nofolder/file.txt"));
  const Str255 readonly(Path("readonly.txt"));
  const Str255 folder(dir_);

  struct Case {
    const char* what;
    std::function<void()> operation;
    std::string message;
  };
  const Case cases[] = {
      {"open a missing file", [&] { LineFile f; OpenForReading(f, missing); }, "File not found"},
      {"open in a missing folder", [&] { LineFile f; OpenForReading(f, in_missing_folder); }, "Invalid filename"},
      {"create in a missing folder", [&] { LineFile f; CreateForWriting(f, in_missing_folder); }, "Invalid filename"},
      {"open a directory", [&] { LineFile f; OpenForReading(f, folder); }, "Access denied"},
      {"create over a directory", [&] { LineFile f; CreateForWriting(f, folder); }, "Access denied"},
      {"create over a read-only file", [&] { LineFile f; CreateForWriting(f, readonly); }, "Access denied"},
      {"write to a full device, seen at close", [&] {
         LineFile f;
         // Writes to /dev/full fail for lack of space. The expected "Disk Full" comes only at
         // CloseFile, since WriteLine's text is still buffered.
         CreateForWriting(f, "/dev/full");
         WriteLine(f, "x");
         CloseFile(f);
       }, "Disk Full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectReport(RunInChild(c.operation), c.message);
  }
  // The failed create must not have truncated the read-only file.
  EXPECT_EQ(Get("readonly.txt"), "kept\r\n");
}

TEST_F(FatalTest, TooManyOpenFiles) {
  const Str255 base(Path("f"));
  const ChildResult result = RunInChild([&] {
    // The lower limit applies only inside the child; opening 64 files then exceeds it.
    const rlimit limit{32, 32};
    setrlimit(RLIMIT_NOFILE, &limit);
    for (int i = 0; i < 64; ++i) {
      // Each file is leaked so that none is closed and its descriptor stays in use.
      LineFile* file = new LineFile;  // kept open on purpose
      CreateForWriting(*file, base + std::to_string(i));
    }
  });
  ExpectReport(result, "Too many open files");
}

TEST_F(FatalTest, AFileHeldByAnotherProcessIsDenied) {
  Put("held.txt", "held content\r\n");
  const Str255 held(Path("held.txt"));
  {
    Holder holder(Path("held.txt"));
    ASSERT_TRUE(holder.held());
    ExpectReport(RunInChild([&] { LineFile f; OpenForReading(f, held); }), "Access denied");
    ExpectReport(RunInChild([&] { LineFile f; CreateForWriting(f, held); }), "Access denied");
    // TryOpenForReading answers with a bool instead of ending the run. Exit status 0 means it
    // refused, and the empty output means no report was printed.
    const ChildResult probed = RunInChild([&] { LineFile f; _exit(TryOpenForReading(f, held) ? 1 : 0); });
    EXPECT_EQ(probed.status, 0);
    EXPECT_EQ(probed.out, "");
  }
  // The failed create over the locked file must leave its content untouched.
  EXPECT_EQ(Get("held.txt"), "held content\r\n");
}

TEST_F(FatalTest, ConsoleLinesComeFirstAndBufferedFileTextIsLost) {
  const Str255 out(Path("out.txt"));
  const Str255 missing(Path("missing.txt"));
  const ChildResult result = RunInChild([&] {
    LineFile file;
    CreateForWriting(file, out);
    // This line stays in the file's buffer, and the fatal exit never writes it out. The console
    // text, by contrast, appears ahead of the report.
    WriteLine(file, "never written");
    WriteText(Console(), "piece ");
    WriteLine(Console(), "line");
    LineFile other;
    OpenForReading(other, missing);
  });
  ExpectReport(result, "File not found", "piece line\r\n");
  EXPECT_TRUE(std::filesystem::exists(Path("out.txt")));
  EXPECT_EQ(Get("out.txt"), "");
}

TEST(FailureMessage, UnknownFailuresShowTheirNumber) {
  using platform::IoStatus;
  // Unknown numbers are padded to three digits (5 gives "005"); 1234 is shown whole.
  EXPECT_EQ(FailureMessage({IoStatus::kOther, 5}), "Unknown Run-Time error : 005");
  EXPECT_EQ(FailureMessage({IoStatus::kOther, 0}), "Unknown Run-Time error : 000");
  EXPECT_EQ(FailureMessage({IoStatus::kOther, 1234}), "Unknown Run-Time error : 1234");
  EXPECT_EQ(FailureMessage({IoStatus::kTooManyOpenFiles, 0}), "Too many open files");
  EXPECT_EQ(FailureMessage({IoStatus::kInvalidHandle, 6}), "Invalid file handle");
}

TEST(FatalOutOfMemory, ReportsOutOfMemory) {
  ExpectReport(RunInChild([] { FatalOutOfMemory(); }), "Out of memory");
}

}  // namespace
