#include "sublist/sublist_writer.h"

#include <string>
#include <vector>

#include "files/aside_file.h"
#include "files/fatal.h"
#include "files/line_file.h"
#include "platform/platform.h"
#include "text/ascii_case.h"
#include "text/windows_names.h"

namespace {

// The header's first nine lines, the same in every sublist.
const std::string& HeaderStart() {
  static const std::string start = "Sublist created with:\r\n" + std::string(kTitleLine) +
                                   "\r\n"
                                   "\r\n"
                                   "Thanks to:\r\n"
                                   "\r\n"
                                   "The MAME team, for MAME and its source file listing\r\n"
                                   "The RomCenter team, for RomCenter and its sublists\r\n"
                                   "The MinGW-w64 project, for the compiler of the Windows build\r\n"
                                   "\r\n";
  return start;
}

// The twelve header lines of the sublist of `driver`, into `header`.
void BuildHeader(std::string& header, const Str255& driver, const DriverGames* games, ListingLayout layout) {
  header = HeaderStart();
  // Built in pieces, so the line is never cut.
  header += "Mame Driver: ";
  if (layout == ListingLayout::kClassic) {
    header += driver.view();
    header += ".c";
  } else {
    // The source as MAME names it; a driver without games has none.
    header += games != nullptr ? Str255(games->file_name).view() : driver.view();
  }
  header += "\r\n\r\n[sublist]\r\n";
}

// Older sublists a batch finds missing before it lists the destination
// folder: a first run lists it after these few looks.
constexpr int kMissingBeforeListing = 16;

// Whether the file `name` holds exactly `header` and then `games`, under
// that very spelling; `*missing` says whether nothing of that name was
// there. Anything that keeps it from being read counts as a difference: the
// sublist is then written anew. `older` receives the file's bytes.
bool StandsAlready(const Str255& name, std::string_view header, std::string_view games, std::string& older,
                   bool* missing) {
  bool whole = false;
  const platform::IoResult read = platform::ReadFileOfSize(name, header.size() + games.size(), &older, &whole);
  *missing = read.missing;
  return read.ok() && whole && std::string_view(older).substr(0, header.size()) == header &&
         std::string_view(older).substr(header.size()) == games;
}

// The name as the folder's list holds it.
std::string ListedName(std::string_view name) {
  return std::string(platform::NamesIgnoreCase() ? ToLowerAscii(Str255(name)).view() : name);
}

// Whether the sublist stands in the destination folder itself under a
// name that was not there when the batch listed the folder. (Where names
// ignore letter case only ASCII letters are folded: a name that differs in
// another letter's case counts as missing, and is written anew.)
bool KnownMissing(const SublistBatch& batch, const SublistName& name) {
  return batch.folder_listed && !name.entry.empty() && !batch.folder_names.contains(ListedName(name.entry.view()));
}

// Lists the destination folder for the rest of the batch, once. A folder
// that cannot be listed stays unlisted: every sublist is then looked for as
// it comes.
void ListDestinationFolder(SublistBatch& batch) {
  std::vector<Str255> names;
  batch.folder_listed = platform::ListFolder(batch.destination, &names).ok();
  if (!batch.folder_listed) return;
  for (const Str255& name : names) batch.folder_names.insert(ListedName(name.view()));
}

}  // namespace

void StartBatch(SublistBatch& batch) {
  batch.found_missing = 0;
  batch.folder_listed = false;
  batch.folder_names.clear();
}

bool WriteSublistOf(SublistBatch& batch, const Str255& driver, const DriverGames* games, SublistName* made) {
  // A driver that MAME's listing does not give has no sublist to make, and
  // no file is made, moved or removed for it: a file of its name may be
  // the user's, or another driver's sublist under its display name.
  if (games == nullptr || games->game_lines.empty()) return false;
  SublistName& name = *made;
  if (!NameSublist(batch.names, batch.destination, driver, &name)) return false;
  std::string& header = batch.header;
  BuildHeader(header, driver, games, batch.listing->layout);
  // A sublist whose bytes stand already is left as it is, with its date.
  bool missing = false;
  if (KnownMissing(batch, name) || !StandsAlready(name.file, header, games->game_lines, batch.older, &missing)) {
    if (missing && !batch.folder_listed && ++batch.found_missing == kMissingBeforeListing) {
      ListDestinationFolder(batch);
    }
    LineFile& sublist = batch.file;
    CreateAside(sublist, name.file);
    WriteEndedLines(sublist, header);
    WriteEndedLines(sublist, games->game_lines);
    MoveAsideIn(sublist, name.capitals_only ? name.short_file : name.file, ExistingFile::kReplace);
    if (name.capitals_only) {
      const platform::IoResult renamed = platform::Move(name.short_file, name.file, true);
      if (!renamed.ok()) FatalError(renamed, name.file.view());
    }
    // Written: a later sublist of the same name in this batch is looked for.
    if (batch.folder_listed && !name.entry.empty()) batch.folder_names.insert(ListedName(name.entry.view()));
  }
  FinishNaming(name);
  return true;
}
