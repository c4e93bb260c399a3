#include <new>

#include "files/fatal.h"
#include "files/run_exit.h"
#include "platform/platform.h"
#include "run/own_window.h"
#include "run/run.h"

// Builds with AddressSanitizer look for leaks when a run reaches its end:
// ExitProcess skips the exit handlers in which the leak checker would run.
// A run ended by the fatal report cleans nothing up and is not checked.
#if defined(__SANITIZE_ADDRESS__) && defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define VELKORAN_LEAK_CHECKED
#endif
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VELKORAN_LEAK_CHECKED
#endif
#endif

// Windows' entry point takes the arguments in UTF-16 (wmain, with any C
// runtime); POSIX's in the bytes they are.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  std::set_new_handler(FatalOutOfMemory);
  StartConsoleSession();
  Str255 argument;
  const bool has_argument = platform::FirstArgument(argc, argv, &argument);
  const int status = RunTool(has_argument, argument);
#ifdef VELKORAN_LEAK_CHECKED
  __lsan_do_leak_check();
#endif
  ExitRun(status);
}
