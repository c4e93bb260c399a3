// The console session of a run: who shares the tool's console, what
// standard output leads to, the wait for a key press, and Ctrl+C.
// console_session-posix.cc and console_session-win32.cc implement it.
//
// A second seam to the operating system, beside platform.h, with a contract
// of its own: it reaches no file, and none of its calls fails. Where the
// system cannot answer, each gives the answer that asks the least of the
// run (no console process list, no session that a user sees, no key to
// wait for).
#ifndef VELKORAN_PLATFORM_CONSOLE_SESSION_H_
#define VELKORAN_PLATFORM_CONSOLE_SESSION_H_

#include <cstdint>

namespace platform {

// What standard output leads to.
enum class OutputKind {
  kConsole,  // a console window or a terminal
  kFile,     // a file on disk
  kPipe,     // another program
  kOther,    // another device, such as NUL
  kNone,     // nothing: no standard output at all
};

OutputKind StandardOutputKind();

// How many processes are attached to the tool's console, the tool included;
// 0 without a console, or where the system keeps no such list (POSIX).
std::uint32_t ConsoleProcessCount();

// Whether the tool runs in a session that a user sees: false for the
// session of services, in which tasks also run that run whether a user is
// logged on or not.
bool InteractiveSession();

// Waits for one key press on the console; keys pressed before are
// discarded, and the shift keys alone are no key press. Gives up at once
// when there is no console to read, or when the console is being closed.
void WaitForKeyPress();

// From the call on, Ctrl+C and Ctrl+Break (on Windows also closing the
// console window, logging off and shutting down; on POSIX also SIGTERM and
// SIGHUP) no longer end the process but set the flag that Interrupted()
// gives. Programs that the tool starts
// keep the usual handling. Where Ctrl+C is ignored already, it stays so.
void CatchInterrupts();
bool Interrupted();
// Interrupted(), or whether Ctrl+C comes within `milliseconds`: where the
// system reports Ctrl+C on a thread of its own (Windows), a program that
// shares the console (a pager at the end of a pipe) may have ended on it
// before the tool has heard of it.
bool InterruptedWithin(unsigned milliseconds);

// The exit status of a program that Ctrl+C has ended: 0xC000013A on Windows
// (-1073741510 as %ERRORLEVEL% shows it), 130 (128 + SIGINT) on POSIX.
int InterruptedExitStatus();

}  // namespace platform

#endif  // VELKORAN_PLATFORM_CONSOLE_SESSION_H_
