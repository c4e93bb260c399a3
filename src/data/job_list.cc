#include "data/job_list.h"

#include "listing/listing_index.h"

Str255 JobEntry(const DefaultDriver& row) { return Str255(row.driver); }

bool OpenJobList(LineFile& jobs) { return TryOpenUserFile(jobs, kJobListName); }

bool NextJobEntry(LineFile& jobs, bool classic, Str255* entry) {
  while (!AtEndOfFile(jobs)) {
    *entry = ReadLine(jobs);
    if (!entry->empty() && !(classic && entry->size() > kClassicDriverNameSize)) return true;
  }
  return false;
}
