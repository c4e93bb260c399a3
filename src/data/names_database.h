// "Mame Sublists Names.bd", the names database: one row a driver, its key
// and the display file name of its sublist. Its rows are written by the
// seeding and read by the sublists' naming from the definitions here.
#ifndef VELKORAN_DATA_NAMES_DATABASE_H_
#define VELKORAN_DATA_NAMES_DATABASE_H_

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/default_drivers.h"
#include "text/str255.h"
#include "text/text_hash.h"

inline constexpr std::string_view kNamesDatabaseName = "Mame Sublists Names.bd";

// The names database, read at most once per run, when the first sublist
// that was kept needs its name. A database that cannot be opened leaves
// every sublist its short name, and the run says nothing of them.
struct NamesDatabase {
  bool loaded = false;
  bool opened = false;
  // Display file names by key in lower case (ASCII letters): a key names
  // its driver whatever the capitals, as Windows matches the file. The first
  // row of a key wins.
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> display_names;
};

// A default row, as the seeding writes it: the driver and ".lst", blanks up
// to the 41st byte, the display file name.
Str255 NamesRow(const DefaultDriver& row);

// A names database row: the key before the first ".", and the display file
// name after the first run of blanks and tabs. False for a row without a ".".
bool ParseNamesRow(const Str255& row, Str255* key, Str255* display);

// Reads the names database into `names`, unless it was read already.
void LoadNamesDatabase(NamesDatabase& names);

#endif  // VELKORAN_DATA_NAMES_DATABASE_H_
