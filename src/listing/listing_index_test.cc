#include "listing/listing_index.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testing/posix_test_support.h"

namespace {

using Games = std::map<std::string, std::vector<std::string>>;
using GameLines = std::map<std::string, std::string>;

// Games as a sublist's lines hold them: each followed by CR LF.
std::string Lines(const std::vector<std::string>& games) {
  std::string lines;
  for (const std::string& game : games) lines += game + "\r\n";
  return lines;
}

GameLines LinesOf(const Games& games) {
  GameLines lines;
  for (const auto& [key, list] : games) lines[key] = Lines(list);
  return lines;
}

class ListingIndexTest : public testing_support::ScratchDirTest {
 protected:
  ListingIndexTest() : ScratchDirTest("index") {}

  ListingIndex Build(const std::string& bytes, ListingLayout layout = ListingLayout::kClassic) {
    Put("listing.txt", bytes);
    ListingIndex index;
    ReadListingIndex(Str255(Path("listing.txt")), layout, &index);
    return index;
  }
  static GameLines AllGames(const ListingIndex& index) {
    GameLines games;
    for (const auto& [key, entry] : index.games_by_key) games[key] = entry.game_lines;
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
  EXPECT_EQ(AllGames(index), LinesOf(Games{{"cps1.c", {"sf2", "ffight", "sf2"}},
                                    {"pacman.c", {"puckman", "pacman"}},
                                    {"8080bw_drivers.c", {"seawolf"}},
                                    {"8080bw_drivers_b.c", {"gunfight"}},
                                    {"nodot", {"odd"}},
                                    {".c", {"empty"}}}));
  const DriverGames* cps1 = FindDriverGames(index, "cps1");
  ASSERT_NE(cps1, nullptr);
  EXPECT_EQ(cps1->game_lines, Lines({"sf2", "ffight", "sf2"}));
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
  EXPECT_EQ(AllGames(later), LinesOf(Games{{"cps1.c", {"sf2"}}}));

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
      {"z80 devices\\cpu\\z80\\z80.cpp", false, "", "", ""},  // as a build with Windows paths prints it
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
    EXPECT_EQ(line.device_folder, c.line.find(" devices") != std::string::npos && !c.has_game);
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

TEST_F(CurrentIndexTest, WholeNamesAndSharedFileNamesJoined) {
  Put("listing.txt",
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
  EXPECT_EQ(corona->game_lines, Lines({"coronag", "corona"}));
  EXPECT_EQ(corona->file_name, "corona.cpp");
  const DriverGames* cps1 = FindDriverGames(index, "cps1");
  ASSERT_NE(cps1, nullptr);
  EXPECT_EQ(cps1->game_lines, Lines({"sf2", "sf2"}));
  ASSERT_NE(FindDriverGames(index, "nes_vt369_vtunknown"), nullptr);
  EXPECT_EQ(FindDriverGames(index, "cps1.cpp"), nullptr);
}

// Today's MAME lists its machines sorted by short name, then its devices.
TEST_F(CurrentIndexTest, OnlyTheMachinesBeforeTheDevicesGiveGames) {
  struct Case {
    const char* what;
    std::string listing;
    std::vector<std::string> drivers;
    Games games;
  };
  const Case cases[] = {
      {"machines sorted, then devices in makers' folders and under devices/",
       "cojag            atari/jaguar.cpp\r\n"
       "corona           misc/corona.cpp\r\n"
       "sf2              capcom/cps1.cpp\r\n"
       "sf2              capcom/cps1.cpp\r\n"  // the same name twice is in order
       "mb60553          vsystem/mb60553.cpp\r\n"      // sorts before sf2: the first device
       "cojag_hdd        atari/jaguar.cpp\r\n"         // a device of a machines' source
       "z80              devices/cpu/z80/z80.cpp\r\n"
       "zac1b11107       zaccaria/zaccaria_a.cpp\r\n",  // sorts after sf2, yet after the first device
       {"jaguar", "corona", "cps1"},
       {{"jaguar", {"cojag"}}, {"corona", {"corona"}}, {"cps1", {"sf2", "sf2"}}}},
      {"a line under devices/ anywhere, even first, says devices follow",
       "z80 devices/cpu/z80/z80.cpp\nb x/b.cpp\nc y/c.cpp\na y/c.cpp\nd z/d.cpp\n",
       {"b", "c"},
       {{"b", {"b"}}, {"c", {"c"}}}},
      {"lines that give no game are not compared",
       "b x/b.cpp\na devices/a.cpp\nlonely\naa    \nab x/.cpp\nc y/c.cpp\n",
       {"b", "c"},
       {{"b", {"b"}}, {"c", {"c"}}}},
      {"byte order: capitals first, bytes above 0x7F last",
       "Zed x/z.cpp\nabc x/a.cpp\n\xC3\xA9t\xC3\xA9 x/e.cpp\nzz x/e.cpp\nchip devices/c.cpp\n",
       {"z", "a", "e"},
       {{"z", {"Zed"}}, {"a", {"abc"}}, {"e", {"\xC3\xA9t\xC3\xA9"}}}},
      {"devices\\ as devices/",
       "b x\\b.cpp\nc y\\c.cpp\na y\\c.cpp\nz80 devices\\cpu\\z80.cpp\nd z\\d.cpp\n",
       {"b", "c"},
       {{"b", {"b"}}, {"c", {"c"}}}},
      {"devices/ only after sorted machines: nothing else left out",
       "a x/a.cpp\nb x/b.cpp\nz80 devices/z80.cpp\n",
       {"a", "b"},
       {{"a", {"a"}}, {"b", {"b"}}}},
      {"no devices/: machines in any order, all read",
       "sf2 capcom/cps1.cpp\npacman namco/pacman.cpp\nffight capcom/cps1.cpp\nmspacman namco/pacman.cpp\n"
       "zz misc/late.cpp\n",
       {"cps1", "pacman", "late"},
       {{"cps1", {"sf2", "ffight"}}, {"pacman", {"pacman", "mspacman"}}, {"late", {"zz"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("listing.txt", c.listing);
    ListingIndex index;
    ReadListingIndex(Str255(Path("listing.txt")), ListingLayout::kCurrent, &index);
    EXPECT_EQ(index.drivers, c.drivers);
    GameLines games;
    for (const auto& [key, entry] : index.games_by_key) games[key] = entry.game_lines;
    EXPECT_EQ(games, LinesOf(c.games));
  }
  // The classic layout knows no devices: its lines are read in any order.
  Put("listing.txt", "sf2 src/drivers/cps1.c\nz80 devices/cpu/z80/z80.cpp\nffight src/drivers/cps1.c\n");
  ListingIndex classic;
  ReadListingIndex(Str255(Path("listing.txt")), ListingLayout::kClassic, &classic);
  ASSERT_NE(FindDriverGames(classic, "cps1"), nullptr);
  EXPECT_EQ(FindDriverGames(classic, "cps1")->game_lines, Lines({"sf2", "ffight"}));
}

// The MAMEs that printed bare file names name no devices' folder: a long
// sorted run of machines, then fewer lines out of that order, are machines
// and devices; anything shorter is read whole.
TEST_F(CurrentIndexTest, ALongSortedRunWithoutDevicesFolderEndsTheMachines) {
  struct Case {
    std::size_t sorted;  // games of jack.cpp, sorted
    std::size_t tail;    // then lines of z80.cpp, the first of them out of order
    bool devices;
  };
  const Case cases[] = {
      {1000, 1, true}, {1000, 1000, true}, {1500, 20, true},
      {999, 1, false}, {1000, 1001, false}, {1200, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sorted) + " sorted, " + std::to_string(c.tail) + " after");
    std::string listing;
    std::vector<std::string> machines;
    std::vector<std::string> tail;
    for (std::size_t i = 0; i < c.sorted; ++i) {
      machines.push_back("m" + std::to_string(10000 + i));
      listing += machines.back() + "        jack.cpp\r\n";
    }
    for (std::size_t i = 0; i < c.tail; ++i) {
      tail.push_back("d" + std::to_string(10000 + i));
      listing += tail.back() + "        z80.cpp\r\n";
      if (i == 0) listing += "nosource\r\n";  // gives no game: not counted
    }
    Put("listing.txt", listing);
    ListingIndex index;
    ReadListingIndex(Str255(Path("listing.txt")), ListingLayout::kCurrent, &index);
    Games games{{"jack", machines}};
    std::vector<std::string> drivers = {"jack"};
    if (!c.devices && c.tail > 0) {
      games["z80"] = tail;
      drivers.push_back("z80");
    }
    EXPECT_EQ(index.drivers, drivers);
    GameLines got;
    for (const auto& [key, entry] : index.games_by_key) got[key] = entry.game_lines;
    EXPECT_TRUE(got == LinesOf(games));
  }
}

}  // namespace
