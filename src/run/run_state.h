// The run-wide values: one record, cleared at the start of a run and shared
// by every step of it.
#ifndef VELKORAN_RUN_RUN_STATE_H_
#define VELKORAN_RUN_RUN_STATE_H_

#include "config/config.h"
#include "listing/listing_index.h"
#include "sublist/sublist_writer.h"
#include "text/str255.h"

enum class RunMode { SingleDriver, ListDrivers, AllDrivers, JobList };

struct RunState {
  Str255 CommandInterpreter;  // the value of "comspec"
  RunConfig Config;
  Str255 MameExeName;   // the entry found for "mame*.exe"
  Str255 TempListName;  // the internal driver list, in the current directory
  Str255 DriverName;    // single-driver runs: lower case; classic: at most 8 bytes
  bool DriverFound = false;
  RunMode Mode = RunMode::SingleDriver;
  // MAME's listing, read once, and the batch of sublists made from it. Kept
  // here and not on the run's stack: the process ends with them, where
  // freeing their thousands of small pieces one by one would only delay it.
  ListingIndex Listing;
  SublistBatch Batch;
};

extern RunState Run;

#endif  // VELKORAN_RUN_RUN_STATE_H_
