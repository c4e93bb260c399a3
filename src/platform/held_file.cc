#include "platform/held_file.h"

#include <chrono>
#include <iterator>
#include <thread>

#include "platform/console_session.h"

namespace platform {
namespace {

// The last file waited for in vain.
std::string& GivenUpName() {
  static std::string name;
  return name;
}

// Sleeps in short steps, so that Ctrl+C is heard within one.
void Pause(unsigned milliseconds) {
  constexpr unsigned kStep = 20;
  while (milliseconds > 0 && !Interrupted()) {
    const unsigned step = milliseconds < kStep ? milliseconds : kStep;
    std::this_thread::sleep_for(std::chrono::milliseconds(step));
    milliseconds -= step;
  }
}

}  // namespace

HeldFileWait::HeldFileWait(std::string_view name) : name_(name) {}

bool HeldFileWait::Again() {
  if (Interrupted() || name_ == GivenUpName()) return false;
  if (tried_ == std::size(kHeldFilePauses)) {
    GivenUpName() = name_;
    return false;
  }
  Pause(kHeldFilePauses[tried_++]);
  return !Interrupted();
}

IoResult HeldFileWait::GivenUp(const IoResult& held) const {
  if (Interrupted()) return {IoStatus::kInterrupted, 0};
  return held;
}

}  // namespace platform
