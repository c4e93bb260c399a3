#include "data/seed.h"

#include <string_view>

#include "data/default_drivers.h"
#include "data/job_list.h"
#include "data/names_database.h"
#include "files/aside_file.h"
#include "files/console_lines.h"
#include "files/line_file.h"

namespace {

// Leaves a file that is there alone; where nothing of that name is, writes
// a row of it for each default driver (names database rows or job list
// entries), and says so. A file that is there but cannot be read ends the
// run before anything is written.
void EnsureFile(std::string_view name, Str255 (*row_of)(const DefaultDriver&)) {
  LineFile file;
  if (OpenIfThere(file, name)) {
    CloseFile(file);
    return;
  }
  // Written aside and moved in only where nothing of that name is by then:
  // another run that got there first keeps its file, and no run leaves half
  // of one.
  CreateAside(file, name);
  for (const DefaultDriver& row : kDefaultDrivers) WriteLine(file, row_of(row));
  if (!MoveAsideIn(file, name, ExistingFile::kKeep)) return;
  WriteMessage(kDataFileCreated, name);
}

}  // namespace

void EnsureDataFiles() {
  EnsureFile(kNamesDatabaseName, NamesRow);
  EnsureFile(kJobListName, JobEntry);
}
