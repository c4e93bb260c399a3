// "-cld": the distinct driver names of MAME's listing, written to the drivers
// list file.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace bb {
namespace {

const std::string kDefaultListName = "Mame Drivers List.txt";

struct CldCase {
  const char* what;
  const char* option;
  std::string listing;
  std::string expected;  // the drivers list file
};

// Failures name the case, not its bytes.
void PrintTo(const CldCase& c, std::ostream* os) { *os << c.what; }

class DriversList : public testing::TestWithParam<CldCase> {};

TEST_P(DriversList, WritesDistinctNamesOverAnOlderFile) {
  const CldCase& c = GetParam();
  Scratch s;
  s.Prepare(c.listing);
  // A longer file from an earlier run: replaced, never appended to.
  s.Write("work/" + kDefaultListName, Lines({"stale-driver", "another stale line", "and one more"}));
  const Result r = s.Run({c.option});
  EXPECT_EQ(r.out, Header() + Lines({""}) + DriversListClosingLines(kDefaultListName));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(s.Read("work/" + kDefaultListName), c.expected);
  // The internal driver list is gone.
  EXPECT_EQ(s.List("work"), (std::vector<std::string>{kDefaultListName, "Mame Sublists Job List.tra",
                                                      "Mame Sublists Names.bd", "velkoran.cfg"}));
  EXPECT_TRUE(s.List("dest").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriversList,
    testing::Values(
        CldCase{"FirstAppearanceOrder", "-cld",
                ListingLine("a1", "a") + ListingLine("b1", "b") + ListingLine("a2", "a") + ListingLine("c1", "c") +
                    ListingLine("b2", "b"),
                Lines({"a", "b", "c"})},
        // Long names are kept and compared cut to 8, so both long drivers
        // make one node; a name of exactly 8 stays whole.
        CldCase{"NamesCutToEight", "-CLD",
                ListingLine("g1", "namcos1extra") + ListingLine("g2", "namcos12") +
                    ListingLine("g3", "namcos1extended"),
                Lines({"namcos1e", "namcos12"})},
        CldCase{"CaseMakesTwoDrivers", "-Cld",
                ListingLine("sf2", "cps1") + ListingLine("forgottn", "CPS1") + ListingLine("ffight", "cps1"),
                Lines({"cps1", "CPS1"})},
        // The name ends at the first "." after the first marker.
        CldCase{"NameEndsAtFirstDot", "-cLD",
                ListingLine("g1", "foo.bar") + "g2       src/drivers/src/drivers/x.c\r\n",
                Lines({"foo", "src/driv"})},
        // No marker, the marker in capitals, no "." after the name, an empty
        // name, an empty line: none of them names a driver, the first line
        // included.
        CldCase{"LinesNamingNoDriver", "-cld",
                "no marker at all\r\n"
                "g1       SRC/DRIVERS/upper.c\r\n"
                "g2       src/drivers/nodot\r\n"
                "g3       src/drivers/.c\r\n"
                "\r\n" +
                    ListingLine("g4", "real"),
                Lines({"real"})}),
    [](const testing::TestParamInfo<CldCase>& param_info) { return std::string(param_info.param.what); });

TEST(DriversList, ConfiguredNameIsUsedAndPrintedUnchanged) {
  struct {
    std::string configured;
    std::string written;  // below the scratch root
  } const cases[] = {
      {"drivers.TXT", "work/drivers.TXT"},
      // Neither the destination path nor anything else is put in front.
      {"..\\dest\\My Drivers.txt", "dest/My Drivers.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configured);
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1") + ListingLine("mslug", "neogeo"));
    s.WriteConfig("..\\mame\\", "..\\dest\\", Lines({"Mame Drivers List FileName = " + c.configured}));
    const Result r = s.Run({"-cld"});
    EXPECT_EQ(r.out, Header() + Lines({""}) + DriversListClosingLines(c.configured));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.Read(c.written), Lines({"cps1", "neogeo"}));
    EXPECT_FALSE(s.Exists("work/" + kDefaultListName));
  }
}

TEST(DriversList, NameInMissingFolderEndsInFatalReportLeavingNoInternalList) {
  // The second name ends in "\", as a folder's name does, in a folder that is
  // not there.
  for (const std::string configured : {"..\\nowhere\\drivers.txt", "..\\nowhere\\"}) {
    SCOPED_TRACE(configured);
    Scratch s;
    s.Prepare(ListingLine("sf2", "cps1"));
    s.WriteConfig("..\\mame\\", "..\\dest\\", Lines({"Mame Drivers List FileName = " + configured}));
    const Result r = s.Run({"-cld"});
    const std::string before = Header() + Lines({""});
    ASSERT_EQ(r.out.substr(0, before.size()), before);
    EXPECT_TRUE(std::regex_match(r.out.substr(before.size()), FatalReport("", "Invalid filename", configured)))
        << r.out.substr(before.size());
    EXPECT_EQ(r.status, 217);
    // No closing lines; the internal driver list goes as at every end.
    std::vector<std::string> others;
    std::vector<std::string> internal_lists;
    for (const std::string& name : s.List("work")) {
      (std::regex_match(name, std::regex(InternalListPattern())) ? internal_lists : others).push_back(name);
    }
    EXPECT_EQ(internal_lists.size(), 0u);
    EXPECT_EQ(others, ToolFiles());
    EXPECT_FALSE(s.Exists("nowhere"));
  }
}

}  // namespace
}  // namespace bb
