// "-cld", "-all" and "-job" over the real source file listing of MAME 0.78
// (4,712 games in 712 drivers). The expectations are worked out here from the
// listing itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

struct Mame078 {
  std::string listing;
  std::vector<std::string> drivers;                  // full names, in order of first appearance
  std::map<std::string, std::string> games;          // driver -> its game lines, CR LF ended
  std::map<std::string, std::string> display_names;  // default names database: driver -> display name
};

// CR LF ended lines; a last line without one counts too.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find("\r\n", at), bytes.size());
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Loads and parses the listing; an empty listing when it is not there.
Mame078 Load() {
  Mame078 m;
  const std::string shared = SharedDir();
  if (!shared.empty()) m.listing = ReadFileBytes(shared + "/data/mame078-listsourcefile.txt");
  const std::string marker = "src/drivers/";
  for (const std::string& line : SplitLines(m.listing)) {
    const std::size_t name = line.find(marker) + marker.size();
    const std::string driver = line.substr(name, line.find('.', name) - name);
    if (m.games.count(driver) == 0) m.drivers.push_back(driver);
    m.games[driver] += line.substr(0, line.find(' ')) + "\r\n";
  }
  for (const std::string& row : SplitLines(DefaultNamesDatabase())) {
    m.display_names[row.substr(0, row.find('.'))] = row.substr(40);
  }
  return m;
}

class Mame078Batch : public testing::Test {
 protected:
  void SetUp() override {
    if (m_.listing.empty()) GTEST_SKIP() << "the MAME 0.78 listing is not in the shared folder";
    ASSERT_EQ(m_.drivers.size(), 712u);
    s_.Prepare(m_.listing);
  }

  // A sublist's file name and what the console calls it.
  std::string FileName(const std::string& driver) const {
    const auto row = m_.display_names.find(driver);
    if (row == m_.display_names.end()) return driver + ".lst";
    // Wine's rename that only changes letter case keeps the old name on disk.
    if (OnWine() && AsciiUpper(row->second) == AsciiUpper(driver) + ".LST") return driver + ".lst";
    return row->second;
  }
  std::string Shown(const std::string& driver) const {
    const auto row = m_.display_names.find(driver);
    return row != m_.display_names.end() ? row->second : AsciiUpper(driver) + ".LST";
  }

  static const Mame078 m_;
  Scratch s_;
};

const Mame078 Mame078Batch::m_ = Load();

TEST_F(Mame078Batch, ListsEveryDriverOnce) {
  std::string expected;
  for (const std::string& driver : m_.drivers) expected += driver.substr(0, 8) + "\r\n";
  const Result r = s_.Run({"-cld"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + DriversListClosingLines("Mame Drivers List.txt"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s_.Read("work/Mame Drivers List.txt"), expected);
}

TEST_F(Mame078Batch, AllMakesTheSublistOfEveryDriverWithAShortName) {
  std::string reports;
  std::vector<std::string> files;
  std::vector<std::string> long_names;
  int named = 0;
  for (const std::string& driver : m_.drivers) {
    if (driver.size() > 8) {
      long_names.push_back(driver);
      continue;
    }
    reports += CreatingSublistLines(Shown(driver));
    files.push_back(FileName(driver));
    named += m_.display_names.count(driver) != 0 ? 1 : 0;
  }
  // Its node holds "8080bw_d", which matches no line: no file, no message.
  ASSERT_EQ(long_names, std::vector<std::string>{"8080bw_drivers"});
  ASSERT_EQ(files.size(), 711u);
  EXPECT_EQ(named, 24);

  const Result r = s_.Run({"-all"});
  EXPECT_EQ(r.out, Header() + Lines({""}) + reports + AllClosingLines());
  EXPECT_EQ(r.status, 0);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(s_.List("dest"), files);
  EXPECT_FALSE(s_.Exists("dest/8080bw_d.lst"));
  for (const std::string& driver : m_.drivers) {
    if (driver.size() > 8) continue;
    EXPECT_EQ(s_.Read("dest/" + FileName(driver)), SublistHeader(driver) + m_.games.at(driver)) << driver;
  }
}

TEST_F(Mame078Batch, DefaultJobListMakesAllTwentyFour) {
  std::string reports;
  std::vector<std::string> files;
  for (const std::string& driver : SplitLines(DefaultJobList())) {
    ASSERT_EQ(m_.games.count(driver), 1u) << driver;
    reports += CreatingSublistLines(Shown(driver));
    files.push_back(FileName(driver));
  }
  ASSERT_EQ(files.size(), 24u);

  const Result r = s_.Run({"-job"});
  EXPECT_EQ(r.out.find("No existe"), std::string::npos);
  EXPECT_EQ(r.out, Header() + Lines({""}) + reports + JobClosingLines());
  EXPECT_EQ(r.status, 0);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(s_.List("dest"), files);
  for (const auto& row : m_.display_names) {
    const std::string& driver = row.first;
    EXPECT_EQ(s_.Read("dest/" + FileName(driver)), SublistHeader(driver) + m_.games.at(driver)) << driver;
  }
}

}  // namespace
}  // namespace bb
