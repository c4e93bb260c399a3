// The run: one pass from the start-up header to the exit status.
#ifndef VELKORAN_RUN_RUN_H_
#define VELKORAN_RUN_RUN_H_

#include "text/str255.h"

inline constexpr int kExitDone = 0;
inline constexpr int kExitMissing = 1;

// Runs the tool with its first command-line argument, if any; gives the exit
// status.
int RunTool(bool has_argument, const Str255& argument);

#endif  // VELKORAN_RUN_RUN_H_
