// Gives a fresh sublist its display name from the names database.
#ifndef VELKORAN_SUBLIST_NAME_SUBLIST_H_
#define VELKORAN_SUBLIST_NAME_SUBLIST_H_

#include "data/names_database.h"
#include "text/str255.h"

// Where a sublist stands and how the console names it.
struct SublistName {
  Str255 file;   // the destination folder's path and the file's name
  Str255 shown;  // as the console names it
  bool reported = true;  // false when the names database could not be read
};

// The name of the sublist of `driver`, whose short name (destiny_path +
// driver + ".lst") is `short_name`: the display name from the database, as
// Windows takes it (trailing blanks and dots dropped), when it names a file
// inside the destination folder; else the short name. The console shows the
// display name as the database holds it, or the driver in capitals. A
// display name too long to join to destiny_path ends the run with the fatal
// report ("Invalid filename").
SublistName NameOfSublist(NamesDatabase& names, const Str255& destiny_path, const Str255& driver,
                          const Str255& short_name);

// Once the sublist stands under `name.file`: removes an older file of the
// short name, unless the file system takes both names for one file. A
// removal that fails ends the run with the fatal report.
void FinishNaming(const SublistName& name, const Str255& short_name);

// Removes the older file `name` where there is one. A removal that fails,
// or that finds nothing where a look right after still finds the file,
// ends the run with the fatal report.
void RemoveOlderFile(const Str255& name);

#endif  // VELKORAN_SUBLIST_NAME_SUBLIST_H_
