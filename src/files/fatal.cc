#include "files/fatal.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/messages.h"
#include "files/run_exit.h"
#include "platform/console_session.h"

namespace {

Str255 Hex8(std::uintptr_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  Str255 hex("0x");
  for (int shift = 28; shift >= 0; shift -= 4) hex.Append(kDigits[(value >> shift) & 0xF]);
  return hex;
}

Str255 AtLeastThreeDigits(std::uint32_t number) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  Str255 text;
  for (int pad = count; pad < 3; ++pad) text.Append('0');
  while (count > 0) text.Append(digits[--count]);
  return text;
}

void WriteReportLine(const Str255& line) {
  // The console may be what failed; the report is written regardless.
  const Str255 ended = line + "\r\n";
  (void)WriteToConsole(ended.view());
}

// The lines that name the failed file, whole, however long its name.
void WriteFileLines(std::string_view file) {
  if (file.empty()) return;
  (void)WriteToConsole(MessageLines(kFileFailed, file, {.empty_before = false, .empty_after = false, .whole = true}));
}

[[noreturn]] void Report(const Str255& message) {
  // A code address and one trace line, in the customary shape.
  const auto here = reinterpret_cast<std::uintptr_t>(&Report);
  const auto caller = reinterpret_cast<std::uintptr_t>(&FatalError);
  WriteReportLine("An unhandled exception occurred at " + Hex8(here) + " :");
  WriteReportLine(message);
  WriteReportLine("  " + Hex8(caller));
  WriteReportLine("");
  ExitRun(kFatalExitStatus);
}

}  // namespace

Str255 FailureMessage(const platform::IoResult& failure) {
  using platform::IoStatus;
  switch (failure.status) {
    case IoStatus::kFileNotFound: return "File not found";
    case IoStatus::kInvalidFilename: return "Invalid filename";
    case IoStatus::kTooManyOpenFiles: return "Too many open files";
    case IoStatus::kAccessDenied: return "Access denied";
    case IoStatus::kInvalidHandle: return "Invalid file handle";
    case IoStatus::kDiskFull: return "Disk Full";
    // A name that must be new is taken: Windows' number for it, on every
    // system, as the report has always shown it.
    case IoStatus::kFileExists: return "Unknown Run-Time error : 080";
    case IoStatus::kOk:
    case IoStatus::kOther:
    case IoStatus::kInterrupted: break;
  }
  return "Unknown Run-Time error : " + AtLeastThreeDigits(failure.code);
}

void FatalError(const platform::IoResult& failure, std::string_view file) {
  if (failure.status == platform::IoStatus::kInterrupted) {
    // Written as the report is: a console that fails now changes nothing.
    (void)WriteToConsole(MessageLines(kInterrupted));
    ExitRun(platform::InterruptedExitStatus());
  }
  WriteFileLines(file);
  Report(FailureMessage(failure));
}

void FatalOutOfMemory() { Report("Out of memory"); }
