// The drivers that the names database and the job list of a first run
// hold, each with the display name of its sublist.
#ifndef VELKORAN_DATA_DEFAULT_DRIVERS_H_
#define VELKORAN_DATA_DEFAULT_DRIVERS_H_

#include <string_view>

struct DefaultDriver {
  std::string_view driver;
  std::string_view display;
};

inline constexpr DefaultDriver kDefaultDrivers[] = {
    {"atarisy1", "Atari System 1.lst"}, {"atarisy2", "Atari System 2.lst"}, {"cps1", "Capcom CPS-1.lst"},
    {"cps2", "Capcom CPS-2.lst"},       {"decocass", "Deco Cassette.lst"},  {"m62", "Irem M62.lst"},
    {"m72", "Irem M72.lst"},            {"m92", "Irem M92.lst"},            {"leland", "Leland.lst"},
    {"mitchell", "Mitchell.lst"},       {"namcona1", "Namco NA-1.lst"},     {"namcos1", "Namco System 1.lst"},
    {"namcos2", "Namco System 2.lst"},  {"vsnes", "Nintendo VsNes.lst"},    {"playch10", "Play Choice 10.lst"},
    {"segac2", "Sega C2.lst"},          {"system1", "Sega System 1.lst"},   {"system16", "Sega System 16.lst"},
    {"system18", "Sega System 18.lst"}, {"neogeo", "SNK Neo-Geo.lst"},      {"taito_b", "Taito B.lst"},
    {"taito_f2", "Taito F2.lst"},       {"taito_f3", "Taito F3.lst"},       {"williams", "Williams.lst"},
};

#endif  // VELKORAN_DATA_DEFAULT_DRIVERS_H_
