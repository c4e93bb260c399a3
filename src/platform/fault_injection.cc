/*
 * Counts every call of the seam in one plan per process, read once from environment variables, and
 * makes exactly one chosen call fail. Plan builds that plan on first use. InjectedFault then
 * raises the count, appends "N call name" to the log when one was opened, and gives the error
 * number only when the count equals the planned call number. On POSIX the log is written with open
 * and write, and errno is kept as it was.
 */
#include "platform/fault_injection.h"

#ifdef VELKORAN_FAULT_INJECTION
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <cstdlib>
#include <string>

namespace platform {
namespace {

#ifdef _WIN32
// The log is written with the system's own calls, which count for nothing;
// the last error of the call that is logged stays as it was.
using LogFile = HANDLE;
const LogFile kNoLog = INVALID_HANDLE_VALUE;
constexpr const char* kErrorVariable = "VELKORAN_FAULT_ERROR";
constexpr int kDefaultError = ERROR_IO_DEVICE;

LogFile OpenLog(const char* name) {
  const DWORD error = ::GetLastError();
  const LogFile log = ::CreateFileA(name, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ::SetLastError(error);
  return log;
}

void AppendToLog(LogFile log, const std::string& line) {
  const DWORD error = ::GetLastError();
  DWORD written = 0;
  (void)::WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  ::SetLastError(error);
}
#else
using LogFile = int;
constexpr LogFile kNoLog = -1;
constexpr const char* kErrorVariable = "VELKORAN_FAULT_ERRNO";
constexpr int kDefaultError = EIO;

// O_APPEND makes each write go to the file's current end; O_CLOEXEC keeps started programs from
// inheriting the descriptor.
LogFile OpenLog(const char* name) { return open(name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666); }

void AppendToLog(LogFile log, const std::string& line) {
  // Saved and restored so that the caller still sees the errno of the call being logged.
  const int error = errno;
  (void)!write(log, line.data(), line.size());
  errno = error;
}
#endif

struct FaultPlan {
  LogFile log = kNoLog;
  unsigned long at = 0;  // 0: no call fails
  int error = kDefaultError;
  unsigned long calls = 0;
};

FaultPlan& Plan() {
  // A function-local static is built once, on the first call, so the environment is read only
  // then.
  static FaultPlan plan = [] {
    FaultPlan made;
    if (const char* log = std::getenv("VELKORAN_FAULT_LOG")) made.log = OpenLog(log);
    // A value that is not a number gives 0, which fails no call.
    if (const char* at = std::getenv("VELKORAN_FAULT_AT")) made.at = std::strtoul(at, nullptr, 10);
    if (const char* error = std::getenv(kErrorVariable)) made.error = std::atoi(error);
    return made;
  }();
  return plan;
}

}  // namespace

int InjectedFault(std::string_view call, std::string_view name) {
  FaultPlan& plan = Plan();
  // Raised before the comparison, so the first call is number 1 and VELKORAN_FAULT_AT=0 matches
  // none.
  ++plan.calls;
  if (plan.log != kNoLog) {
    AppendToLog(plan.log, std::to_string(plan.calls) + " " + std::string(call) + " " + std::string(name) + "\n");
  }
  // With VELKORAN_FAULT_AT=3 only the third call gets plan.error; every other call gets 0.
  return plan.calls == plan.at ? plan.error : 0;
}

}  // namespace platform
#endif
