#include "sublist/name_sublist.h"

#include <string>

#include "files/fatal.h"
#include "platform/platform.h"
#include "text/ascii_case.h"
#include "text/windows_names.h"

namespace {

// The display name of `driver`, joined onto the destination, into
// `name->file` and `name->shown`; nothing when the database gives none
// that stays in the destination folder.
void TakeDisplayName(NamesDatabase& names, const Str255& destination, const Str255& driver, SublistName* name) {
  LoadNamesDatabase(names);
  name->reported = names.opened;
  if (!names.opened) return;
  const auto row = names.display_names.find(ToLowerAscii(driver).view());
  if (row == names.display_names.end()) return;
  // A row that names no file (nothing, or only blanks and dots, after the
  // last separator), or a file outside the destination folder, leaves the
  // sublist under its short name.
  const std::string_view display = WithoutTrailingBlanksAndDots(row->second);
  if (LastPart(display).empty()) return;
  const Joined joined = JoinInFolder(destination, display, &name->file);
  if (joined == Joined::kOutside) return;
  if (joined == Joined::kTooLong) {
    FatalError({platform::IoStatus::kInvalidFilename}, std::string(destination.view()) + std::string(display));
  }
  name->shown = Str255(row->second);
}

}  // namespace

bool NameSublist(NamesDatabase& names, const Str255& destination, const Str255& driver, SublistName* name) {
  const std::string short_entry = std::string(driver.view()) + ".lst";
  const Joined joined = JoinInFolder(destination, short_entry, &name->short_file);
  if (joined == Joined::kTooLong) {
    FatalError({platform::IoStatus::kInvalidFilename}, std::string(destination.view()) + short_entry);
  }
  // A driver whose sublist would leave the destination folder has none.
  if (joined == Joined::kOutside) return false;
  name->file = name->short_file;
  name->shown = ToUpperAscii(driver) + ".LST";
  TakeDisplayName(names, destination, driver, name);
  if (!AsideNameFits(name->file)) FatalError({platform::IoStatus::kInvalidFilename}, name->file.view());
  const std::string_view entry = name->file.view().substr(destination.size());
  name->entry = FolderPart(entry).empty() ? Str255(entry) : Str255();
  name->capitals_only = name->file != name->short_file && platform::NamesIgnoreCase() &&
                        ToLowerAscii(name->file) == ToLowerAscii(name->short_file);
  return true;
}

void FinishNaming(const SublistName& name) {
  const Str255& short_name = name.short_file;
  if (name.file != short_name) {
    // The display name may name the short-named file itself (".\cps1.lst",
    // or other capitals where names ignore letter case): the file system
    // decides.
    platform::EntryInfo left;
    platform::IoResult result = platform::GetEntryInfo(short_name, &left);
    const Str255* failed = &short_name;
    if (result.ok() && left.exists) {
      platform::EntryInfo standing;
      result = platform::GetEntryInfo(name.file, &standing);
      // The sublist was just moved there.
      if (result.ok() && !standing.exists) result = {platform::IoStatus::kFileNotFound};
      if (!result.ok()) failed = &name.file;
      // Two entries that cannot both be told apart are left as they are:
      // the short-named one may be the sublist itself.
      if (result.ok() && left.identified && standing.identified && !platform::SameEntry(left, standing)) {
        RemoveOlderFile(short_name);
      }
    }
    if (!result.ok()) FatalError(result, failed->view());
  }
}

void RemoveOlderFile(const Str255& name) {
  const platform::IoResult removed = platform::Remove(name);
  if (removed.ok()) return;
  if (removed.missing) {
    // Another program may have removed it meanwhile; a file that is still
    // there was not removed, whatever the system said.
    bool still = false;
    const platform::IoResult looked = platform::EntryExists(name, &still);
    if (!looked.ok()) FatalError(looked, name.view());
    if (!still) return;
  }
  FatalError(removed, name.view());
}
