// What a run keeps for its whole length: MAME's listing, read once, and the
// batch of sublists made from it. The other values of a run are passed from
// the step that makes them to the steps that use them.
#ifndef VELKORAN_RUN_RUN_STATE_H_
#define VELKORAN_RUN_RUN_STATE_H_

#include "listing/listing_index.h"
#include "sublist/sublist_writer.h"

struct RunState {
  // Kept here and not on the run's stack: the process ends with them, where
  // freeing their thousands of small pieces one by one would only delay it.
  ListingIndex Listing;
  SublistBatch Batch;
};

extern RunState Run;

#endif  // VELKORAN_RUN_RUN_STATE_H_
