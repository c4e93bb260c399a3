// The run's temporary files are made under names drawn at chance, each
// created new, so that two runs never share one: the one source of chance,
// and the one loop that draws names until a file of that name is made.
#ifndef VELKORAN_FILES_TEMPORARY_NAME_H_
#define VELKORAN_FILES_TEMPORARY_NAME_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/platform.h"
#include "text/str255.h"

// A number drawn at chance: seeded once from the clock, the process number
// and where this program was loaded, so that two runs started in the same
// instant draw different ones; xorshift from there.
std::uint32_t NextRandom();
// A whole number from 0 to `count` - 1, each equally likely.
std::uint32_t RandomBelow(std::uint32_t count);

// Creates a file that must be new, `folder` + the name `name_for(attempt)`
// gives (attempt 0, 1, ...), open for writing in `*handle`, and makes it one
// of the run's temporary files (run_exit.h); gives its whole name. A name
// taken is drawn again; so many taken in a row that it is no chance, or any
// other failure, ends the run with the fatal report, which names
// `report_name`, or without one the name last tried.
Str255 CreateRunTemporary(std::string_view folder, const std::function<Str255(int attempt)>& name_for,
                          platform::FileHandle* handle, std::string_view report_name = {});

#endif  // VELKORAN_FILES_TEMPORARY_NAME_H_
