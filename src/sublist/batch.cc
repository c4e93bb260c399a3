#include "sublist/batch.h"

#include <string>

namespace {

// Classic entries name drivers of at most 8 bytes; longer lines are passed
// over. Current MAME versions have longer names, and any length is worked.
constexpr std::size_t kClassicEntrySize = 8;

}  // namespace

void MakeAllSublists(SublistSources& sources) {
  for (const std::string& driver : sources.listing->drivers) WriteSublist(sources, Str255(driver));
}

void MakeJobSublists(SublistSources& sources, LineFile& jobs) {
  const bool classic = sources.listing->layout == ListingLayout::kClassic;
  while (!AtEndOfFile(jobs)) {
    const Str255 entry = ReadLine(jobs);
    if (entry.empty() || (classic && entry.size() > kClassicEntrySize)) continue;
    if (!WriteSublist(sources, entry)) ReportMissingDriver(sources, entry);
  }
}
