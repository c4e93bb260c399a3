// Which entry of the MAME folder is run: the same rule on every system,
// whatever order its directory search yields the entries in.
#ifndef VELKORAN_LISTING_FIND_MAME_H_
#define VELKORAN_LISTING_FIND_MAME_H_

#include <vector>

#include "platform/platform.h"
#include "text/str255.h"

// The names among `names` that fit "mame*.exe", letters in any case, in the
// order in which they are tried: "mame.exe" itself first, then the others
// by name, letter case aside.
std::vector<Str255> MameCandidates(const std::vector<Str255>& names);

// The MAME that users mean in the folder `path` (empty or ending in "\"):
// the first candidate that is a file; a folder or a link to nothing is none.
// `*found` is false when there is none, or no folder; a failure to look is
// given back, with `*name` the entry that could not be looked at (empty when
// the folder could not be listed).
platform::IoResult FindMameExecutable(const Str255& path, Str255* name, bool* found);

#endif  // VELKORAN_LISTING_FIND_MAME_H_
