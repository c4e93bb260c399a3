#include "sublist/sublist_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GameCase {
  std::string line;
  std::string driver;
  bool matches;
  std::string game;
};

TEST(GameOfDriver, MatchesOnlyTheExactDriverFileAfterTheMarker) {
  const GameCase cases[] = {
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
  for (const GameCase& c : cases) {
    SCOPED_TRACE(c.line + " / " + c.driver);
    Str255 game = "unset";
    EXPECT_EQ(GameOfDriver(Str255(c.line), Str255(c.driver), &game), c.matches);
    if (c.matches) {
      EXPECT_EQ(game.view(), c.game);
    }
  }
}

TEST(GameOfDriver, ALine255BytesLongMatchesAtItsEnd) {
  const std::string source = "src/drivers/cps1.c";
  const std::string line = "sf2" + std::string(255 - 3 - source.size(), ' ') + source;
  Str255 game;
  EXPECT_TRUE(GameOfDriver(Str255(line), "cps1", &game));
  EXPECT_EQ(game.view(), "sf2");
}

}  // namespace
