// The two requests that need no file and no MAME: the help and the version.
#ifndef VELKORAN_RUN_HELP_H_
#define VELKORAN_RUN_HELP_H_

#include "text/str255.h"

// "/?", "-?", "-h", "/h", "-help" and "--help", letters in any case.
bool IsHelpOption(const Str255& argument);
// "--version" and "-version", letters in any case.
bool IsVersionOption(const Str255& argument);

// What the help prints after the usage text: the ways to run the tool, the
// files it keeps in the current folder and where its guide is.
void PrintHelpSummary();

#endif  // VELKORAN_RUN_HELP_H_
