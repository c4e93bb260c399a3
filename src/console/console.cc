#include "console/console.h"

#include <iterator>
#include <string>

#include "text/encoding.h"

namespace {

bool IsAscii(std::string_view text) {
  for (const char byte : text) {
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

// ASCII text is the same bytes and letters on every console. It is written
// without allocating, so that the report of a failed allocation gets out.
platform::IoResult WriteAscii(platform::FileHandle output, bool window, std::string_view text) {
  if (!window) return platform::Write(output, text.data(), text.size());
  char16_t letters[256];
  while (!text.empty()) {
    const std::size_t count = text.size() < std::size(letters) ? text.size() : std::size(letters);
    for (std::size_t i = 0; i < count; ++i) letters[i] = static_cast<char16_t>(text[i]);
    const platform::IoResult written = platform::WriteConsoleWindow(output, std::u16string_view(letters, count));
    if (!written.ok()) return written;
    text.remove_prefix(count);
  }
  return {};
}

}  // namespace

platform::IoResult WriteToConsole(std::string_view text) {
  const platform::FileHandle output = platform::StandardOutput();
  // Asked once: what standard output is does not change during a run.
  static const bool window = platform::IsConsoleWindow(output);
  if (IsAscii(text)) return WriteAscii(output, window, text);
  if (window) return platform::WriteConsoleWindow(output, ConsoleLetters(text));
  const std::string bytes = ConsoleBytes(text, platform::ConsoleCodePage());
  return platform::Write(output, bytes.data(), bytes.size());
}
