#include "files/run_exit.h"

#include <iterator>
#include <string>
#include <string_view>

#include "platform/console_session.h"
#include "platform/platform.h"

namespace {

bool key_wait = false;

struct RunTemporary {
  Str255 name;
  LineFile* file = nullptr;
};

// Few at any time: the internal list, and the sublist in hand.
RunTemporary temporaries[4];
int temporary_count = 0;

// The registered temporary of that name, or nullptr.
RunTemporary* FindRunTemporary(const Str255& name) {
  for (int i = 0; i < temporary_count; ++i) {
    if (temporaries[i].name == name) return &temporaries[i];
  }
  return nullptr;
}

}  // namespace

void SetKeyWaitAtExit(bool wait) { key_wait = wait; }

void AddRunTemporary(const Str255& name, LineFile* file) {
  if (RunTemporary* known = FindRunTemporary(name)) {
    known->file = file;
    return;
  }
  if (temporary_count == static_cast<int>(std::size(temporaries))) return;
  temporaries[temporary_count++] = {name, file};
}

void SetRunTemporaryFile(const Str255& name, LineFile* file) {
  if (RunTemporary* known = FindRunTemporary(name)) known->file = file;
}

void DropRunTemporary(const Str255& name) {
  if (RunTemporary* known = FindRunTemporary(name)) *known = temporaries[--temporary_count];
}

bool IsRunTemporary(const Str255& name) { return FindRunTemporary(name) != nullptr; }

void ExitRun(int status) {
  // A file still open here (the run ended in the middle of writing it) is
  // closed first: an open file cannot be removed.
  while (temporary_count > 0) {
    RunTemporary& last = temporaries[--temporary_count];
    if (last.file != nullptr && last.file->state != LineFile::State::kClosed) {
      last.file->state = LineFile::State::kClosed;
      (void)platform::Close(last.file->handle);
    }
    // Asked once more when it failed: what failed a moment ago may have
    // passed. (The seam waits for a file that another program holds.)
    platform::IoResult removed = platform::Remove(last.name);
    if (!removed.ok() && removed.status != platform::IoStatus::kFileNotFound) removed = platform::Remove(last.name);
    const bool gone = removed.ok() || removed.status == platform::IoStatus::kFileNotFound;
    if (!gone) {
      // Said, so that the user can remove it: the run cannot.
      const std::string lines = "\r\nNo se ha podido borrar el archivo temporal " + std::string(last.name.view()) +
                                ".\r\nThe temporary file " + std::string(last.name.view()) +
                                " could not be deleted.\r\n\r\n";
      (void)platform::Write(platform::StandardOutput(), lines.data(), lines.size());
    }
  }
  if (key_wait) {
    constexpr std::string_view kPrompt =
        "\r\nPulsa una tecla para cerrar esta ventana.\r\nPress any key to close this window.\r\n";
    // The console may be what failed; the prompt is written regardless.
    (void)platform::Write(platform::StandardOutput(), kPrompt.data(), kPrompt.size());
    platform::WaitForKeyPress();
  }
  platform::ExitProcess(status);
}
