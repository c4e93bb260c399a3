// Failures made to order, for the tests that fail each call of the seam in
// turn, as SQLite's I/O-error tests and LevelDB's fault injection do. Only
// the test build velkoran_faults has it (compiled with
// VELKORAN_FAULT_INJECTION); in the tool itself it counts nothing and every
// call goes through.
//
// The test build reads three environment variables once:
//   VELKORAN_FAULT_LOG    a file that gets one line per call, "N call name"
//   VELKORAN_FAULT_AT     the number N of the call that must fail (from 1);
//                         0 or unset fails none
//   VELKORAN_FAULT_ERRNO  POSIX: the errno value it fails with (EIO when
//                         unset)
//   VELKORAN_FAULT_ERROR  Windows: the Windows error number it fails with
//                         (ERROR_IO_DEVICE, 1117, when unset)
// POSIX counts the file-system calls and the writes to standard output;
// Windows counts every call to the file system, the console and the child
// process, those made while waiting for a held file included.
#ifndef VELKORAN_PLATFORM_FAULT_INJECTION_H_
#define VELKORAN_PLATFORM_FAULT_INJECTION_H_

#include <string_view>

namespace platform {

#ifdef VELKORAN_FAULT_INJECTION
// Counts one call of the seam, `call` on `name`; gives the error number
// (errno, or Windows' error code) with which it must fail, or 0 when it
// goes through.
int InjectedFault(std::string_view call, std::string_view name);
#else
inline int InjectedFault(std::string_view, std::string_view) { return 0; }
#endif

}  // namespace platform

#endif  // VELKORAN_PLATFORM_FAULT_INJECTION_H_
