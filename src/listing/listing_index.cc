#include "listing/listing_index.h"

#include "text/run_exit.h"

namespace {

// Current MAME versions list their devices too, under this folder.
constexpr std::string_view kDevicesFolder = "devices/";

// The entry of a key, made on its first game; `made` says whether it was.
std::pair<const std::string, DriverGames>& EntryOf(ListingIndex& index, const ListingLine& line, bool* made) {
  auto entry = index.games_by_key.find(line.key);
  *made = entry == index.games_by_key.end();
  if (*made) {
    entry = index.games_by_key.emplace(std::string(line.key), DriverGames{std::string(line.file_name), {}}).first;
  }
  return *entry;
}

void AddDriver(ListingIndex& index, std::string_view driver) {
  if (index.known_drivers.find(driver) != index.known_drivers.end()) return;
  index.known_drivers.emplace(driver);
  index.drivers.emplace_back(driver);
}

}  // namespace

ListingLine ParseClassicLine(std::string_view text) {
  ListingLine line;
  const std::size_t marker = text.find(kDriversMarker);
  if (marker == std::string_view::npos) return line;
  const std::size_t start = marker + kDriversMarker.size();
  line.has_game = true;
  line.key = text.substr(start);
  // The game runs to the line's first blank, wherever it stands; a line
  // without any blank gives the text before the marker.
  const std::size_t blank = text.find(' ');
  line.game = text.substr(0, blank != std::string_view::npos ? blank : marker);
  // The driver runs to the next "."; without one, or when it is empty, the
  // line names no driver.
  const std::size_t dot = text.find('.', start);
  if (dot != std::string_view::npos) line.driver = text.substr(start, dot - start);
  return line;
}

ListingLine ParseCurrentLine(std::string_view text) {
  ListingLine line;
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return line;
  std::size_t start = blank;
  while (start < text.size() && text[start] == ' ') ++start;
  const std::string_view source = text.substr(start);
  if (source.empty() || source.starts_with(kDevicesFolder)) return line;
  const std::size_t folder_end = source.find_last_of("/\\");
  const std::string_view file_name = folder_end == std::string_view::npos ? source : source.substr(folder_end + 1);
  const std::string_view driver = file_name.substr(0, file_name.rfind('.'));
  if (driver.empty()) return line;
  line.has_game = true;
  line.game = text.substr(0, blank);
  line.key = driver;
  line.file_name = file_name;
  line.driver = driver;
  return line;
}

void BuildListingIndex(LineFile& listing, ListingLayout layout, ListingIndex* index) {
  *index = ListingIndex{};
  index->layout = layout;
  const bool classic = layout == ListingLayout::kClassic;
  // A file that ends before its first line gives no game at all: a sublist's
  // own reading, which tests for the end first, would find none. The lines
  // after the first still name drivers.
  const bool gives_games = !AtEndOfFile(listing);
  bool first = true;
  // MAME lists the games of a driver mostly one after another: a line of the
  // same key as the one before needs no lookup, and names no new driver.
  std::pair<const std::string, DriverGames>* last = nullptr;
  Str255 held;
  while (first || !AtEndOfFile(listing)) {
    const std::string_view text = ReadLineView(listing, held);
    const ListingLine line = classic ? ParseClassicLine(text) : ParseCurrentLine(text);
    if (line.has_game && (last == nullptr || last->first != line.key)) {
      // A line's driver follows from its key: only a key's first line can
      // name a new driver.
      bool new_key = true;
      if (gives_games) last = &EntryOf(*index, line, &new_key);
      if (new_key && !line.driver.empty()) AddDriver(*index, classic ? ClassicDriverName(line.driver) : line.driver);
    }
    if (line.has_game && gives_games) last->second.game_lines.append(line.game).append("\r\n");
    first = false;
  }
}

void ReadListingIndex(const Str255& name, ListingLayout layout, ListingIndex* index) {
  LineFile listing;
  OpenForReading(listing, name);
  // The listing is the run's internal list: a run that ends while it is read
  // closes it before removing it.
  SetRunTemporaryFile(name, &listing);
  BuildListingIndex(listing, layout, index);
  CloseFile(listing);
  SetRunTemporaryFile(name, nullptr);
}

std::vector<std::string> GamesOf(const DriverGames& entry) {
  // A game holds no CR or LF: the listing's lines were split at them.
  std::vector<std::string> games;
  std::string_view rest = entry.game_lines;
  for (std::size_t end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
    games.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  return games;
}

const DriverGames* FindDriverGames(const ListingIndex& index, const Str255& driver) {
  const auto entry = index.layout == ListingLayout::kClassic
                         ? index.games_by_key.find(std::string(driver.view()) + ".c")
                         : index.games_by_key.find(driver.view());
  return entry == index.games_by_key.end() ? nullptr : &entry->second;
}
