// Whether the tool's console window is its own: made for this run alone, as
// when velkoran.exe is started from Explorer, and so closed the moment the
// run ends. Such a run ends by asking for a key press, so that its lines
// can be read.
#ifndef VELKORAN_RUN_OWN_WINDOW_H_
#define VELKORAN_RUN_OWN_WINDOW_H_

#include <cstdint>

#include "platform/console_session.h"

// What the decision rests on, as the platform tells it.
struct ConsoleFacts {
  std::uint32_t process_count = 0;  // processes on the tool's console, the tool included
  platform::OutputKind output = platform::OutputKind::kNone;
  bool interactive_session = false;
};

// True when the console holds the tool alone, standard output is that
// console and a user can see it. A console shared with cmd.exe, PowerShell
// or a batch file, standard output into a file or a pipe, no console at all
// and the session of services give false.
bool WindowIsItsOwn(const ConsoleFacts& facts);

// Catches Ctrl+C and sets whether the run's end asks for a key press. Called
// once, before anything is printed.
void StartConsoleSession();

#endif  // VELKORAN_RUN_OWN_WINDOW_H_
