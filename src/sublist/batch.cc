#include "sublist/batch.h"

#include <string>
#include <vector>

#include "data/job_list.h"
#include "files/console_lines.h"
#include "platform/console_session.h"
#include "text/ascii_case.h"

namespace {

// Says that a sublist was made, unless the names database could not be read.
void ReportSublist(const SublistName& name) {
  if (!name.reported) return;
  WriteMessage(kCreatingSublist, name.shown.view());
}

// Says that `driver` names no driver of MAME's listing, for which no file
// was touched.
void ReportMissingDriver(const Str255& driver) {
  const Str255 shown = ToUpperAscii(driver);
  WriteMessage(kNoSuchDriver, shown.view(), {.empty_before = false});
}

bool MakeSublistOf(SublistBatch& batch, const Str255& driver, const DriverGames* games) {
  SublistName name;
  if (!WriteSublistOf(batch, driver, games, &name)) return false;
  ReportSublist(name);
  return true;
}

}  // namespace

bool MakeSublist(SublistBatch& batch, const Str255& driver) {
  if (MakeSublistOf(batch, driver, FindDriverGames(*batch.listing, driver))) return true;
  ReportMissingDriver(driver);
  return false;
}

bool MakeAllSublists(SublistBatch& batch) {
  // Every driver's games are looked up first, in one go: between the making
  // of two sublists the index has left the processor's caches.
  const std::vector<std::string>& drivers = batch.listing->drivers;
  std::vector<const DriverGames*> games;
  games.reserve(drivers.size());
  for (const std::string& driver : drivers) games.push_back(FindDriverGames(*batch.listing, Str255(driver)));
  StartBatch(batch);
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    if (platform::Interrupted()) return false;
    MakeSublistOf(batch, Str255(drivers[i]), games[i]);
  }
  return true;
}

bool MakeJobSublists(SublistBatch& batch, LineFile& jobs) {
  const bool classic = batch.listing->layout == ListingLayout::kClassic;
  StartBatch(batch);
  Str255 entry;
  while (NextJobEntry(jobs, classic, &entry)) {
    if (platform::Interrupted()) return false;
    MakeSublist(batch, entry);
  }
  return true;
}
