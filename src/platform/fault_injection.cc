#include "platform/fault_injection.h"

#ifdef VELKORAN_FAULT_INJECTION
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

struct FaultPlan {
  int log = -1;
  unsigned long at = 0;  // 0: no call fails
  int error = EIO;
  unsigned long calls = 0;
};

FaultPlan& Plan() {
  static FaultPlan plan = [] {
    FaultPlan made;
    if (const char* log = std::getenv("VELKORAN_FAULT_LOG")) {
      made.log = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    }
    if (const char* at = std::getenv("VELKORAN_FAULT_AT")) made.at = std::strtoul(at, nullptr, 10);
    if (const char* error = std::getenv("VELKORAN_FAULT_ERRNO")) made.error = std::atoi(error);
    return made;
  }();
  return plan;
}

}  // namespace

int InjectedFault(std::string_view call, std::string_view name) {
  FaultPlan& plan = Plan();
  ++plan.calls;
  if (plan.log >= 0) {
    const std::string line = std::to_string(plan.calls) + " " + std::string(call) + " " + std::string(name) + "\n";
    (void)!write(plan.log, line.data(), line.size());
  }
  return plan.calls == plan.at ? plan.error : 0;
}

}  // namespace platform
#endif
