// The names database: ParseNamesRow on every row of the input against a plain
// re-derivation, then LoadNamesDatabase on the input as a whole file against
// a first-row-wins model of its decoded lines, keyed in lower case.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "data/names_database.h"
#include "fuzz_support.h"

namespace {

struct ModelRow {
  bool parsed = false;
  std::string key;      // before the first "."
  std::string display;  // after the run of blanks and tabs that the row's first one starts
};

ModelRow ModelParse(std::string_view row) {
  ModelRow result;
  std::size_t dot = 0;
  while (dot < row.size() && row[dot] != '.') ++dot;
  if (dot == row.size()) return result;
  result.parsed = true;
  result.key = std::string(row.substr(0, dot));
  std::size_t at = 0;
  const auto separator = [](char c) { return c == ' ' || c == '\t'; };
  while (at < row.size() && !separator(row[at])) ++at;
  while (at < row.size() && separator(row[at])) ++at;
  result.display = std::string(row.substr(at));
  return result;
}

void CheckRow(const Str255& row) {
  Str255 key = "untouched";
  Str255 display = "untouched";
  const bool parsed = ParseNamesRow(row, &key, &display);
  const ModelRow model = ModelParse(row.view());
  FUZZ_CHECK(parsed == model.parsed);
  if (!parsed) {
    FUZZ_CHECK(key == "untouched" && display == "untouched");
    return;
  }
  FUZZ_CHECK(key.view() == model.key && display.view() == model.display);
  // The key is the row's start, the display its end; a display follows a blank
  // or a tab and never starts with one.
  const std::string_view text = row.view();
  FUZZ_CHECK(key.size() < text.size() && text.substr(0, key.size()) == key.view() && text[key.size()] == '.');
  FUZZ_CHECK(key.view().find('.') == std::string_view::npos);
  FUZZ_CHECK(text.substr(text.size() - display.size()) == display.view());
  if (!display.empty()) {
    const char before = text[text.size() - display.size() - 1];
    FUZZ_CHECK(display[0] != ' ' && display[0] != '\t' && (before == ' ' || before == '\t'));
  }
  if (text.find_first_of(" \t") == std::string_view::npos) FUZZ_CHECK(display.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  for (const Str255& row : fuzz::Rows(input)) CheckRow(row);

  fuzz::PutFile(kNamesDatabaseName, input);
  NamesDatabase names;
  {
    const fuzz::InScratchDir here;
    LoadNamesDatabase(names);
    // A second call reads nothing again.
    fuzz::PutFile(kNamesDatabaseName, "changed.lst  Changed.lst\r\n");
    LoadNamesDatabase(names);
  }
  FUZZ_CHECK(names.loaded && names.opened);

  std::map<std::string, std::string> model;
  const std::string text = fuzz::ModelDecode(input);
  fuzz::ModelReader reader(text);
  while (!reader.AtEnd()) {
    const ModelRow row = ModelParse(reader.ReadLine());
    // Keys match whatever their ASCII capitals.
    std::string key = row.key;
    for (char& c : key) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    if (row.parsed) model.try_emplace(key, row.display);
  }
  FUZZ_CHECK(names.display_names.size() == model.size());
  for (const auto& [key, display] : model) {
    const auto found = names.display_names.find(key);
    FUZZ_CHECK(found != names.display_names.end() && found->second == display);
    FUZZ_CHECK(key.size() <= fuzz::kLineLimit && display.size() <= fuzz::kLineLimit);
  }
  return 0;
}
