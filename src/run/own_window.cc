/*
 * Gathers the console's facts once at start-up, after catching Ctrl+C, and has the run end with a
 * key press only when all three hold.
 */
#include "run/own_window.h"

#include "files/run_exit.h"

bool WindowIsItsOwn(const ConsoleFacts& facts) {
  return facts.process_count == 1 && facts.output == platform::OutputKind::kConsole && facts.interactive_session;
}

void StartConsoleSession() {
  platform::CatchInterrupts();
  const ConsoleFacts facts{platform::ConsoleProcessCount(), platform::StandardOutputKind(),
                           platform::InteractiveSession()};
  SetKeyWaitAtExit(WindowIsItsOwn(facts));
}
