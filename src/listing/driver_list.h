// The drivers list file that "-cld" writes: the distinct drivers of MAME's
// listing, one a line, in order of first appearance.
#ifndef VELKORAN_LISTING_DRIVER_LIST_H_
#define VELKORAN_LISTING_DRIVER_LIST_H_

#include "listing/listing_index.h"
#include "text/str255.h"

// The driver a classic listing line names: the text after the first
// "src/drivers/" up to the next ".". False when the line has no marker or
// no "." after it, or the name is empty.
bool DriverNameOfLine(const Str255& line, Str255* name);

// Writes the distinct drivers of `listing` into the file `file_name`.
void WriteDriversListFile(const ListingIndex& listing, const Str255& file_name);

#endif  // VELKORAN_LISTING_DRIVER_LIST_H_
