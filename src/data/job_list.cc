/*
 * Reads job list entries one line at a time, trimming end blanks and tabs and lowering ASCII
 * letters so that each matches a command-line driver name. OpenJobList must succeed before
 * NextJobEntry reads.
 */
#include "data/job_list.h"

#include <string_view>

#include "listing/listing_index.h"
#include "text/ascii_case.h"

namespace {

// Blanks and tabs, which editors and scripts leave at either end of a name.
constexpr std::string_view kNameBlanks = " \t";

}  // namespace

std::string_view WithoutEndBlanks(std::string_view name) {
  const std::size_t start = name.find_first_not_of(kNameBlanks);
  if (start == std::string_view::npos) return {};
  // Once start is found, a last non-blank exists too: for " \tab " start is 2, the last non-blank
  // is 3, and the length is 2.
  return name.substr(start, name.find_last_not_of(kNameBlanks) - start + 1);
}

Str255 JobEntry(const DefaultDriver& row) { return Str255(row.driver); }

bool OpenJobList(LineFile& jobs) { return TryOpenUserFile(jobs, kJobListName); }

bool NextJobEntry(LineFile& jobs, bool classic, Str255* entry) {
  while (!AtEndOfFile(jobs)) {
    const Str255 line = ReadLine(jobs);
    const std::string_view name = WithoutEndBlanks(line.view());
    if (name.empty() || (classic && name.size() > kClassicDriverNameSize)) continue;
    *entry = ToLowerAscii(Str255(name));
    return true;
  }
  return false;
}
