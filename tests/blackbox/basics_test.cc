/*
 * Runs the tool once with one driver argument and checks the console text, the exit status and the
 * single sublist written to dest.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace bb {
namespace {

TEST(Basics, SingleDriverSublist) {
  Scratch s;
  // pacman sits between the two cps1 lines, so the sublist must skip it and keep listing order.
  s.Prepare(ListingLine("sf2", "cps1") + ListingLine("pacman", "pacman") + ListingLine("ffight", "cps1"));
  const Result r = s.Run({"cps1"});
  EXPECT_EQ(r.out, Header() + Lines({"", "", "Creando sublista Capcom CPS-1.lst...",
                                     "Creating Capcom CPS-1.lst Sublist...", "", "", "Finalizado...", "Finished...", ""}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.Read("dest/Capcom CPS-1.lst"), SublistHeader("cps1") + Lines({"sf2", "ffight"}));
  EXPECT_EQ(s.List("dest"), std::vector<std::string>{"Capcom CPS-1.lst"});
}

}  // namespace
}  // namespace bb
