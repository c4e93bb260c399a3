// The wait for a file that another program holds for a moment (a virus
// scanner checking a file just written, the search indexer, a sync client,
// a program reading it): a call that failed only for that is tried again
// after growing pauses, about one second in all for a file. Only the seam's
// twins use it, where the system's answer tells a held file from any other
// failure.
#ifndef VELKORAN_PLATFORM_HELD_FILE_H_
#define VELKORAN_PLATFORM_HELD_FILE_H_

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// The pauses between the tries, in milliseconds: short ones first, for the
// holds of a few milliseconds that scanners and indexers make, then longer
// ones up to about a second in all (1031 ms), after which the file counts as
// held for good.
inline constexpr unsigned kHeldFilePauses[] = {1, 10, 20, 40, 80, 160, 320, 400};

// The tries of one call on one file.
class HeldFileWait {
 public:
  explicit HeldFileWait(std::string_view name);
  // After a try that found the file held: waits for the next pause and
  // gives true when the call is to be tried again. False when the pauses
  // are spent, or at once for a file that a call of this run has waited
  // for in vain already (a run waits about a second at most for one file),
  // or once Ctrl+C has come: the run is ending then, and waits no more.
  bool Again();
  // What the call gives when Again() said no: `held` as the system gave it,
  // or kInterrupted after Ctrl+C.
  IoResult GivenUp(const IoResult& held) const;

 private:
  std::string name_;
  unsigned tried_ = 0;
};

// Makes `call` (IoResult(bool* held), which sets *held when the file was
// held) until it succeeds, fails otherwise, or the wait is given up.
template <typename Call>
IoResult RetryWhileHeld(std::string_view name, Call call) {
  HeldFileWait wait(name);
  for (;;) {
    bool held = false;
    const IoResult result = call(&held);
    if (!held) return result;
    if (!wait.Again()) return wait.GivenUp(result);
  }
}

}  // namespace platform

#endif  // VELKORAN_PLATFORM_HELD_FILE_H_
