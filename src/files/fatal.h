// The one way a failed file operation, or a failed allocation, ends a run:
// a report on standard output and exit status 217, after which the run's
// temporary files are removed and nothing else is cleaned up.
#ifndef VELKORAN_FILES_FATAL_H_
#define VELKORAN_FILES_FATAL_H_

#include <string_view>

#include "platform/platform.h"
#include "text/str255.h"

inline constexpr int kFatalExitStatus = 217;

// The report's message line for a failure.
Str255 FailureMessage(const platform::IoResult& failure);

// `file` names the file whose operation failed, as the run formed its name
// from the settings (such as ..\dest\galaxian.lst): two lines name it
// right before the report, none when it is empty (the console, memory). A
// failure that Ctrl+C caused (kInterrupted) gets no report: the run ends as
// Ctrl+C ends it elsewhere.
[[noreturn]] void FatalError(const platform::IoResult& failure, std::string_view file);
[[noreturn]] void FatalOutOfMemory();

#endif  // VELKORAN_FILES_FATAL_H_
