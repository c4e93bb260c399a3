// File-system operations whose results are plain answers; none ends a run.
#ifndef VELKORAN_FILES_FILE_SYSTEM_H_
#define VELKORAN_FILES_FILE_SYSTEM_H_

#include "text/str255.h"

// Deletes a file; false when it is missing, read-only or in use.
bool RemoveFile(const Str255& name);

#endif  // VELKORAN_FILES_FILE_SYSTEM_H_
