// Destinations that refuse the sublists: a full disk and a read-only one,
// each a small tmpfs mounted on dest for the length of the test. Mounting
// needs root and Linux; the Windows build under Wine is not run here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/mount.h>
#endif

#include "harness.h"

namespace bb {
namespace {

// A tmpfs mounted on a folder for as long as this lives.
class Tmpfs {
 public:
  Tmpfs(const std::string& dir, const std::string& options) : dir_(dir), options_(options) {
#ifdef __linux__
    mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
    if (!mounted_) error_ = std::strerror(errno);
#else
    error_ = "tmpfs is Linux only";
#endif
  }
  ~Tmpfs() {
#ifdef __linux__
    if (mounted_ && umount(dir_.c_str()) != 0) {
      ADD_FAILURE() << "cannot unmount " << dir_ << ": " << std::strerror(errno);
    }
#endif
  }
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;

  bool mounted() const { return mounted_; }
  // Why the mount failed.
  const std::string& error() const { return error_; }

  bool RemountReadOnly() {
#ifdef __linux__
    if (mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0) return true;
    error_ = std::strerror(errno);
#endif
    return false;
  }

 private:
  std::string dir_;
  std::string options_;
  bool mounted_ = false;
  std::string error_;
};

// A scratch folder whose dest gets a tmpfs. The mount is declared after the
// scratch, so it is gone before the scratch folder is removed, whatever the
// outcome of the test.
class DiskFault : public testing::Test {
 protected:
  void SetUp() override {
    if (OnWine()) GTEST_SKIP() << "mounts a tmpfs on dest: native build only";
    if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  }

  // Mounts a tmpfs with `options` on dest; false when that failed.
  bool MountDest(const std::string& options) {
    dest_.emplace(s_.Path("dest"), options);
    return dest_->mounted();
  }

  Scratch s_;
  std::optional<Tmpfs> dest_;
};

// The internal driver lists in work and the other files there.
std::vector<std::string> InternalLists(const Scratch& s, std::vector<std::string>* others) {
  std::vector<std::string> lists;
  for (const std::string& name : s.List("work")) {
    (std::regex_match(name, std::regex(InternalListPattern())) ? lists : *others).push_back(name);
  }
  return lists;
}

std::map<std::string, std::string> Contents(const Scratch& s, const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : s.List(folder)) files[name] = s.Read(folder + "/" + name);
  return files;
}

// "-all" over MAME 0.78 into 512 KiB: 128 pages, and tmpfs gives every
// sublist (all under 4 KiB) a page of its own, so the disk fills part way
// through the run; nr_inodes leaves room for every sublist, so pages run out
// first. Once without older sublists, once with an older one of every
// tenth sublist (the last ones among them still stand when the disk fills).
TEST_F(DiskFault, FullDiskStopsAllKeepingEverySublistWhole) {
  const std::string shared = SharedDir();
  const std::string listing =
      shared.empty() ? std::string() : ReadFileBytes(shared + "/data/mame078-listsourcefile.txt");
  if (listing.empty()) GTEST_SKIP() << "the MAME 0.78 listing is not in the shared folder";

  // The reference: the same run into an ordinary folder.
  Scratch reference;
  reference.Prepare(listing);
  const Result whole = reference.Run({"-all"});
  ASSERT_EQ(whole.status, 0) << whole.out;

  // The sublists' files in the order made, from the reference console.
  std::map<std::string, std::string> keys;  // display name -> driver
  const std::string names = DefaultNamesDatabase();
  const std::regex row_shape("([^.\r\n]*)\\.lst +([^\r\n]*)\r\n");
  for (auto m = std::sregex_iterator(names.begin(), names.end(), row_shape); m != std::sregex_iterator(); ++m) {
    keys[(*m)[2]] = (*m)[1];
  }
  std::vector<std::string> reports, files;
  const std::regex report_shape("\r\nCreando sublista ([^\r\n]*)\\.\\.\\.\r\n");
  for (auto m = std::sregex_iterator(whole.out.begin(), whole.out.end(), report_shape); m != std::sregex_iterator();
       ++m) {
    const std::string shown = (*m)[1];
    reports.push_back(CreatingSublistLines(shown));
    files.push_back(keys.count(shown) != 0 ? shown : AsciiLower(shown));
  }
  std::vector<std::string> sorted = files;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(reference.List("dest"), sorted);
  ASSERT_EQ(files.size(), 711u);

  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "older sublists present" : "empty destination");
    Scratch s;
    s.Prepare(listing);
    Tmpfs dest(s.Path("dest"), "size=512k,nr_inodes=1024");
    if (!dest.mounted()) GTEST_SKIP() << "cannot mount a tmpfs on dest: " << dest.error();
    std::map<std::string, std::string> old_files;
    if (older) {
      for (std::size_t i = 0; i < files.size(); i += 10) old_files[files[i]] = "an older sublist " + files[i] + "\r\n";
      for (const auto& [name, bytes] : old_files) s.Write("dest/" + name, bytes);
    }
    const Result r = s.Run({"-all"});

    // The sublists reported before the failure are there, complete; the one
    // in hand when the disk filled was written aside and is gone; every
    // other older sublist keeps its bytes.
    const auto finished = static_cast<std::size_t>(
        std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), report_shape), std::sregex_iterator()));
    ASSERT_LT(finished, files.size()) << "the disk did not fill";
    ASSERT_GT(finished, 0u) << r.out;
    std::map<std::string, std::string> expected = old_files;
    for (std::size_t i = 0; i < finished; ++i) expected[files[i]] = reference.Read("dest/" + files[i]);
    std::map<std::string, std::string> left;
    for (const std::string& name : s.List("dest")) left[name] = s.Read("dest/" + name);
    EXPECT_EQ(left, expected);
    if (older) {
      EXPECT_LT(finished, files.size() - 10) << "no older sublist was left to keep";
    }

    std::string before = Header() + Lines({""});
    for (std::size_t i = 0; i < finished; ++i) before += reports[i];
    // The report names the sublist in hand.
    EXPECT_TRUE(std::regex_match(r.out, FatalReport(before, "Disk Full", "..\\dest\\" + files[finished])))
        << "after " << finished << " sublists:\n" << r.out.substr(std::min(before.size(), r.out.size()));
    EXPECT_EQ(r.status, 217);

    std::vector<std::string> others;
    // The fatal report ends the run as every run ends: no internal list is
    // left.
    EXPECT_EQ(InternalLists(s, &others).size(), 0u);
    EXPECT_EQ(others, ToolFiles());
  }
}

// A read-only dest that holds an older sublist under both its names. A single
// driver meets its existing short-named file; "-all" begins with pacman, which
// has no file yet. Either way the first sublist cannot be created.
class ReadOnlyDest : public DiskFault, public testing::WithParamInterface<const char*> {};

TEST_P(ReadOnlyDest, IsAccessDeniedAndLeftAsItWas) {
  s_.Prepare(ListingLine("puckman", "pacman") + ListingLine("sf2", "cps1") + ListingLine("ffight", "cps1"));
  if (!MountDest("size=64k")) GTEST_SKIP() << "cannot mount a tmpfs on dest: " << dest_->error();
  s_.Write("dest/Capcom CPS-1.lst", SublistHeader("cps1") + Lines({"sf2"}));
  s_.Write("dest/cps1.lst", SublistHeader("cps1") + Lines({"ffight"}));
  const std::map<std::string, std::string> older = Contents(s_, "dest");
  ASSERT_EQ(older.size(), 2u);
  if (!dest_->RemountReadOnly()) GTEST_SKIP() << "cannot remount dest read-only: " << dest_->error();

  const Result r = s_.Run({GetParam()});
  const std::string first = GetParam()[0] == '-' ? "pacman.lst" : "Capcom CPS-1.lst";
  EXPECT_TRUE(std::regex_match(r.out, FatalReport(Header() + Lines({""}), "Access denied", "..\\dest\\" + first)))
      << r.out;
  EXPECT_EQ(r.status, 217);
  EXPECT_EQ(Contents(s_, "dest"), older);
  std::vector<std::string> others;
  EXPECT_EQ(InternalLists(s_, &others).size(), 0u);
  EXPECT_EQ(others, ToolFiles());
}

INSTANTIATE_TEST_SUITE_P(Runs, ReadOnlyDest, testing::Values("cps1", "-all"),
                         [](const testing::TestParamInfo<const char*>& param_info) {
                           return std::string(param_info.param[0] == '-' ? "All" : "SingleDriver");
                         });

}  // namespace
}  // namespace bb
