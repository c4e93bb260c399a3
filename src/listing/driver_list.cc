#include "listing/driver_list.h"

#include "text/line_file.h"

bool DriverNameOfLine(const Str255& line, Str255* name) {
  const std::string_view driver = ParseClassicLine(line.view()).driver;
  if (driver.empty()) return false;
  *name = Str255(driver);
  return true;
}

void WriteDriversListFile(const ListingIndex& listing, const Str255& file_name) {
  LineFile file;
  CreateForWriting(file, file_name);
  for (const std::string& driver : listing.drivers) WriteLine(file, Str255(driver));
  CloseFile(file);
}
