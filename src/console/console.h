// The console: every byte for standard output or the console window passes
// here, and goes out as the console takes it. Text arrives as UTF-8, the
// tool's own texts with the bytes of code page 850 in them (OwnText,
// console/messages.h): a console window gets the letters themselves, those
// bytes as the letters of 850 whatever the console's code page; a file or a
// pipe gets bytes of the console's code page, a letter that the page lacks
// as "?", and the tool's own bytes as they stand, or all of it as UTF-8
// where the console's code page is 65001 (ConsoleLetters, ConsoleBytes).
#ifndef VELKORAN_CONSOLE_CONSOLE_H_
#define VELKORAN_CONSOLE_CONSOLE_H_

#include <string_view>

#include "platform/platform.h"

// Writes `text` to standard output in one write, converted for the console.
// Ends nothing when it fails: the caller decides.
platform::IoResult WriteToConsole(std::string_view text);

#endif  // VELKORAN_CONSOLE_CONSOLE_H_
