#include "console/console.h"

#include <string>

#include "text/encoding.h"

platform::IoResult WriteToConsole(std::string_view text) {
  const platform::FileHandle output = platform::StandardOutput();
  // Asked once: what standard output is does not change during a run.
  static const bool window = platform::IsConsoleWindow(output);
  if (window) return platform::WriteConsoleWindow(output, ConsoleLetters(text));
  const std::string bytes = ConsoleBytes(text, platform::ConsoleCodePage());
  return platform::Write(output, bytes.data(), bytes.size());
}
