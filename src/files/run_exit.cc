#include "files/run_exit.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/messages.h"
#include "platform/console_session.h"
#include "platform/platform.h"

namespace {

bool key_wait = false;

struct RunTemporary {
  Str255 name;
  // Where the handle that holds it open is kept, while one may.
  const platform::FileHandle* handle = nullptr;
};

// Few at any time: the internal list, and the sublist in hand.
std::vector<RunTemporary> temporaries;

// The registered temporary of that name, or nullptr.
RunTemporary* FindRunTemporary(const Str255& name) {
  for (RunTemporary& temporary : temporaries) {
    if (temporary.name == name) return &temporary;
  }
  return nullptr;
}

}  // namespace

void SetKeyWaitAtExit(bool wait) { key_wait = wait; }

void AddRunTemporary(const Str255& name) {
  if (RunTemporary* known = FindRunTemporary(name)) {
    known->handle = nullptr;
    return;
  }
  temporaries.push_back({name, nullptr});
}

void SetRunTemporaryHandle(const Str255& name, const platform::FileHandle* handle) {
  if (RunTemporary* known = FindRunTemporary(name)) known->handle = handle;
}

void DropRunTemporary(const Str255& name) {
  if (RunTemporary* known = FindRunTemporary(name)) {
    *known = temporaries.back();
    temporaries.pop_back();
  }
}

void DiscardRunTemporary(const Str255& name) {
  if (platform::Remove(name).ok()) DropRunTemporary(name);
}

void ExitRun(int status) {
  // A file still open here (the run ended in the middle of writing it) is
  // closed first: an open file cannot be removed.
  while (!temporaries.empty()) {
    const RunTemporary last = temporaries.back();
    temporaries.pop_back();
    // What it holds unwritten is lost, and a failure to close is not
    // reported: the run is ending already.
    if (last.handle != nullptr && last.handle->value != platform::FileHandle{}.value) {
      (void)platform::Close(*last.handle);
    }
    // Asked once more when it failed: what failed a moment ago may have
    // passed. (The seam waits for a file that another program holds, unless
    // Ctrl+C has come or this run has waited for that file in vain.)
    platform::IoResult removed = platform::Remove(last.name);
    if (!removed.ok() && removed.status != platform::IoStatus::kFileNotFound) removed = platform::Remove(last.name);
    const bool gone = removed.ok() || removed.status == platform::IoStatus::kFileNotFound;
    if (!gone) {
      // Said, so that the user can remove it: the run cannot.
      (void)WriteToConsole(MessageLines(kTemporaryNotDeleted, last.name.view(), {.whole = true}));
    }
  }
  if (key_wait) {
    // The console may be what failed; the prompt is written regardless.
    (void)WriteToConsole(MessageLines(kPressAnyKey, {}, {.empty_after = false, .whole = true}));
    platform::WaitForKeyPress();
  }
  platform::ExitProcess(status);
}
