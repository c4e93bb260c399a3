/*
 * Checks how a classic listing line yields its driver name. The name is the text after the first
 * "src/drivers/" up to the next ".", and a subfolder stays part of it. The marker must match
 * exactly, with lowercase letters and forward slashes. A line whose name would be empty or has no
 * "." after the marker names no driver.
 */
#include "listing/driver_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  std::string line;
  bool names_a_driver;
  std::string name;
};

TEST(DriverNameOfLine, TakesTheTextAfterTheFirstMarkerUpToTheNextDot) {
  const NameCase cases[] = {
      {"sf2      src/drivers/cps1.c", true, "cps1"},
      {"pacman   src/drivers/pacman.c", true, "pacman"},
      {"x src/drivers/foo.bar.c", true, "foo"},
      {"x src/drivers/a.c src/drivers/b.c", true, "a"},
      {"x.y src/drivers/cps1.c", true, "cps1"},  // a "." before the marker counts for nothing
      {"src/drivers/cps1.c", true, "cps1"},
      {"x src/drivers/longdrivername.c", true, "longdrivername"},
      {"x ../mame/src/drivers/cps1.c", true, "cps1"},
      {"x src/drivers/sub/cps1.c", true, "sub/cps1"},
      {"x src/drivers/cps1 ", false, ""},
      {"x src/drivers/", false, ""},
      {"x src/drivers/.c", false, ""},
      {"x src/drivers", false, ""},
      {"x SRC/DRIVERS/cps1.c", false, ""},
      {"x src\\drivers\\cps1.c", false, ""},
      {"x src/driverscps1.c", false, ""},
      {"no marker.c", false, ""},
      {"", false, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.line);
    Str255 name = "unset";
    // The name is compared only when the line names a driver.
    EXPECT_EQ(DriverNameOfLine(Str255(c.line), &name), c.names_a_driver);
    if (c.names_a_driver) {
      EXPECT_EQ(name.view(), c.name);
    }
  }
}

}  // namespace
