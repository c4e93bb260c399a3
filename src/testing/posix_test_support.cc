/*
 * Test fixtures built on POSIX calls. A per-test folder comes from mkdtemp and is removed whole at
 * teardown. A forked child holds an exclusive flock until it is released. A change of directory is
 * undone through a descriptor of the old one. Holder's child reports over one pipe whether it
 * locked the file, then blocks on the other pipe until the parent closes its end.
 */
#include "testing/posix_test_support.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testing_support {

void ScratchDirTest::SetUp() {
  std::string pattern = "/tmp/velkoran-" + tag_ + "-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void ScratchDirTest::TearDown() { std::filesystem::remove_all(dir_); }

std::string ScratchDirTest::Path(const std::string& relative) const { return dir_ + "/" + relative; }

void ScratchDirTest::Put(const std::string& relative, const std::string& bytes) const {
  std::ofstream(Path(relative), std::ios::binary) << bytes;
}

std::string ScratchDirTest::Get(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Holder::Holder(const std::string& path) {
  int ready[2];
  if (pipe(ready) != 0 || pipe(release_) != 0) return;
  // Flushed before fork so that stdio output still buffered is not written a second time by the
  // child.
  fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    close(release_[1]);
    const int fd = open(path.c_str(), O_RDWR);
    const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    char byte;
    (void)!read(release_[0], &byte, 1);  // until the parent lets go
    _exit(0);
  }
  close(ready[1]);
  close(release_[0]);
  char ok = 'n';
  held_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
  close(ready[0]);
}

Holder::~Holder() {
  // Closing first gives the child end-of-file on its read; waiting before closing would never
  // return.
  close(release_[1]);
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

CurrentDirectory::CurrentDirectory(const std::string& dir) : saved_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // When changed_ is false the directory stays as it was, and the destructor still returns to the
  // saved one.
  changed_ = saved_ >= 0 && chdir(dir.c_str()) == 0;
}

CurrentDirectory::~CurrentDirectory() {
  if (saved_ < 0) return;
  EXPECT_EQ(fchdir(saved_), 0);
  close(saved_);
}

}  // namespace testing_support
