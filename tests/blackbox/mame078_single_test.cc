// The sublists of the 24 default drivers from MAME 0.78's real listing, one
// single-driver run each, with the data files the tool seeds itself.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The games whose source is src/drivers/<driver>.c, in listing order.
std::vector<std::string> GamesOf(const std::vector<std::string>& listing, const std::string& driver) {
  std::vector<std::string> games;
  for (const std::string& line : listing) {
    const std::string game = line.substr(0, line.find(' '));
    const std::string source = line.substr(line.find_last_of(' ') + 1);
    if (source == "src/drivers/" + driver + ".c") games.push_back(game);
  }
  return games;
}

// (driver, display name) from the rows of the default names database.
std::vector<std::pair<std::string, std::string>> DefaultNames() {
  std::vector<std::pair<std::string, std::string>> names;
  for (const std::string& row : SplitLines(DefaultNamesDatabase())) {
    names.emplace_back(row.substr(0, row.find('.')), row.substr(40));
  }
  return names;
}

TEST(Mame078Single, EachDefaultDriverListsExactlyItsGames) {
  if (SharedDir().empty()) GTEST_SKIP() << "no shared data folder";
  const std::string bytes = ReadFileBytes(SharedDir() + "/data/mame078-listsourcefile.txt");
  if (bytes.empty()) GTEST_SKIP() << "no MAME 0.78 listing";
  const std::vector<std::string> listing = SplitLines(bytes);
  ASSERT_EQ(GamesOf(listing, "cps1").size(), 110u);
  ASSERT_EQ(GamesOf(listing, "neogeo").size(), 160u);

  Scratch s;
  s.WriteConfig();
  s.InstallMame(bytes);
  const std::vector<std::pair<std::string, std::string>> names = DefaultNames();
  ASSERT_EQ(names.size(), 24u);
  bool first = true;
  for (const auto& [driver, display] : names) {
    SCOPED_TRACE(driver);
    const std::vector<std::string> games = GamesOf(listing, driver);
    ASSERT_FALSE(games.empty());
    std::string sublist = SublistHeader(driver);
    for (const std::string& game : games) sublist += game + "\r\n";
    s.Remove("dest");
    s.MakeDir("dest");

    const Result r = s.Run({driver});
    const std::string seeded = first ? NamesCreatedLines() + JobListCreatedLines() : "";
    first = false;
    EXPECT_EQ(r.out, Header() + seeded + Lines({""}) + CreatingSublistLines(display) + FinishedLines());
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> dest = s.List("dest");
    ASSERT_EQ(dest.size(), 1u);
    // Wine may keep the old spelling when a rename changes only letter case.
    const bool case_only = AsciiLower(display) == driver + ".lst";
    EXPECT_EQ(OnWine() && case_only ? AsciiLower(dest[0]) : dest[0],
              OnWine() && case_only ? AsciiLower(display) : display);
    EXPECT_EQ(s.Read("dest/" + dest[0]), sublist);
    EXPECT_EQ(s.List("work"), ToolFiles());
  }
}

}  // namespace
}  // namespace bb
