#include "text/file_system.h"

#include "platform/platform.h"

bool PathExists(const Str255& name) { return platform::EntryExists(name); }

bool RenamePath(const Str255& from, const Str255& to) { return platform::Rename(from, to); }

bool RemoveFile(const Str255& name) { return platform::Delete(name); }
