// The console's lines: standard output as a line file, and the tool's
// messages written to it. A write that fails ends the run with the fatal
// report, or as Ctrl+C ends it when Ctrl+C took the console's reader away.
#ifndef VELKORAN_FILES_CONSOLE_LINES_H_
#define VELKORAN_FILES_CONSOLE_LINES_H_

#include <string_view>

#include "console/messages.h"
#include "files/line_file.h"

// Standard output, open for writing for the whole run. Its lines are UTF-8
// (the tool's own texts as OwnText gives them) and go out as the console
// takes them (console/console.h).
LineFile& Console();

// Lines on the console, each ended by CR LF, written out together with one
// write: nothing comes between them that the console could show.
void WriteConsoleText(std::string_view lines);

// `message` in its layout (MessageLines); "%s" in it is `value`.
void WriteMessage(const Message& message, std::string_view value = {}, MessageLayout layout = {});
// A line of the tool's own text (OwnText).
void WriteOwnLine(std::string_view text);

#endif  // VELKORAN_FILES_CONSOLE_LINES_H_
