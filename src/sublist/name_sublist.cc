#include "sublist/name_sublist.h"

#include "platform/platform.h"
#include "run/run_state.h"
#include "text/ascii_case.h"
#include "text/file_system.h"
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

void NameSublist(const Str255& driver, bool found) {
  if (!found) return;
  LineFile names;
  if (!TryOpenForReading(names, kNamesDatabaseName)) return;
  bool matched = false;
  Str255 display;
  while (!matched && !AtEndOfFile(names)) {
    Str255 key;
    matched = ParseNamesRow(ReadLine(names), &key, &display) && key == driver;
  }
  // A row that names no file leaves the sublist under its short name.
  if (matched && !display.empty()) {
    const Str255 fresh_name = driver + ".lst";
    const Str255 target = Run.Config.DestinyPath + display;
    // Where names ignore letter case, a display name that is the short name
    // in other capitals finds the fresh sublist itself, which must stay.
    const bool is_fresh_sublist =
        display == fresh_name || (platform::NamesIgnoreCase() && ToLowerAscii(display) == fresh_name);
    if (PathExists(target) && !is_fresh_sublist) RemoveFile(target);
    RenamePath(Run.Config.DestinyPath + fresh_name, target);
    Report(display);
  } else {
    Report(ToUpperAscii(driver) + ".LST");
  }
  CloseFile(names);
}
