#include "text/run_exit.h"

#include <string_view>

#include "platform/console_session.h"
#include "platform/platform.h"

namespace {

bool key_wait = false;

}  // namespace

void SetKeyWaitAtExit(bool wait) { key_wait = wait; }

void ExitRun(int status) {
  if (key_wait) {
    constexpr std::string_view kPrompt =
        "\r\nPulsa una tecla para cerrar esta ventana.\r\nPress any key to close this window.\r\n";
    // The console may be what failed; the prompt is written regardless.
    (void)platform::Write(platform::StandardOutput(), kPrompt.data(), kPrompt.size());
    platform::WaitForKeyPress();
  }
  platform::ExitProcess(status);
}
