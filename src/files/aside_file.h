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

// The name of a file aside: "velkoran-", six capitals or digits, ".tmp".
inline constexpr std::string_view kAsidePrefix = "velkoran-";
inline constexpr std::size_t kAsideNameSize = 19;

// The folder part of a name: up to its last "\", "/" or ":", or empty.
std::string_view FolderPart(std::string_view name);

// Whether the name of a file aside of `final_name` fits a Str255.
bool AsideNameFits(const Str255& final_name);

// Creates a file aside of `final_name` and opens `file` on it for writing.
// A failure ends the run with the fatal report ("Invalid filename" when the
// name aside would not fit).
void CreateAside(LineFile& file, const Str255& final_name);

enum class ExistingFile { kReplace, kKeep };

// Closes `file`, opened by CreateAside, and moves it onto `final_name`. An
// entry of that name is replaced with kReplace; with kKeep it stays, the file
// aside is removed and the answer is false. Any other failure ends the run
// with the fatal report, the file aside removed.
bool MoveAsideIn(LineFile& file, const Str255& final_name, ExistingFile existing);

#endif  // VELKORAN_FILES_ASIDE_FILE_H_
