/*
 * Deletes a file through the platform layer and answers with a plain yes or no.
 */
#include "files/file_system.h"

#include "platform/platform.h"

// Every failed status gives false, whatever its cause; the detail is dropped.
bool RemoveFile(const Str255& name) { return platform::Remove(name).ok(); }
