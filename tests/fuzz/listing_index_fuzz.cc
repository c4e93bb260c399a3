// The one-pass index over a whole listing against a plain rescan of the same
// file: the distinct drivers in order, and the games that FindDriverGames
// gives every driver of the index and other names taken from the input. The
// rescan leaves out a current listing's devices after the whole reading.
//
// Input: one control byte, then the listing. The control byte picks the
// layout and the read buffer (ReadListingIndex's own, or a small one given
// to BuildListingIndex).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "listing/listing_index.h"
#include "listing_line_model.h"

namespace {

constexpr std::size_t kBufferSizes[] = {0, 1, 2, 3, 5, 8, 13, 64};
constexpr std::size_t kClassicNameSize = 8;
// Names from the input to look up besides the index's own drivers.
constexpr std::size_t kMaxOtherNames = 64;

// The listing read twice, as a plain reader of each kind reads it.
struct Rescan {
  // The driver list's reading: the first line before any end test, then
  // lines while the file is not at its end.
  std::vector<fuzz::ModelLine> driver_lines;
  // A sublist's reading: lines while the file is not at its end, from the
  // start, so nothing at all when the file begins at its end.
  std::vector<fuzz::ModelLine> lines;
};

Rescan RescanFile(const Str255& name, ListingLayout layout) {
  auto parse = [layout](const Str255& text) {
    return layout == ListingLayout::kClassic ? fuzz::ModelClassic(text.view()) : fuzz::ModelCurrent(text.view());
  };
  Rescan rescan;
  LineFile file;
  OpenForReading(file, name);
  rescan.driver_lines.push_back(parse(ReadLine(file)));
  while (!AtEndOfFile(file)) rescan.driver_lines.push_back(parse(ReadLine(file)));
  CloseFile(file);
  OpenForReading(file, name);
  while (!AtEndOfFile(file)) rescan.lines.push_back(parse(ReadLine(file)));
  CloseFile(file);
  if (layout == ListingLayout::kCurrent) {
    fuzz::ModelMachinesOnly(rescan.driver_lines);
    fuzz::ModelMachinesOnly(rescan.lines);
  }
  return rescan;
}

// Classic names are cut to 8 bytes, less a letter that the cut would split.
std::string DriverOf(const fuzz::ModelLine& line, ListingLayout layout) {
  return layout == ListingLayout::kClassic ? std::string(fuzz::ModelCut(line.driver, kClassicNameSize)) : line.driver;
}

// The distinct drivers in order of first appearance.
std::vector<std::string> ModelDrivers(const Rescan& rescan, ListingLayout layout) {
  std::vector<std::string> drivers;
  for (const fuzz::ModelLine& line : rescan.driver_lines) {
    const std::string driver = DriverOf(line, layout);
    bool known = driver.empty();
    for (std::size_t i = 0; i < drivers.size() && !known; ++i) known = drivers[i] == driver;
    if (!known) drivers.push_back(driver);
  }
  return drivers;
}

bool Matches(const fuzz::ModelLine& line, const std::string& driver, ListingLayout layout) {
  if (!line.has_game) return false;
  return layout == ListingLayout::kClassic ? line.key == driver + ".c" : line.driver == driver;
}

// Games as a sublist's lines hold them: each followed by CR LF.
std::string LinesOf(const std::vector<std::string>& games) {
  std::string lines;
  for (const std::string& game : games) lines += game + "\r\n";
  return lines;
}

void CheckGames(const ListingIndex& index, const Rescan& rescan, const std::string& driver) {
  std::vector<std::string> games;
  std::string file_name;
  for (const fuzz::ModelLine& line : rescan.lines) {
    if (!Matches(line, driver, index.layout)) continue;
    if (games.empty()) file_name = line.file_name;
    games.push_back(line.game);
  }
  const DriverGames* found = FindDriverGames(index, Str255(driver));
  if (games.empty()) {
    FUZZ_CHECK(found == nullptr);
    return;
  }
  FUZZ_CHECK(found != nullptr && found->game_lines == LinesOf(games) && found->file_name == file_name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const ListingLayout layout = (control & 1) != 0 ? ListingLayout::kCurrent : ListingLayout::kClassic;
  const std::size_t buffer_size = kBufferSizes[(control >> 1) % std::size(kBufferSizes)];
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
  const Str255 name(fuzz::PutFile("listing.txt", bytes));

  ListingIndex index;
  index.drivers.push_back("stale");  // the index starts empty
  if (buffer_size == 0) {
    ReadListingIndex(name, layout, &index);
  } else {
    LineFile listing;
    listing.buffer = std::make_unique<char[]>(buffer_size);
    listing.capacity = buffer_size;
    OpenForReading(listing, name);
    BuildListingIndex(listing, layout, &index);
    CloseFile(listing);
  }
  FUZZ_CHECK(index.layout == layout);

  // ReadListingIndex reads the internal list once, and the system removes
  // it: the model reads a copy of its own.
  const Rescan rescan = RescanFile(Str255(fuzz::PutFile("model.txt", bytes)), layout);
  FUZZ_CHECK(index.drivers == ModelDrivers(rescan, layout));
  FUZZ_CHECK(index.known_drivers.size() == index.drivers.size());
  for (const std::string& driver : index.drivers) {
    FUZZ_CHECK(index.known_drivers.count(driver) == 1);
    FUZZ_CHECK(driver.size() <= (layout == ListingLayout::kClassic ? kClassicNameSize : fuzz::kLineLimit));
  }

  // Every game line of the rescan lies under exactly one key of the index.
  std::size_t game_lines = 0;
  for (const fuzz::ModelLine& line : rescan.lines) game_lines += line.has_game ? 1 : 0;
  std::size_t indexed = 0;
  for (const auto& [key, entry] : index.games_by_key) {
    FUZZ_CHECK(!entry.game_lines.empty() && key.size() <= fuzz::kLineLimit && entry.file_name.size() <= fuzz::kLineLimit);
    // The sublist's lines exactly: every game of the key followed by CR LF.
    std::vector<std::string> games;
    for (const fuzz::ModelLine& line : rescan.lines) {
      if (line.has_game && line.key == key) games.push_back(line.game);
    }
    for (const std::string& game : games) FUZZ_CHECK(game.size() <= fuzz::kLineLimit);
    FUZZ_CHECK(entry.game_lines == LinesOf(games));
    indexed += games.size();
  }
  FUZZ_CHECK(indexed == game_lines);

  for (const std::string& driver : index.drivers) CheckGames(index, rescan, driver);
  std::set<std::string> others;
  for (const fuzz::ModelLine& line : rescan.lines) {
    if (others.size() >= kMaxOtherNames) break;
    others.insert(line.driver);  // classic: uncut
    others.insert(line.game);
    const std::string_view key = line.key;
    if (key.size() >= 2 && key.substr(key.size() - 2) == ".c") others.emplace(key.substr(0, key.size() - 2));
  }
  for (const std::string& driver : others) CheckGames(index, rescan, driver);
  return 0;
}
