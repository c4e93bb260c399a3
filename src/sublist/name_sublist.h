// Gives a fresh sublist its display name from "Mame Sublists Names.bd" and
// reports it on the console.
#ifndef VELKORAN_SUBLIST_NAME_SUBLIST_H_
#define VELKORAN_SUBLIST_NAME_SUBLIST_H_

#include <string_view>

#include "text/str255.h"

inline constexpr std::string_view kNamesDatabaseName = "Mame Sublists Names.bd";

// A names database row: the key before the first ".", and the display file
// name after the first run of blanks. False for a row without a ".".
bool ParseNamesRow(const Str255& row, Str255* key, Str255* display);

void NameSublist(const Str255& driver, bool found);

#endif  // VELKORAN_SUBLIST_NAME_SUBLIST_H_
