// How every run ends, the fatal report's included: the run's temporary files
// are removed, then, when the tool's console window is its own and would
// close at once, a prompt asks for one key press, and the process ends with
// the exit status.
#ifndef VELKORAN_FILES_RUN_EXIT_H_
#define VELKORAN_FILES_RUN_EXIT_H_

#include "platform/platform.h"
#include "text/str255.h"

// Whether ExitRun asks for a key press first; off until set.
void SetKeyWaitAtExit(bool wait);

// A file that exists only for the run (the internal list, a file written
// aside before it takes its final name): ExitRun removes it unless it was
// dropped from the list before.
void AddRunTemporary(const Str255& name);
// Tells where the handle is kept that holds a registered temporary open now
// (nullptr: none any longer); ExitRun closes it first, unless it is the
// empty handle by then (a closed line file's). Nothing for a name that is
// not registered.
void SetRunTemporaryHandle(const Str255& name, const platform::FileHandle* handle);
// The file is gone, or has become one the run keeps.
void DropRunTemporary(const Str255& name);
// The file is no longer wanted: removed now, or, when it cannot go now,
// left to the run's end.
void DiscardRunTemporary(const Str255& name);

// Removes the run's temporary files; then an empty line, "Pulsa una tecla
// para cerrar esta ventana.", "Press any key to close this window." and the
// wait, when the key wait is on; then the process ends with `status`.
[[noreturn]] void ExitRun(int status);

#endif  // VELKORAN_FILES_RUN_EXIT_H_
