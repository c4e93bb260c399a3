#include "sublist/name_sublist.h"

#include "platform/platform.h"
#include "text/ascii_case.h"
#include "text/file_system.h"
#include "text/folder_name.h"
#include "text/line_file.h"

namespace {

void Report(const Str255& shown) { WriteMessage("Creando sublista " + shown + "...", "Creating " + shown + " Sublist..."); }

}  // namespace

bool ParseNamesRow(const Str255& row, Str255* key, Str255* display) {
  const std::string_view text = row.view();
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  *key = Str255(text.substr(0, dot));
  std::size_t start = text.find(' ');
  if (start == std::string_view::npos) start = text.size();
  while (start < text.size() && text[start] == ' ') ++start;
  *display = Str255(text.substr(start));
  return true;
}

void LoadNamesDatabase(NamesDatabase& names) {
  if (names.loaded) return;
  names.loaded = true;
  LineFile file;
  if (!TryOpenUserFile(file, kNamesDatabaseName)) return;
  names.opened = true;
  while (!AtEndOfFile(file)) {
    Str255 key;
    Str255 display;
    if (ParseNamesRow(ReadLine(file), &key, &display)) names.display_names.try_emplace(std::string(key.view()), display.view());
  }
  CloseFile(file);
}

void NameSublist(NamesDatabase& names, const Str255& destiny_path, const Str255& driver, bool found) {
  if (!found) return;
  LoadNamesDatabase(names);
  if (!names.opened) return;
  const auto row = names.display_names.find(driver.view());
  // A row that names no file, or a file outside the destination folder,
  // leaves the sublist under its short name.
  Str255 target;
  if (row == names.display_names.end() || row->second.empty() || !JoinInFolder(destiny_path, row->second, &target)) {
    Report(ToUpperAscii(driver) + ".LST");
    return;
  }
  const Str255 display(row->second);
  const Str255 fresh_name = driver + ".lst";
  // Where names ignore letter case, a display name that is the short name
  // in other capitals finds the fresh sublist itself, which must stay.
  const bool is_fresh_sublist =
      display == fresh_name || (platform::NamesIgnoreCase() && ToLowerAscii(display) == ToLowerAscii(fresh_name));
  if (PathExists(target) && !is_fresh_sublist) RemoveFile(target);
  RenamePath(destiny_path + fresh_name, target);
  Report(display);
}
