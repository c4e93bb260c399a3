// The rules for one line of MAME's listing, every row of the input in both
// layouts: ParseClassicLine and ParseCurrentLine, and the classic rules built
// on them (DriverNameOfLine, GameOfDriver), against the plain models.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "listing/driver_list.h"
#include "listing/listing_index.h"
#include "listing_line_model.h"
#include "sublist/sublist_writer.h"

namespace {

// Every part of a parsed line lies within the line it came from.
bool Within(std::string_view part, std::string_view text) {
  if (part.empty()) return true;
  return part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size();
}

void CheckSame(const ListingLine& line, const fuzz::ModelLine& model, std::string_view text) {
  FUZZ_CHECK(line.has_game == model.has_game);
  FUZZ_CHECK(line.game == model.game && line.key == model.key);
  FUZZ_CHECK(line.file_name == model.file_name && line.driver == model.driver);
  for (const std::string_view part : {line.game, line.key, line.file_name, line.driver}) {
    FUZZ_CHECK(Within(part, text) && part.size() <= fuzz::kLineLimit);
  }
  if (!line.has_game) FUZZ_CHECK(line.key.empty() && line.game.empty());
}

void CheckGameOfDriver(const Str255& row, const fuzz::ModelLine& model, const Str255& driver) {
  Str255 game = "untouched";
  const bool matched = GameOfDriver(row, driver, &game);
  FUZZ_CHECK(matched == (model.has_game && model.key == std::string(driver.view()) + ".c"));
  FUZZ_CHECK(game.view() == (matched ? std::string_view(model.game) : std::string_view("untouched")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Str255> rows = fuzz::Rows(fuzz::Bytes(data, size));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Str255& row = rows[i];
    const fuzz::ModelLine classic = fuzz::ModelClassic(row.view());
    CheckSame(ParseClassicLine(row.view()), classic, row.view());
    CheckSame(ParseCurrentLine(row.view()), fuzz::ModelCurrent(row.view()), row.view());
    if (!classic.has_game) FUZZ_CHECK(classic.driver.empty());

    Str255 name = "untouched";
    const bool named = DriverNameOfLine(row, &name);
    FUZZ_CHECK(named == !classic.driver.empty());
    FUZZ_CHECK(name.view() == (named ? std::string_view(classic.driver) : std::string_view("untouched")));

    // Drivers to try: the line's own (whose key may or may not be exactly
    // it + ".c"), its key without ".c", and the next row as a whole.
    CheckGameOfDriver(row, classic, Str255(classic.driver));
    const std::string_view key = classic.key;
    if (key.size() >= 2 && key.substr(key.size() - 2) == ".c") {
      CheckGameOfDriver(row, classic, Str255(key.substr(0, key.size() - 2)));
    }
    if (i + 1 < rows.size()) CheckGameOfDriver(row, classic, rows[i + 1]);
  }
  return 0;
}
