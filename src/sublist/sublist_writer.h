// One driver's sublist: the fixed header, then the short name of every game
// that MAME's listing gives to the driver.
#ifndef VELKORAN_SUBLIST_SUBLIST_WRITER_H_
#define VELKORAN_SUBLIST_SUBLIST_WRITER_H_

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "files/line_file.h"
#include "listing/listing_index.h"
#include "sublist/name_sublist.h"
#include "text/str255.h"
#include "text/text_hash.h"

// The line that names the tool and its version: the console's banner and the
// second line of every sublist. VELKORAN_VERSION is the build's version.
inline constexpr std::string_view kTitleLine = "Velkoran - RomCenter sublists for MAME v" VELKORAN_VERSION;

// A batch of sublists: the one, every or the job list's sublists of a run,
// what they are made from and what the batch has learned of the
// destination folder.
struct SublistBatch {
  Str255 destination;  // empty or ending in "\"
  const ListingIndex* listing = nullptr;
  NamesDatabase names;
  LineFile file;  // every sublist in turn, with one buffer for them all
  // Kept between sublists so that their room is not asked for again: the
  // header of the sublist in hand, and the bytes of the older one.
  std::string header;
  std::string older;
  // The names in the destination folder, listed once older sublists have
  // been found missing a few times (a batch of a first run): a sublist of a
  // name that was not there is then written without looking for an older
  // file. A rerun, which finds its older sublists, and a single sublist
  // never list the folder. In lower case where names ignore letter case;
  // unused until listed.
  int found_missing = 0;
  bool folder_listed = false;
  std::unordered_set<std::string, TextHash, std::equal_to<>> folder_names;
};

// Starts a batch of sublists: what an earlier batch found in the
// destination folder is forgotten.
void StartBatch(SublistBatch& batch);

// Makes the sublist of `driver`, whose games were looked up already (null:
// none), under its names (NameSublist), given in `*name`: written aside and
// moved in whole, or left as it is when those bytes stand there already;
// then an older short-named file goes (FinishNaming). True when a game
// matched. No file is made, moved or removed for a driver without games,
// nor for one whose sublist name would leave the destination folder, which
// matches nothing. A name that does not fit whole, or a file that
// cannot be replaced or removed, ends the run with the fatal report.
bool WriteSublistOf(SublistBatch& batch, const Str255& driver, const DriverGames* games, SublistName* name);

#endif  // VELKORAN_SUBLIST_SUBLIST_WRITER_H_
