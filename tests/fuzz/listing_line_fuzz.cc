// The rules for one line of MAME's listing, every row of the input in both
// layouts: ParseClassicLine and ParseCurrentLine against the plain models.
// A sublist takes a line by its key, so a key equal to the model's puts the
// line in the same sublist.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "listing/listing_index.h"
#include "listing_line_model.h"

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
  FUZZ_CHECK(line.device_folder == model.device_folder);
  for (const std::string_view part : {line.game, line.key, line.file_name, line.driver}) {
    FUZZ_CHECK(Within(part, text) && part.size() <= fuzz::kLineLimit);
  }
  if (!line.has_game) FUZZ_CHECK(line.key.empty() && line.game.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const Str255& row : fuzz::Rows(fuzz::Bytes(data, size))) {
    const fuzz::ModelLine classic = fuzz::ModelClassic(row.view());
    CheckSame(ParseClassicLine(row.view()), classic, row.view());
    CheckSame(ParseCurrentLine(row.view()), fuzz::ModelCurrent(row.view()), row.view());
    if (!classic.has_game) FUZZ_CHECK(classic.driver.empty());
  }
  return 0;
}
