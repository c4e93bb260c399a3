// Files replaced whole or not at all. Each is written under a temporary name
// that no file has yet, in the folder where it will stand, and moved onto its
// final name in one step: until then an older file of that name keeps every
// byte, after it the new one is complete. The file aside is one of the run's
// temporary files (run_exit.h), so every end of the run removes it.
#ifndef VELKORAN_FILES_ASIDE_FILE_H_
#define VELKORAN_FILES_ASIDE_FILE_H_

#include <cstddef>
#include <string_view>

#include "files/line_file.h"
#include "text/str255.h"
#include "text/windows_names.h"

// Creates a file aside of `final_name` and opens `file` on it for writing,
// under a name drawn anew (kAsidePrefix, text/windows_names.h). A failure
// ends the run with the fatal report ("Invalid filename" when the name
// aside would not fit, AsideNameFits).
void CreateAside(LineFile& file, const Str255& final_name);

enum class ExistingFile { kReplace, kKeep };

// Closes `file`, opened by CreateAside, and moves it onto `final_name`. An
// entry of that name is replaced with kReplace; with kKeep it stays, the file
// aside is removed and the answer is false. Any other failure ends the run
// with the fatal report, the file aside removed.
bool MoveAsideIn(LineFile& file, const Str255& final_name, ExistingFile existing);

#endif  // VELKORAN_FILES_ASIDE_FILE_H_
