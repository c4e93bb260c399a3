#include "files/console_lines.h"

#include <memory>

#include "platform/platform.h"

LineFile& Console() {
  static LineFile console = [] {
    LineFile file;
    file.name = "";
    file.console = true;
    file.handle = platform::StandardOutput();
    file.state = LineFile::State::kWriting;
    // Room for the longest group of lines written together (four of 255
    // bytes and their ends), so that a letter is never split between two
    // writes.
    file.buffer = std::make_unique_for_overwrite<char[]>(2048);
    file.capacity = 2048;
    return file;
  }();
  return console;
}

void WriteConsoleText(std::string_view lines) { WriteEndedLines(Console(), lines); }

void WriteMessage(const Message& message, std::string_view value, MessageLayout layout) {
  WriteConsoleText(MessageLines(message, value, layout));
}

void WriteOwnLine(std::string_view text) { WriteLine(Console(), OwnText(text)); }
