// Failures made to order, for the tests that fail each file-system call of
// the seam in turn, as SQLite's I/O-error tests and LevelDB's fault
// injection do. Only the test build's velkoran_faults has it (compiled with
// VELKORAN_FAULT_INJECTION); in the tool itself it counts nothing and every
// call goes through.
//
// The test build reads three environment variables once:
//   VELKORAN_FAULT_LOG    a file that gets one line per call, "N call name"
//   VELKORAN_FAULT_AT     the number N of the call that must fail (from 1)
//   VELKORAN_FAULT_ERRNO  the errno value it fails with (EIO when unset)
#ifndef VELKORAN_PLATFORM_FAULT_INJECTION_H_
#define VELKORAN_PLATFORM_FAULT_INJECTION_H_

#include <string_view>

namespace platform {

#ifdef VELKORAN_FAULT_INJECTION
// Counts one file-system call of the seam, `call` on `name`; gives the errno
// value with which it must fail, or 0 when it goes through.
int InjectedFault(std::string_view call, std::string_view name);
#else
inline int InjectedFault(std::string_view, std::string_view) { return 0; }
#endif

}  // namespace platform

#endif  // VELKORAN_PLATFORM_FAULT_INJECTION_H_
