/*
 * Tells the help and version arguments apart from others by lowering ASCII letters and matching
 * fixed spellings, and prints the help summary line by line.
 */
#include "run/help.h"

#include <cstddef>
#include <string_view>

#include "files/console_lines.h"
#include "files/line_file.h"
#include "text/ascii_case.h"

namespace {

constexpr std::string_view kHelpOptions[] = {"/?", "-?", "-h", "/h", "-help", "--help"};
constexpr std::string_view kVersionOptions[] = {"--version", "-version"};


template <std::size_t N>
bool IsOneOf(const Str255& argument, const std::string_view (&options)[N]) {
  // Every spelling in the lists is lower case, so lowering the argument once lets "/H" match "/h".
  const Str255 lower = ToLowerAscii(argument);
  for (std::string_view option : options) {
    if (lower == option) return true;
  }
  return false;
}

}  // namespace

bool IsHelpOption(const Str255& argument) { return IsOneOf(argument, kHelpOptions); }

bool IsVersionOption(const Str255& argument) { return IsOneOf(argument, kVersionOptions); }

void PrintHelpSummary() {
  for (std::string_view line : kHelpSummaryLines) WriteOwnLine(line);
}
