// MAME's listing, read once per run into an index: the games of every
// driver in listing order, and the distinct drivers in order of first
// appearance. Two layouts are understood:
//  - classic ("-listsourcefile"): "sf2      src/drivers/cps1.c". A sublist
//    takes the lines whose text after the first "src/drivers/" is exactly
//    its driver + ".c"; the distinct drivers are the names between that
//    marker and the next ".", cut to 8 bytes.
//  - current ("-listsource"): "sf2              capcom/cps1.cpp". The
//    driver is the source's file name without folders and extension, whole.
//    Only machines make sublists. MAME lists its machines sorted by short
//    name, byte by byte (since 0.142u1), and the MAMEs that list devices
//    (chips, boards, keyboards; since about 0.210) list them after all their
//    machines, in another order. The first line that gives a game whose
//    short name sorts before that of the last line that gave one (the
//    descent) is then the first device. That line and all after it are
//    devices, which give no game and name no driver, when either
//      - some source lies under "devices/" or "devices\" (today's MAME,
//        or a build that prints Windows paths), or
//      - the lines before the descent give at least 1,000 games, and no
//        fewer than the lines from it on (the MAMEs of 2019 to 2022, whose
//        sources are bare file names such as "z80.cpp": tens of thousands
//        of machines, then a few thousand devices).
//    Otherwise the listing is read whole: an older MAME's, in the order of
//    its driver table or sorted without devices, and a listing made by
//    hand. Lines under "devices/" or "devices\" are devices wherever they
//    stand. One pass decides it: the lines from the descent on are kept
//    aside until the end, unless a "devices/" line has already shown them
//    to be devices.
//    Where those facts fail: devices that sort after the last machine, up
//    to the first one out of that order, are read as machines; a sorted
//    listing without devices whose order breaks near its end (a long run,
//    then a shorter tail) loses that tail as devices.
#ifndef VELKORAN_LISTING_LISTING_INDEX_H_
#define VELKORAN_LISTING_LISTING_INDEX_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "files/line_file.h"
#include "text/str255.h"
#include "text/text_hash.h"
#include "text/utf8.h"

enum class ListingLayout { kClassic, kCurrent };

// In every classic line, the driver's source file follows the first
// occurrence of this marker.
inline constexpr std::string_view kDriversMarker = "src/drivers/";

// Classic driver names have at most 8 bytes: longer ones are cut to their
// first 8 where they are stored or typed, and job entries are no longer.
// Current ones are kept whole.
inline constexpr std::size_t kClassicDriverNameSize = 8;

// A classic driver name as it is stored: its first 8 bytes, less a letter
// that the cut would split.
constexpr std::string_view ClassicDriverName(std::string_view name) {
  return name.substr(0, LetterSafeCut(name, kClassicDriverNameSize));
}

// What one line of the listing contributes. A line that names a driver
// always gives a game, and lines of one key name one driver.
struct ListingLine {
  // Whether the line gives a game, and to which key: classic, the text after
  // the marker; current, the driver. Sublists look their games up by key.
  bool has_game = false;
  std::string_view game;
  std::string_view key;
  // Current layout: the source's file name as MAME prints it, without
  // folders, for the sublist's header.
  std::string_view file_name;
  // The distinct driver the line names, before any cut; empty for none.
  std::string_view driver;
  // Current layout: the source lies under "devices/" (or "devices\"); the
  // line gives no game.
  bool device_folder = false;
};

// The rules for one line of each layout.
ListingLine ParseClassicLine(std::string_view line);
ListingLine ParseCurrentLine(std::string_view line);

struct DriverGames {
  std::string file_name;  // current layout: from the first line of the driver
  // Every game followed by CR LF, in listing order, as the sublist's lines
  // read: a game listed twice stands twice. One text a driver keeps the
  // index small and its allocations few.
  std::string game_lines;
};

struct ListingIndex {
  ListingLayout layout = ListingLayout::kClassic;
  std::unordered_map<std::string, DriverGames, TextHash, std::equal_to<>> games_by_key;
  // The distinct drivers in order of first appearance (classic: cut to 8).
  std::vector<std::string> drivers;
  std::unordered_set<std::string, TextHash, std::equal_to<>> known_drivers;
};

// Reads `listing`, open for reading at its start, to its end. Its first line
// is read before any end test, so it always names a driver if it names one.
// A file that ends before that line, as a 0x1A at its start says, gives no
// game at all: a reader that tests for the end first finds none.
void BuildListingIndex(LineFile& listing, ListingLayout layout, ListingIndex* index);
// Reads the run's internal list `name` into the index, once: it is opened
// so that the system removes it when it is closed (OpenToReadOnce).
void ReadListingIndex(const Str255& name, ListingLayout layout, ListingIndex* index);

// The games of `driver`, and its source's file name; null when no line gives
// it a game.
const DriverGames* FindDriverGames(const ListingIndex& index, const Str255& driver);

#endif  // VELKORAN_LISTING_LISTING_INDEX_H_
