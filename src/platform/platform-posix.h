// What the POSIX seam keeps to itself but its tests reach.
#ifndef VELKORAN_PLATFORM_PLATFORM_POSIX_H_
#define VELKORAN_PLATFORM_PLATFORM_POSIX_H_

#include <string>

#include "platform/platform.h"

namespace platform {

// The failure an errno amounts to, for the file system name `native` (in
// "/" form; "" when no name is involved).
IoResult FromErrno(int error, const std::string& native);

}  // namespace platform

#endif  // VELKORAN_PLATFORM_PLATFORM_POSIX_H_
