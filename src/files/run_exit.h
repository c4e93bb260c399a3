// How every run ends, the fatal report's included: the run's temporary files
// are removed, then, when the tool's console window is its own and would
// close at once, a prompt asks for one key press, and the process ends with
// the exit status.
#ifndef VELKORAN_FILES_RUN_EXIT_H_
#define VELKORAN_FILES_RUN_EXIT_H_

#include "text/str255.h"

// The line files that may hold a temporary file open (files/line_file.h),
// which itself ends runs through ExitRun.
struct LineFile;

// Whether ExitRun asks for a key press first; off until set.
void SetKeyWaitAtExit(bool wait);

// A file that exists only for the run (the internal list, a file written
// aside before it takes its final name): ExitRun removes it unless it was
// dropped from the list before. `file`, when given, is the line file that
// may still hold it open; ExitRun closes that first (AbandonFile).
void AddRunTemporary(const Str255& name, LineFile* file = nullptr);
// Tells which line file holds a registered temporary open now (nullptr: none
// any longer); nothing for a name that is not registered.
void SetRunTemporaryFile(const Str255& name, LineFile* file);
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
