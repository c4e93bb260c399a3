#include <new>

#include "platform/platform.h"
#include "run/run.h"
#include "text/fatal.h"

int main(int argc, char** argv) {
  std::set_new_handler(FatalOutOfMemory);
  const bool has_argument = argc > 1;
  platform::ExitProcess(RunTool(has_argument, has_argument ? Str255(argv[1]) : Str255()));
}
