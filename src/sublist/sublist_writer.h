// One driver's sublist: the fixed header, then the short name of every game
// that MAME's listing gives to the driver's source file.
#ifndef VELKORAN_SUBLIST_SUBLIST_WRITER_H_
#define VELKORAN_SUBLIST_SUBLIST_WRITER_H_

#include "text/str255.h"

// Writes DestinyPath + driver + ".lst", sets Run.DriverFound, removes the
// file again when no game matched, and hands over to NameSublist.
void WriteSublist(const Str255& driver);

// Says that `driver` names no driver of MAME's listing, and deletes its
// sublist file should one be left.
void ReportMissingDriver(const Str255& driver);

// The game a line of the internal driver list gives to `driver`: true when
// the text after the line's first "src/drivers/" is exactly driver + ".c".
bool GameOfDriver(const Str255& line, const Str255& driver, Str255* game);

#endif  // VELKORAN_SUBLIST_SUBLIST_WRITER_H_
