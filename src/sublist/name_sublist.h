// Gives a fresh sublist its display name from "Mame Sublists Names.bd" and
// reports it on the console.
#ifndef VELKORAN_SUBLIST_NAME_SUBLIST_H_
#define VELKORAN_SUBLIST_NAME_SUBLIST_H_

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/str255.h"
#include "text/text_hash.h"

inline constexpr std::string_view kNamesDatabaseName = "Mame Sublists Names.bd";

// The names database, read at most once per run, when the first sublist
// that was kept needs its name. A database that cannot be opened leaves
// every sublist its short name, and the run says nothing of them.
struct NamesDatabase {
  bool loaded = false;
  bool opened = false;
  // Display file names by key; the first row of a key wins.
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> display_names;
};

// A names database row: the key before the first ".", and the display file
// name after the first run of blanks. False for a row without a ".".
bool ParseNamesRow(const Str255& row, Str255* key, Str255* display);

// Reads the names database into `names`, unless it was read already.
void LoadNamesDatabase(NamesDatabase& names);

// Renames the sublist destiny_path + driver + ".lst", which holds games
// when `found`, after the database, and reports it. Nothing when !found.
// A display name that would leave the destination folder counts as none.
void NameSublist(NamesDatabase& names, const Str255& destiny_path, const Str255& driver, bool found);

#endif  // VELKORAN_SUBLIST_NAME_SUBLIST_H_
