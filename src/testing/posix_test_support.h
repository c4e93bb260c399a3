// Helpers of the unit tests, which are built on POSIX only: a scratch folder
// per test, a second process that holds a file, and a change of the current
// directory that undoes itself.
#ifndef VELKORAN_TESTING_POSIX_TEST_SUPPORT_H_
#define VELKORAN_TESTING_POSIX_TEST_SUPPORT_H_

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <utility>

namespace testing_support {

// A fresh folder /tmp/velkoran-<tag>-XXXXXX for each test, removed with all
// it holds afterwards.
class ScratchDirTest : public ::testing::Test {
 protected:
  explicit ScratchDirTest(std::string tag) : tag_(std::move(tag)) {}
  void SetUp() override;
  void TearDown() override;

  // Paths and file contents below the folder, "/" between the parts.
  std::string Path(const std::string& relative) const;
  void Put(const std::string& relative, const std::string& bytes) const;
  std::string Get(const std::string& relative) const;

  std::string dir_;

 private:
  std::string tag_;
};

// A second process that holds a file open with an exclusive flock until the
// holder goes out of scope.
class Holder {
 public:
  explicit Holder(const std::string& path);
  ~Holder();
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool held() const { return held_; }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

// Makes `dir` the current directory for the guard's lifetime.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& dir);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;
  bool changed() const { return changed_; }

 private:
  int saved_;
  bool changed_ = false;
};

}  // namespace testing_support

#endif  // VELKORAN_TESTING_POSIX_TEST_SUPPORT_H_
