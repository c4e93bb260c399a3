#include "files/line_file.h"

#include <cstring>
#include <string>

#include "console/console.h"
#include "files/fatal.h"
#include "files/run_exit.h"
#include "platform/console_session.h"
#include "text/encoding.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kEndOfFileMark = 0x1A;
// How long a failed console write waits for a Ctrl+C that may have ended the
// console's reader, before it counts as the failure it is.
constexpr unsigned kInterruptWaitMilliseconds = 250;

void CheckState(const LineFile& file, LineFile::State wanted) {
  if (file.state != wanted) FatalError({platform::IoStatus::kInvalidHandle}, file.report_name.view());
}

void Attach(LineFile& file, const Str255& name, platform::FileHandle handle, LineFile::State state) {
  file.name = name;
  file.report_name = name;
  file.handle = handle;
  file.state = state;
  // A file that already has a buffer keeps it, whatever its size: tests
  // give small ones to make lines and end marks straddle refills.
  if (file.buffer == nullptr) {
    file.buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    file.capacity = kBufferSize;
  }
  file.position = 0;
  file.filled = 0;
  file.drained = false;
}

// The first CR or LF in [start, stop), or stop.
const char* FindLineEnd(const char* start, const char* stop) {
  const std::size_t size = static_cast<std::size_t>(stop - start);
  const void* line_feed = std::memchr(start, '\n', size);
  const char* limit = line_feed != nullptr ? static_cast<const char*>(line_feed) : stop;
  const void* carriage_return = std::memchr(start, '\r', static_cast<std::size_t>(limit - start));
  return carriage_return != nullptr ? static_cast<const char*>(carriage_return) : limit;
}

// Makes sure a byte is buffered unless the file is exhausted; false at the end.
bool Refill(LineFile& file) {
  if (file.position < file.filled) return true;
  if (file.drained) return false;
  std::size_t got = 0;
  const platform::IoResult result = platform::Read(file.handle, file.buffer.get(), file.capacity, &got);
  if (!result.ok()) FatalError(result, file.report_name.view());
  file.position = 0;
  file.filled = got;
  if (got == 0) file.drained = true;
  return got != 0;
}

void Flush(LineFile& file) {
  if (file.position == 0) return;
  const platform::IoResult result =
      file.console ? WriteToConsole(std::string_view(file.buffer.get(), file.position))
                   : platform::Write(file.handle, file.buffer.get(), file.position);
  file.position = 0;
  if (result.ok()) return;
  // After Ctrl+C the console's reader may have gone with it (a pager in a
  // pipe): the run still ends as interrupted.
  if (file.console && platform::InterruptedWithin(kInterruptWaitMilliseconds)) {
    ExitRun(platform::InterruptedExitStatus());
  }
  FatalError(result, file.report_name.view());
}

void Put(LineFile& file, const char* bytes, std::size_t size) {
  while (size > 0) {
    if (file.position == file.capacity) Flush(file);
    const std::size_t take = std::min(size, file.capacity - file.position);
    std::memcpy(file.buffer.get() + file.position, bytes, take);
    file.position += take;
    bytes += take;
    size -= take;
  }
}

platform::IoResult Open(LineFile& file, const Str255& name) {
  platform::FileHandle handle;
  const platform::IoResult result = platform::OpenForReading(name, &handle);
  if (result.ok()) Attach(file, name, handle, LineFile::State::kReading);
  return result;
}

}  // namespace

void OpenForReading(LineFile& file, const Str255& name) {
  const platform::IoResult result = Open(file, name);
  if (!result.ok()) FatalError(result, name.view());
}

void OpenToReadOnce(LineFile& file, const Str255& name) {
  platform::FileHandle handle;
  const platform::IoResult result = platform::OpenToReadAndDiscard(name, &handle);
  if (!result.ok()) FatalError(result, name.view());
  Attach(file, name, handle, LineFile::State::kReading);
}

bool OpenIfThere(LineFile& file, const Str255& name) {
  const platform::IoResult result = Open(file, name);
  if (result.ok()) return true;
  if (result.missing) return false;
  FatalError(result, name.view());
}

bool TryOpenUserFile(LineFile& file, const Str255& name) {
  if (!OpenIfThere(file, name)) return false;
  std::string bytes;
  while (Refill(file)) {
    bytes.append(file.buffer.get() + file.position, file.filled - file.position);
    file.position = file.filled;
  }
  const std::string text = DecodeUserText(bytes, platform::AnsiCodePage());
  // The text takes the place of the file's bytes: lines are read from it.
  file.buffer = std::make_unique_for_overwrite<char[]>(text.size() + 1);
  file.capacity = text.size() + 1;
  std::memcpy(file.buffer.get(), text.data(), text.size());
  file.position = 0;
  file.filled = text.size();
  file.drained = true;
  return true;
}

void AttachForWriting(LineFile& file, const Str255& name, platform::FileHandle handle) {
  Attach(file, name, handle, LineFile::State::kWriting);
}

Str255 ReadLine(LineFile& file) {
  CheckState(file, LineFile::State::kReading);
  // The line: bytes up to the first CR or LF; past 255 they are skipped. A
  // letter's worth more is gathered, whatever refills it takes, so that the
  // cut sees the letter the limit falls into.
  char head[Str255::kCapacity + 3];
  std::size_t kept = 0;
  while (Refill(file)) {
    const char* start = file.buffer.get() + file.position;
    const char* stop = file.buffer.get() + file.filled;
    const char* end = FindLineEnd(start, stop);
    const auto length = static_cast<std::size_t>(end - start);
    const std::size_t take = std::min(length, sizeof head - kept);
    std::memcpy(head + kept, start, take);
    kept += take;
    file.position += length;
    if (end != stop) break;
  }
  const std::string_view text(head, kept);
  const Str255 line(text.substr(0, LetterSafeCut(text, Str255::kCapacity)));
  // The line end: LF, or CR with one LF right after it.
  if (Refill(file)) {
    const char ending = file.buffer[file.position++];
    if (ending == '\r' && Refill(file) && file.buffer[file.position] == '\n') ++file.position;
  }
  return line;
}

std::string_view ReadLineView(LineFile& file, Str255& gathered) {
  CheckState(file, LineFile::State::kReading);
  if (file.position < file.filled) {
    const char* start = file.buffer.get() + file.position;
    const char* stop = file.buffer.get() + file.filled;
    const char* end = FindLineEnd(start, stop);
    // The line and its whole end are buffered: a LF, or a CR with the byte
    // after it.
    if (end != stop && (*end == '\n' || end + 1 != stop)) {
      const std::size_t length = static_cast<std::size_t>(end - start);
      file.position += length + 1;
      if (*end == '\r' && end[1] == '\n') ++file.position;
      return std::string_view(start, LetterSafeCut(std::string_view(start, length), Str255::kCapacity));
    }
  }
  gathered = ReadLine(file);
  return gathered.view();
}

bool AtEndOfFile(LineFile& file) {
  CheckState(file, LineFile::State::kReading);
  return !Refill(file) || file.buffer[file.position] == kEndOfFileMark;
}

void WriteLine(LineFile& file, const Str255& text) {
  CheckState(file, LineFile::State::kWriting);
  Put(file, text.data(), text.size());
  Put(file, "\r\n", 2);
  if (file.console) Flush(file);
}

void WriteEndedLines(LineFile& file, std::string_view lines) {
  CheckState(file, LineFile::State::kWriting);
  Put(file, lines.data(), lines.size());
  if (file.console) Flush(file);
}

void CloseFile(LineFile& file) {
  if (file.state == LineFile::State::kClosed) FatalError({platform::IoStatus::kInvalidHandle}, file.report_name.view());
  if (file.state == LineFile::State::kWriting) Flush(file);
  file.state = LineFile::State::kClosed;
  // Forgotten before it is closed: whoever keeps a pointer to it (the run's
  // temporary files) never closes it twice, even when the close fails.
  const platform::FileHandle handle = file.handle;
  file.handle = {};
  const platform::IoResult result = platform::Close(handle);
  if (!result.ok()) FatalError(result, file.report_name.view());
}

