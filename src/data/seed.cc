#include "data/seed.h"

#include <string_view>

#include "sublist/batch.h"
#include "sublist/name_sublist.h"
#include "files/aside_file.h"
#include "files/line_file.h"

namespace {

struct DefaultDriver {
  std::string_view driver;
  std::string_view display;
};

constexpr DefaultDriver kDefaultDrivers[] = {
    {"atarisy1", "Atari System 1.lst"}, {"atarisy2", "Atari System 2.lst"}, {"cps1", "Capcom CPS-1.lst"},
    {"cps2", "Capcom CPS-2.lst"},       {"decocass", "Deco Cassette.lst"},  {"m62", "Irem M62.lst"},
    {"m72", "Irem M72.lst"},            {"m92", "Irem M92.lst"},            {"leland", "Leland.lst"},
    {"mitchell", "Mitchell.lst"},       {"namcona1", "Namco NA-1.lst"},     {"namcos1", "Namco System 1.lst"},
    {"namcos2", "Namco System 2.lst"},  {"vsnes", "Nintendo VsNes.lst"},    {"playch10", "Play Choice 10.lst"},
    {"segac2", "Sega C2.lst"},          {"system1", "Sega System 1.lst"},   {"system16", "Sega System 16.lst"},
    {"system18", "Sega System 18.lst"}, {"neogeo", "SNK Neo-Geo.lst"},      {"taito_b", "Taito B.lst"},
    {"taito_f2", "Taito F2.lst"},       {"taito_f3", "Taito F3.lst"},       {"williams", "Williams.lst"},
};

// The display name starts at the 41st byte of a row.
constexpr std::size_t kDisplayColumn = 40;

Str255 NamesRow(const DefaultDriver& row) {
  Str255 text = row.driver + Str255(".lst");
  while (text.size() < kDisplayColumn) text.Append(' ');
  return text + row.display;
}

// Leaves a file that is there alone; where nothing of that name is, writes
// its rows, names database rows or job list entries, and says so. A file
// that is there but cannot be read ends the run before anything is written.
void EnsureFile(std::string_view name, bool names_rows) {
  LineFile file;
  if (OpenIfThere(file, name)) {
    CloseFile(file);
    return;
  }
  // Written aside and moved in only where nothing of that name is by then:
  // another run that got there first keeps its file, and no run leaves half
  // of one.
  CreateAside(file, name);
  for (const DefaultDriver& row : kDefaultDrivers) WriteLine(file, names_rows ? NamesRow(row) : Str255(row.driver));
  if (!MoveAsideIn(file, name, ExistingFile::kKeep)) return;
  WriteMessage("- Archivo " + Str255(name) + " creado -", "- " + Str255(name) + " file created -");
}

}  // namespace

void EnsureDataFiles() {
  EnsureFile(kNamesDatabaseName, true);
  EnsureFile(kJobListName, false);
}
