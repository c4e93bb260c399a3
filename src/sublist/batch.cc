#include "sublist/batch.h"

#include <string>
#include <vector>

#include "platform/console_session.h"

bool MakeAllSublists(SublistSources& sources) {
  // Every driver's games are looked up first, in one go: between the making
  // of two sublists the index has left the processor's caches.
  const std::vector<std::string>& drivers = sources.listing->drivers;
  std::vector<const DriverGames*> games;
  games.reserve(drivers.size());
  for (const std::string& driver : drivers) games.push_back(FindDriverGames(*sources.listing, Str255(driver)));
  StartBatch(sources);
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    if (platform::Interrupted()) return false;
    WriteSublistOf(sources, Str255(drivers[i]), games[i]);
  }
  return true;
}

bool MakeJobSublists(SublistSources& sources, LineFile& jobs) {
  const bool classic = sources.listing->layout == ListingLayout::kClassic;
  StartBatch(sources);
  while (!AtEndOfFile(jobs)) {
    const Str255 entry = ReadLine(jobs);
    // Classic entries longer than a driver name are passed over; current
    // ones of any length are worked.
    if (entry.empty() || (classic && entry.size() > kClassicDriverNameSize)) continue;
    if (platform::Interrupted()) return false;
    if (!WriteSublist(sources, entry)) ReportMissingDriver(entry);
  }
  return true;
}
