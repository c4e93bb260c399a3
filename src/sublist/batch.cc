#include "sublist/batch.h"

#include "listing/driver_list.h"
#include "run/run_state.h"
#include "sublist/sublist_writer.h"

void MakeAllSublists() {
  BuildDriverList();
  for (const DriverNode* node = Run.Drivers.First; node != nullptr; node = node->Next) WriteSublist(node->Name);
  FreeDriverList();
}

void MakeJobSublists(LineFile& jobs) {
  while (!AtEndOfFile(jobs)) {
    const Str255 entry = ReadLine(jobs);
    if (entry.empty() || entry.size() > 8) continue;
    WriteSublist(entry);
    if (!Run.DriverFound) ReportMissingDriver(entry);
  }
}
