// The drivers list file that "-cld" writes: the distinct drivers of MAME's
// listing, one a line, in order of first appearance.
#ifndef VELKORAN_LISTING_DRIVER_LIST_H_
#define VELKORAN_LISTING_DRIVER_LIST_H_

#include "listing/listing_index.h"
#include "text/str255.h"

// Writes the distinct drivers of `listing` into the file `file_name`.
void WriteDriversListFile(const ListingIndex& listing, const Str255& file_name);

#endif  // VELKORAN_LISTING_DRIVER_LIST_H_
