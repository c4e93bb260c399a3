/*
 * Checks WindowIsItsOwn against a table of ways the tool is started, each with its console facts
 * and expected answer; only the Explorer case, one process on a console that is the output in a
 * user's session, expects true.
 */
#include "run/own_window.h"

#include <gtest/gtest.h>

namespace {

using platform::OutputKind;

TEST(OwnWindow, OnlyAConsoleOfItsOwnThatAUserSees) {
  struct Case {
    const char* how_started;
    ConsoleFacts facts;
    bool own;
  };
  const Case cases[] = {
      {"double click in Explorer", {1, OutputKind::kConsole, true}, true},
      {"from cmd.exe or PowerShell", {2, OutputKind::kConsole, true}, false},
      {"from a batch file run by a double click", {3, OutputKind::kConsole, true}, false},
      {"own console, output into a file", {1, OutputKind::kFile, true}, false},
      {"own console, output into a pipe", {1, OutputKind::kPipe, true}, false},
      {"own console, output into NUL", {1, OutputKind::kOther, true}, false},
      {"own console, no output", {1, OutputKind::kNone, true}, false},
      {"no console, or POSIX", {0, OutputKind::kConsole, true}, false},
      {"task in the session of services", {1, OutputKind::kConsole, false}, false},
  };
  for (const Case& c : cases) {
    // The row's description labels any failed expectation, so a failure points to its row.
    SCOPED_TRACE(c.how_started);
    EXPECT_EQ(WindowIsItsOwn(c.facts), c.own);
  }
}

}  // namespace
