#include "listing/listing_index.h"

#include "files/run_exit.h"

namespace {

// Current MAME versions list their devices too, under this folder, which a
// build that prints Windows paths names with a backslash.
constexpr std::string_view kDevicesFolder = "devices/";
constexpr std::string_view kDevicesFolderWindows = "devices\\";

// A sorted run of machines at least this long, before lines out of that
// order, shows a listing of machines and then devices even where no source
// names the devices' folder.
constexpr std::size_t kLeastSortedMachines = 1000;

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
  if (source.starts_with(kDevicesFolder) || source.starts_with(kDevicesFolderWindows)) line.device_folder = true;
  if (source.empty() || line.device_folder) return line;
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

namespace {

// One pass's state: the index and the entry of the last line's key.
struct IndexBuilder {
  ListingIndex* index;
  bool classic;
  // A file that ends before its first line gives no game at all: a sublist's
  // own reading, which tests for the end first, would find none. The lines
  // after the first still name drivers.
  bool gives_games;
  // MAME lists the games of a driver mostly one after another: a line of the
  // same key as the one before needs no lookup, and names no new driver.
  std::pair<const std::string, DriverGames>* last = nullptr;
};

void AddLine(IndexBuilder& builder, const ListingLine& line) {
  if (!line.has_game) return;
  ListingIndex& index = *builder.index;
  if (builder.last == nullptr || builder.last->first != line.key) {
    // A line's driver follows from its key: only a key's first line can
    // name a new driver.
    bool new_key = true;
    if (builder.gives_games) builder.last = &EntryOf(index, line, &new_key);
    if (new_key && !line.driver.empty()) {
      AddDriver(index, builder.classic ? ClassicDriverName(line.driver) : line.driver);
    }
  }
  if (builder.gives_games) builder.last->second.game_lines.append(line.game).append("\r\n");
}

// The current layout's lines from the first one out of order on, kept as
// read until the end shows whether they are devices or machines; `games`
// counts those that give a game.
struct PendingLines {
  std::string text;
  std::vector<std::size_t> ends;
  std::size_t games = 0;
};

}  // namespace

void BuildListingIndex(LineFile& listing, ListingLayout layout, ListingIndex* index) {
  *index = ListingIndex{};
  index->layout = layout;
  IndexBuilder builder{index, layout == ListingLayout::kClassic, !AtEndOfFile(listing)};
  bool first = true;
  Str255 gathered;
  // Current layout: the short name of the last line that gave a game, how
  // many lines gave one in that order, whether a line has come out of it,
  // and whether any lies under "devices/". Once one does, the lines out of
  // order are known to be devices and are no longer kept.
  std::string last_game;
  std::size_t sorted_games = 0;
  bool out_of_order = false;
  bool devices = false;
  PendingLines pending;
  while (first || !AtEndOfFile(listing)) {
    const std::string_view text = ReadLineView(listing, gathered);
    first = false;
    if (builder.classic) {
      AddLine(builder, ParseClassicLine(text));
      continue;
    }
    const ListingLine line = ParseCurrentLine(text);
    if (line.device_folder && !devices) {
      devices = true;
      pending = PendingLines{};
    }
    if (!out_of_order && line.has_game) {
      if (line.game < std::string_view(last_game)) {
        out_of_order = true;
      } else {
        last_game.assign(line.game);
        ++sorted_games;
      }
    }
    if (!out_of_order) {
      AddLine(builder, line);
    } else if (!devices) {
      pending.text.append(text);
      pending.ends.push_back(pending.text.size());
      if (line.has_game) ++pending.games;
    }
  }
  // A long sorted run, and no more lines after it than in it: MAME's
  // machines, then its devices, whose sources are bare file names.
  if (sorted_games >= kLeastSortedMachines && sorted_games >= pending.games) return;
  // Otherwise the lines kept aside are machines, in listing order.
  std::size_t start = 0;
  for (const std::size_t end : pending.ends) {
    AddLine(builder, ParseCurrentLine(std::string_view(pending.text).substr(start, end - start)));
    start = end;
  }
}

void ReadListingIndex(const Str255& name, ListingLayout layout, ListingIndex* index) {
  LineFile listing;
  OpenToReadOnce(listing, name);
  // The listing is the run's internal list: a run that ends while it is read
  // closes it before removing it.
  SetRunTemporaryHandle(name, &listing.handle);
  BuildListingIndex(listing, layout, index);
  CloseFile(listing);
  SetRunTemporaryHandle(name, nullptr);
}

const DriverGames* FindDriverGames(const ListingIndex& index, const Str255& driver) {
  const auto entry = index.layout == ListingLayout::kClassic
                         ? index.games_by_key.find(std::string(driver.view()) + ".c")
                         : index.games_by_key.find(driver.view());
  return entry == index.games_by_key.end() ? nullptr : &entry->second;
}
