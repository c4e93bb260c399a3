#include "listing/listing_index.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testing/posix_test_support.h"

namespace {

using Games = std::map<std::string, std::vector<std::string>>;

class ListingIndexTest : public testing_support::ScratchDirTest {
 protected:
  ListingIndexTest() : ScratchDirTest("index") {}

  ListingIndex Build(const std::string& bytes, ListingLayout layout = ListingLayout::kClassic) {
    Put("listing.txt", bytes);
    ListingIndex index;
    ReadListingIndex(Str255(Path("listing.txt")), layout, &index);
    return index;
  }
  static Games AllGames(const ListingIndex& index) {
    Games games;
    for (const auto& [key, entry] : index.games_by_key) games[key] = GamesOf(entry);
    return games;
  }
};

TEST_F(ListingIndexTest, ClassicGamesPerDriverFileAndDistinctDriversInOrder) {
  const ListingIndex index = Build(
      "sf2      src/drivers/cps1.c\r\n"
      "puckman  src/drivers/pacman.c\r\n"
      "no marker here\r\n"
      "\r\n"
      "ffight   src/drivers/cps1.c\r\n"
      "seawolf  src/drivers/8080bw_drivers.c\r\n"
      "sf2      src/drivers/cps1.c\r\n"            // listed twice, kept twice
      "gunfight src/drivers/8080bw_drivers_b.c\r\n"  // cut to the same 8 bytes: no new driver
      "odd      src/drivers/nodot\r\n"              // games under its text, but names no driver
      "empty    src/drivers/.c\r\n"
      "pacman   src/drivers/pacman.c");
  EXPECT_EQ(index.drivers, (std::vector<std::string>{"cps1", "pacman", "8080bw_d"}));
  EXPECT_EQ(AllGames(index), (Games{{"cps1.c", {"sf2", "ffight", "sf2"}},
                                    {"pacman.c", {"puckman", "pacman"}},
                                    {"8080bw_drivers.c", {"seawolf"}},
                                    {"8080bw_drivers_b.c", {"gunfight"}},
                                    {"nodot", {"odd"}},
                                    {".c", {"empty"}}}));
  const DriverGames* cps1 = FindDriverGames(index, "cps1");
  ASSERT_NE(cps1, nullptr);
  EXPECT_EQ(GamesOf(*cps1), (std::vector<std::string>{"sf2", "ffight", "sf2"}));
  // The cut name is listed, but no line gives it a game.
  EXPECT_EQ(FindDriverGames(index, "8080bw_d"), nullptr);
  EXPECT_EQ(FindDriverGames(index, "CPS1"), nullptr);
}

TEST_F(ListingIndexTest, AnEndMarkFirstNamesTheDriverButGivesNoGame) {
  // The first line is read before any end test, so its driver is listed,
  // and so are those of the lines after it; but the file has ended for a
  // sublist's reading, which tests for the end first: no driver has a game.
  const ListingIndex index = Build("\x1A" "sf2 src/drivers/cps1.c\r\npacman src/drivers/pacman.c\r\n");
  EXPECT_EQ(index.drivers, (std::vector<std::string>{"cps1", "pacman"}));
  EXPECT_TRUE(index.games_by_key.empty());
  const ListingIndex current =
      Build("\x1A" "sf2 capcom/cps1.cpp\r\npacman namco/pacman.cpp\r\n", ListingLayout::kCurrent);
  EXPECT_EQ(current.drivers, (std::vector<std::string>{"cps1", "pacman"}));
  EXPECT_TRUE(current.games_by_key.empty());

  const ListingIndex later = Build("sf2 src/drivers/cps1.c\r\n\x1A" "pacman src/drivers/pacman.c\r\n");
  EXPECT_EQ(later.drivers, (std::vector<std::string>{"cps1"}));
  EXPECT_EQ(AllGames(later), (Games{{"cps1.c", {"sf2"}}}));

  const ListingIndex empty = Build("");
  EXPECT_TRUE(empty.drivers.empty());
  EXPECT_TRUE(empty.games_by_key.empty());
}

TEST(ParseClassicLine, DriverIsTheTextAfterTheFirstMarkerUpToTheNextDot) {
  struct Case {
    std::string line;
    std::string driver;  // empty: the line names no driver
  };
  const Case cases[] = {
      {"sf2      src/drivers/cps1.c", "cps1"},
      {"pacman   src/drivers/pacman.c", "pacman"},
      {"x src/drivers/foo.bar.c", "foo"},
      {"x src/drivers/a.c src/drivers/b.c", "a"},
      {"x.y src/drivers/cps1.c", "cps1"},  // a "." before the marker counts for nothing
      {"src/drivers/cps1.c", "cps1"},
      {"x src/drivers/longdrivername.c", "longdrivername"},
      {"x ../mame/src/drivers/cps1.c", "cps1"},
      {"x src/drivers/sub/cps1.c", "sub/cps1"},
      {"x src/drivers/cps1 ", ""},
      {"x src/drivers/", ""},
      {"x src/drivers/.c", ""},
      {"x src/drivers", ""},
      {"x SRC/DRIVERS/cps1.c", ""},
      {"x src\\drivers\\cps1.c", ""},
      {"x src/driverscps1.c", ""},
      {"no marker.c", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseClassicLine(c.line).driver, c.driver);
  }
}

// A sublist takes a line's game when the line's key is exactly its driver
// + ".c"; `game` is given for those lines.
struct DriverFileCase {
  std::string line;
  std::string driver;
  bool matches;
  std::string game;
};

void ExpectDriverFile(const DriverFileCase& c) {
  SCOPED_TRACE(c.line + " / " + c.driver);
  const ListingLine line = ParseClassicLine(c.line);
  const bool matches = line.has_game && line.key == c.driver + ".c";
  EXPECT_EQ(matches, c.matches);
  if (c.matches) {
    EXPECT_EQ(line.game, c.game);
  }
}

TEST(ParseClassicLine, ASublistTakesOnlyTheLinesOfExactlyItsDriverFile) {
  const DriverFileCase cases[] = {
      {"pacman   src/drivers/pacman.c", "pacman", true, "pacman"},
      {"sf2      src/drivers/cps1.c", "cps1", true, "sf2"},
      {"sf2 junk between src/drivers/cps1.c", "cps1", true, "sf2"},
      {"sf2 ../mame/src/drivers/cps1.c", "cps1", true, "sf2"},
      {" sf2     src/drivers/cps1.c", "cps1", true, ""},       // starts with a blank
      {"sf2\tx    src/drivers/cps1.c", "cps1", true, "sf2\tx"},  // a tab is no blank
      {"sf2src/drivers/cps1.c", "cps1", true, "sf2"},          // no blank: text before the marker
      {"src/drivers/cps1.c", "cps1", true, ""},
      {"sf2      src/drivers/cps1b.c", "cps1", false, ""},
      {"sf2      src/drivers/CPS1.c", "cps1", false, ""},
      {"sf2      src/drivers/cps1.cpp", "cps1", false, ""},
      {"sf2      src/drivers/cps1.c ", "cps1", false, ""},
      {"sf2      src/drivers/cps1", "cps1", false, ""},
      {"sf2      src/drivers/old/cps1.c", "cps1", false, ""},
      {"sf2      src/drivers/", "cps1", false, ""},
      {"sf2      src/drive", "cps1", false, ""},
      {"sf2      src/drivers/src/drivers/cps1.c", "cps1", false, ""},
      {"sf2      SRC/DRIVERS/cps1.c", "cps1", false, ""},
      {"sf2      src/drivers/cps1.c", "CPS1", false, ""},
      {"sf2      src/drivers/cps1.c", "cps", false, ""},
      {"cps1.c", "cps1", false, ""},
      {"", "cps1", false, ""},
  };
  for (const DriverFileCase& c : cases) ExpectDriverFile(c);
  // A line of the full 255 bytes still matches at its end.
  const std::string source = "src/drivers/cps1.c";
  ExpectDriverFile({"sf2" + std::string(255 - 3 - source.size(), ' ') + source, "cps1", true, "sf2"});
}

TEST(ParseClassicLine, GameRunsToTheFirstBlankWhereverItStands) {
  struct Case {
    std::string line;
    std::string game;
    std::string key;
  };
  const Case cases[] = {
      {"sf2      src/drivers/cps1.c", "sf2", "cps1.c"},
      {"xyzsrc/drivers/a b.c", "xyzsrc/drivers/a", "a b.c"},  // the only blank is after the marker
      {"sf2src/drivers/cps1.c", "sf2", "cps1.c"},             // no blank at all: the text before the marker
      {" sf2 src/drivers/cps1.c", "", "cps1.c"},
      {"src/drivers/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ListingLine line = ParseClassicLine(c.line);
    EXPECT_TRUE(line.has_game);
    EXPECT_EQ(line.game, c.game);
    EXPECT_EQ(line.key, c.key);
  }
  EXPECT_FALSE(ParseClassicLine("sf2      src/driver/cps1.c").has_game);
}

}  // namespace

namespace {

TEST(ParseCurrentLine, DriverIsTheSourceFileNameWithoutFoldersAndExtension) {
  struct Case {
    std::string line;
    bool has_game;
    std::string game;
    std::string driver;
    std::string file_name;
  };
  const Case cases[] = {
      {"sf2              capcom/cps1.cpp", true, "sf2", "cps1", "cps1.cpp"},
      {"sf2              src/mame/drivers/cps1.c", true, "sf2", "cps1", "cps1.c"},
      {"sf2 cps1.cpp", true, "sf2", "cps1", "cps1.cpp"},
      {"sf2 capcom\\cps1.cpp", true, "sf2", "cps1", "cps1.cpp"},
      {"sf2 capcom/cps1", true, "sf2", "cps1", "cps1"},                // no extension: the whole name
      {"sf2 capcom/cps1.old.cpp", true, "sf2", "cps1.old", "cps1.old.cpp"},  // from the last "." on
      {"vt369 nintendo/nes_vt369_vtunknown.cpp", true, "vt369", "nes_vt369_vtunknown", "nes_vt369_vtunknown.cpp"},
      {" capcom/cps1.cpp", true, "", "cps1", "cps1.cpp"},
      {"sf2\tx capcom/cps1.cpp", true, "sf2\tx", "cps1", "cps1.cpp"},  // a tab is no blank
      {"sf2  capcom/a b.cpp", true, "sf2", "a b", "a b.cpp"},
      {"z80              devices/cpu/z80/z80.cpp", false, "", "", ""},
      {"x devices/x.cpp", false, "", "", ""},
      {"x capcom/devices/x.cpp", true, "x", "x", "x.cpp"},  // only a source that begins with it
      {"sf2", false, "", "", ""},
      {"sf2    ", false, "", "", ""},
      {"sf2 capcom/", false, "", "", ""},
      {"sf2 capcom/.cpp", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ListingLine line = ParseCurrentLine(c.line);
    EXPECT_EQ(line.has_game, c.has_game);
    EXPECT_EQ(line.game, c.game);
    EXPECT_EQ(line.driver, c.driver);
    EXPECT_EQ(line.key, c.driver);
    EXPECT_EQ(line.file_name, c.file_name);
  }
}

class CurrentIndexTest : public testing_support::ScratchDirTest {
 protected:
  CurrentIndexTest() : ScratchDirTest("current") {}
};

TEST_F(CurrentIndexTest, WholeNamesDevicesLeftOutAndSharedFileNamesJoined) {
  Put("listing.txt",
      "z80              devices/cpu/z80/z80.cpp\n"
      "coronag          misc/corona.cpp\n"
      "sf2              capcom/cps1.cpp\n"
      "vt369unk         nintendo/nes_vt369_vtunknown.cpp\r\n"
      "corona           saitek/corona.cpp\n"
      "sf2              capcom/cps1.cpp\n"
      "CPS1game         capcom/CPS1.cpp\n"
      "lonely\n");
  ListingIndex index;
  ReadListingIndex(Str255(Path("listing.txt")), ListingLayout::kCurrent, &index);
  EXPECT_EQ(index.drivers, (std::vector<std::string>{"corona", "cps1", "nes_vt369_vtunknown", "CPS1"}));
  const DriverGames* corona = FindDriverGames(index, "corona");
  ASSERT_NE(corona, nullptr);
  EXPECT_EQ(GamesOf(*corona), (std::vector<std::string>{"coronag", "corona"}));
  EXPECT_EQ(corona->file_name, "corona.cpp");
  const DriverGames* cps1 = FindDriverGames(index, "cps1");
  ASSERT_NE(cps1, nullptr);
  EXPECT_EQ(GamesOf(*cps1), (std::vector<std::string>{"sf2", "sf2"}));
  ASSERT_NE(FindDriverGames(index, "nes_vt369_vtunknown"), nullptr);
  EXPECT_EQ(FindDriverGames(index, "z80"), nullptr);
  EXPECT_EQ(FindDriverGames(index, "cps1.cpp"), nullptr);
}

}  // namespace
