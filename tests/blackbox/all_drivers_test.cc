// "-all": the sublist of every distinct driver in MAME's listing.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

struct AllCase {
  const char* what;
  const char* option;
  std::string listing;
  std::string reports;                       // console lines between the empty line and the closing lines
  std::map<std::string, std::string> dest;  // file name -> bytes
};

// Failures name the case, not its bytes.
void PrintTo(const AllCase& c, std::ostream* os) { *os << c.what; }

class AllDrivers : public testing::TestWithParam<AllCase> {};

TEST_P(AllDrivers, MakesEverySublistInDriverOrder) {
  const AllCase& c = GetParam();
  Scratch s;
  s.Prepare(c.listing);
  const Result r = s.Run({c.option});
  EXPECT_EQ(r.out, Header() + Lines({""}) + c.reports + AllClosingLines());
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : c.dest) {
    names.push_back(name);
    EXPECT_EQ(s.Read("dest/" + name), bytes) << name;
  }
  EXPECT_EQ(s.List("dest"), names);
  EXPECT_EQ(s.List("work"), ToolFiles());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllDrivers,
    testing::Values(
        AllCase{"OneDriver", "-all", ListingLine("sf2", "cps1") + ListingLine("ffight", "cps1"),
                CreatingSublistLines("Capcom CPS-1.lst"),
                {{"Capcom CPS-1.lst", SublistHeader("cps1") + Lines({"sf2", "ffight"})}}},
        // Drivers interleaved; the long-named one is stored as "8080bw_d",
        // which no line matches, so it leaves no file and prints nothing.
        AllCase{"SeveralDrivers", "-ALL",
                ListingLine("puckman", "pacman") + ListingLine("sf2", "cps1") + ListingLine("galaxian", "galaxian") +
                    ListingLine("seawolf", "8080bw_drivers") + ListingLine("mslug", "neogeo") +
                    ListingLine("pacman", "pacman") + ListingLine("ffight", "cps1") + ListingLine("kof98", "neogeo") +
                    ListingLine("gunfight", "8080bw_drivers"),
                CreatingSublistLines("PACMAN.LST") + CreatingSublistLines("Capcom CPS-1.lst") +
                    CreatingSublistLines("GALAXIAN.LST") + CreatingSublistLines("SNK Neo-Geo.lst"),
                {{"pacman.lst", SublistHeader("pacman") + Lines({"puckman", "pacman"})},
                 {"Capcom CPS-1.lst", SublistHeader("cps1") + Lines({"sf2", "ffight"})},
                 {"galaxian.lst", SublistHeader("galaxian") + Lines({"galaxian"})},
                 {"SNK Neo-Geo.lst", SublistHeader("neogeo") + Lines({"mslug", "kof98"})}}}),
    [](const testing::TestParamInfo<AllCase>& param_info) { return std::string(param_info.param.what); });

}  // namespace
}  // namespace bb
