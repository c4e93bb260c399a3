#include "sublist/sublist_writer.h"

#include <string_view>

#include "listing/capture.h"
#include "run/run_state.h"
#include "sublist/name_sublist.h"
#include "text/ascii_case.h"
#include "text/file_system.h"
#include "text/line_file.h"

namespace {

void WriteHeader(LineFile& file, const Str255& driver) {
  WriteLine(file, "Sublist created with:");
  WriteLine(file, kTitleLine);
  WriteLine(file, "");
  WriteLine(file, "Thanks to:");
  WriteLine(file, "");
  WriteLine(file, "The MAME team, for MAME and its source file listing");
  WriteLine(file, "The RomCenter team, for RomCenter and its sublists");
  WriteLine(file, "The MinGW-w64 project, for the compiler of the Windows build");
  WriteLine(file, "");
  // Written in pieces, so the line is never cut.
  WriteText(file, "Mame Driver: ");
  WriteText(file, driver);
  WriteLine(file, ".c");
  WriteLine(file, "");
  WriteLine(file, "[sublist]");
}

}  // namespace

bool GameOfDriver(const Str255& line, const Str255& driver, Str255* game) {
  const std::string_view text = line.view();
  const std::size_t marker = text.find(kDriversMarker);
  if (marker == std::string_view::npos) return false;
  const std::string_view source = text.substr(marker + kDriversMarker.size());
  if (source.size() != driver.size() + 2 || source.substr(0, driver.size()) != driver.view() ||
      source.substr(driver.size()) != ".c") {
    return false;
  }
  // The game name runs to the first blank; a line without one before the
  // marker gives the text before the marker.
  const std::size_t blank = text.find(' ');
  *game = Str255(text.substr(0, blank < marker ? blank : marker));
  return true;
}

void ReportMissingDriver(const Str255& driver) {
  const Str255 shown = ToUpperAscii(driver);
  WriteLine(Console(), "No existe el driver " + shown + ".");
  WriteLine(Console(), "The driver " + shown + " do not exist");
  WriteLine(Console(), "");
  RemoveFile(Run.Config.DestinyPath + driver + ".lst");
}

void WriteSublist(const Str255& driver) {
  Run.DriverFound = false;
  const Str255 sublist_name = Run.Config.DestinyPath + driver + ".lst";
  LineFile sublist;
  CreateForWriting(sublist, sublist_name);
  LineFile listing;
  OpenForReading(listing, Run.TempListName);
  WriteHeader(sublist, driver);
  while (!AtEndOfFile(listing)) {
    Str255 game;
    if (!GameOfDriver(ReadLine(listing), driver, &game)) continue;
    Run.DriverFound = true;
    WriteLine(sublist, game);
  }
  CloseFile(listing);
  CloseFile(sublist);
  if (!Run.DriverFound) RemoveFile(sublist_name);
  NameSublist(driver, Run.DriverFound);
}
