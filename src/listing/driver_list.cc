#include "listing/driver_list.h"

#include "files/aside_file.h"
#include "files/line_file.h"
#include "text/windows_names.h"

void WriteDriversListFile(const ListingIndex& listing, const Str255& file_name) {
  // Written aside and moved in whole, under the name as Windows takes it.
  const Str255 final_name(WithoutTrailingBlanksAndDots(file_name.view()));
  LineFile file;
  CreateAside(file, final_name);
  for (const std::string& driver : listing.drivers) WriteLine(file, Str255(driver));
  MoveAsideIn(file, final_name, ExistingFile::kReplace);
}
