#include "data/names_database.h"

#include <cstddef>

#include "files/line_file.h"
#include "text/ascii_case.h"

namespace {

// The display name starts at the 41st byte of a default row.
constexpr std::size_t kDisplayColumn = 40;

// What separates the key from the display name: blanks, and the tabs with
// which editors line columns up (no file name on Windows holds a tab).
constexpr std::string_view kSeparators = " \t";

}  // namespace

Str255 NamesRow(const DefaultDriver& row) {
  Str255 text = row.driver + Str255(".lst");
  while (text.size() < kDisplayColumn) text.Append(' ');
  return text + row.display;
}

bool ParseNamesRow(const Str255& row, Str255* key, Str255* display) {
  const std::string_view text = row.view();
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  *key = Str255(text.substr(0, dot));
  std::size_t start = text.find_first_of(kSeparators);
  if (start != std::string_view::npos) start = text.find_first_not_of(kSeparators, start);
  if (start == std::string_view::npos) start = text.size();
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
    if (ParseNamesRow(ReadLine(file), &key, &display)) {
      names.display_names.try_emplace(std::string(ToLowerAscii(key).view()), display.view());
    }
  }
  CloseFile(file);
}
