#include "listing/driver_list.h"

#include "text/line_file.h"

void WriteDriversListFile(const ListingIndex& listing, const Str255& file_name) {
  LineFile file;
  CreateForWriting(file, file_name);
  for (const std::string& driver : listing.drivers) WriteLine(file, Str255(driver));
  CloseFile(file);
}
