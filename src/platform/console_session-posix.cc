// The console session on POSIX systems. A terminal keeps no list of the
// processes that use it, so the tool never counts as having a window of its
// own; Ctrl+C is SIGINT. SIGTERM (a run stopped by another program) and
// SIGHUP (its terminal closed) end the run as Ctrl+C does, as closing the
// console window, logging off and shutting down do on Windows.
#include "platform/console_session.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace platform {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

OutputKind StandardOutputKind() {
  struct stat info;
  if (fstat(STDOUT_FILENO, &info) != 0) return OutputKind::kNone;
  if (S_ISREG(info.st_mode)) return OutputKind::kFile;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return OutputKind::kPipe;
  return isatty(STDOUT_FILENO) ? OutputKind::kConsole : OutputKind::kOther;
}

std::uint32_t ConsoleProcessCount() { return 0; }

bool InteractiveSession() { return true; }

void WaitForKeyPress() {}

void CatchInterrupts() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal that is ignored already (nohup) stays so.
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Reads, writes and the wait for a child go on after the signal.
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
  }
}

bool Interrupted() { return interrupted != 0; }

// SIGINT reaches every process of the terminal's job at once, and is handled
// before a failed write returns: nothing is waited for.
bool InterruptedWithin(unsigned) { return Interrupted(); }

int InterruptedExitStatus() { return 128 + SIGINT; }

}  // namespace platform
