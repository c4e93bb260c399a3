// The standard handles of a helper, handed on to the program it starts as
// they are: STARTF_USESTDHANDLES with the three handles, made inheritable.
#ifndef VELKORAN_TESTS_SUPPORT_WIN_STD_HANDLES_H_
#define VELKORAN_TESTS_SUPPORT_WIN_STD_HANDLES_H_

#include <windows.h>

#include <cstring>

inline STARTUPINFOW StartupWithOwnStandardHandles() {
  STARTUPINFOW startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
      SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
  }
  return startup;
}

#endif  // VELKORAN_TESTS_SUPPORT_WIN_STD_HANDLES_H_
