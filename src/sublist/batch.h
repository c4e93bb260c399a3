// The sublists of a run, made and said on the console: one driver's, every
// distinct driver's, or every job list entry's.
#ifndef VELKORAN_SUBLIST_BATCH_H_
#define VELKORAN_SUBLIST_BATCH_H_

#include "files/line_file.h"
#include "sublist/sublist_writer.h"

// Makes the sublist of `driver` (WriteSublistOf) and says so: "Creating"
// and its name, or, for a driver that MAME's listing does not give, that
// it does not exist. True when it was made.
bool MakeSublist(SublistBatch& batch, const Str255& driver);

// Both stop before the next sublist once Ctrl+C has been pressed: the
// sublists made so far are complete, and the next one is not begun. Both give
// false when they stopped so.

// The "-all" work: one sublist per distinct driver of MAME's listing.
bool MakeAllSublists(SublistBatch& batch);
// The job list work: one sublist per entry of `jobs`, the job list open for
// reading (OpenJobList), which is read to its end and left open.
bool MakeJobSublists(SublistBatch& batch, LineFile& jobs);

#endif  // VELKORAN_SUBLIST_BATCH_H_
