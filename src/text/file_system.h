// File-system operations whose results are plain answers; none ends a run.
#ifndef VELKORAN_TEXT_FILE_SYSTEM_H_
#define VELKORAN_TEXT_FILE_SYSTEM_H_

#include "text/str255.h"

// True when an entry of that name (file or directory) exists.
bool PathExists(const Str255& name);
// Gives `from` the name `to`; false, with nothing changed, when `to` exists
// already or `from` is missing.
bool RenamePath(const Str255& from, const Str255& to);
// Deletes a file; false when it is missing, read-only or in use.
bool RemoveFile(const Str255& name);

#endif  // VELKORAN_TEXT_FILE_SYSTEM_H_
