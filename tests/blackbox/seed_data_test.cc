// The names database and the job list are created when missing, and only then.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace bb {
namespace {

TEST(SeedData, OnlyMissingFilesAreCreatedAndAnnounced) {
  struct Case {
    const char* what;
    bool names_present;
    bool jobs_present;
    std::string out;  // between the header and the usage text
  };
  const Case cases[] = {
      {"both present", true, true, ""},
      {"only the job list missing", true, false, JobListCreatedLines()},
      {"only the names database missing", false, true, NamesCreatedLines()},
  };
  // Present files hold what no default would: nothing, or another layout.
  const std::string own_names = "cps1.lst\tMine.lst\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    s.WriteConfig();
    if (c.names_present) s.Write("work/Mame Sublists Names.bd", own_names);
    if (c.jobs_present) s.Write("work/Mame Sublists Job List.tra", "");
    const Result r = s.Run({});
    EXPECT_EQ(r.out, Header() + c.out + UsageLines());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.Read("work/Mame Sublists Names.bd"), c.names_present ? own_names : DefaultNamesDatabase());
    EXPECT_EQ(s.Read("work/Mame Sublists Job List.tra"), c.jobs_present ? "" : DefaultJobList());
  }
}

}  // namespace
}  // namespace bb
