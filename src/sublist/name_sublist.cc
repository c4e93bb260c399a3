#include "sublist/name_sublist.h"

#include <string>

#include "files/fatal.h"
#include "platform/platform.h"
#include "text/ascii_case.h"
#include "text/windows_names.h"

SublistName NameOfSublist(NamesDatabase& names, const Str255& destiny_path, const Str255& driver,
                          const Str255& short_name) {
  LoadNamesDatabase(names);
  SublistName name{short_name, ToUpperAscii(driver) + ".LST", names.opened};
  if (!names.opened) return name;
  const auto row = names.display_names.find(ToLowerAscii(driver).view());
  if (row == names.display_names.end()) return name;
  // A row that names no file (nothing, or only blanks and dots, after the
  // last separator), or a file outside the destination folder, leaves the
  // sublist under its short name.
  const std::string_view display = WithoutTrailingBlanksAndDots(row->second);
  if (LastPart(display).empty()) return name;
  const Joined joined = JoinInFolder(destiny_path, display, &name.file);
  if (joined == Joined::kOutside) return name;
  if (joined == Joined::kTooLong) {
    FatalError({platform::IoStatus::kInvalidFilename}, std::string(destiny_path.view()) + std::string(display));
  }
  name.shown = Str255(row->second);
  return name;
}

void FinishNaming(const SublistName& name, const Str255& short_name) {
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
