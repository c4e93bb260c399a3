// Gives a fresh sublist its display name from the names database.
#ifndef VELKORAN_SUBLIST_NAME_SUBLIST_H_
#define VELKORAN_SUBLIST_NAME_SUBLIST_H_

#include "data/names_database.h"
#include "text/str255.h"

// Every name of one sublist, decided once.
struct SublistName {
  Str255 short_file;  // the destination folder's path, the driver, ".lst"
  Str255 file;   // where it stands: the display name's path, or short_file
  Str255 shown;  // as the console names it
  bool reported = true;  // false when the names database could not be read
  // The name of `file` within the destination folder, or empty when it
  // stands in a subfolder (as a listing of that folder would name it).
  Str255 entry;
  // Where names ignore letter case, a display name that differs from the
  // short name only in capitals: the sublist is moved in under the short
  // name and then given its capitals, as the file system keeps them.
  bool capitals_only = false;
};

// The names of the sublist of `driver` in `destination` (empty or ending in
// "\"): its short name, and the display name from the database, as Windows
// takes it (trailing blanks and dots dropped), when it names a file inside
// the destination folder; else the short name. The console shows the
// display name as the database holds it, or the driver in capitals. False,
// with nothing else done, when the short name would leave the destination
// folder: such a driver has no sublist. A short or display name too long to
// join to the destination, or one whose file aside would not fit, ends the
// run with the fatal report ("Invalid filename").
bool NameSublist(NamesDatabase& names, const Str255& destination, const Str255& driver, SublistName* name);

// Once the sublist stands under `name.file`: removes an older file of the
// short name, unless the file system takes both names for one file. A
// removal that fails ends the run with the fatal report.
void FinishNaming(const SublistName& name);

// Removes the older file `name` where there is one. A removal that fails,
// or that finds nothing where a look right after still finds the file,
// ends the run with the fatal report.
void RemoveOlderFile(const Str255& name);

#endif  // VELKORAN_SUBLIST_NAME_SUBLIST_H_
