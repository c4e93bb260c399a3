// The distinct drivers of MAME's listing, in order of first appearance, and
// the drivers list file that "-cld" writes.
#ifndef VELKORAN_LISTING_DRIVER_LIST_H_
#define VELKORAN_LISTING_DRIVER_LIST_H_

#include "text/str255.h"

using DriverName8 = BoundedText<8>;

struct DriverNode {
  DriverName8 Name;
  DriverNode* Previous = nullptr;
  DriverNode* Next = nullptr;
};

struct DriverList {
  DriverNode* First = nullptr;
  DriverNode* Last = nullptr;
};

// The driver a line of the internal driver list names: the text after the
// first "src/drivers/" up to the next ".". False when the line has no marker
// or no "." after it.
bool DriverNameOfLine(const Str255& line, Str255* name);

// Reads the internal driver list into Run.Drivers.
void BuildDriverList();
// Releases every node of Run.Drivers.
void FreeDriverList();
// The "-cld" work: the distinct names into the configured drivers list file.
void WriteDriversListFile();

#endif  // VELKORAN_LISTING_DRIVER_LIST_H_
