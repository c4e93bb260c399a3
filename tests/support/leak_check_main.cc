// The tool's run behind a main that returns its status, for LeakSanitizer:
// the tool itself ends with _exit, which skips the leak check at exit.
#include <new>

#include "run/run.h"
#include "text/fatal.h"

int main(int argc, char** argv) {
  std::set_new_handler(FatalOutOfMemory);
  const bool has_argument = argc > 1;
  return RunTool(has_argument, has_argument ? Str255(argv[1]) : Str255());
}
