#include "sublist/sublist_writer.h"

#include <string>

#include "text/ascii_case.h"
#include "text/file_system.h"
#include "text/folder_name.h"
#include "text/line_file.h"

namespace {

// The header's first nine lines, the same in every sublist.
const std::string& HeaderStart() {
  static const std::string start = "Sublist created with:\r\n" + std::string(kTitleLine) +
                                   "\r\n"
                                   "\r\n"
                                   "Thanks to:\r\n"
                                   "\r\n"
                                   "The MAME team, for MAME and its source file listing\r\n"
                                   "The RomCenter team, for RomCenter and its sublists\r\n"
                                   "The MinGW-w64 project, for the compiler of the Windows build\r\n"
                                   "\r\n";
  return start;
}

void WriteHeader(LineFile& file, const Str255& driver, const DriverGames* games, ListingLayout layout) {
  WriteEndedLines(file, HeaderStart());
  // Written in pieces, so the line is never cut.
  WriteText(file, "Mame Driver: ");
  if (layout == ListingLayout::kClassic) {
    WriteText(file, driver);
    WriteLine(file, ".c");
  } else {
    // The source as MAME names it; a driver without games has none.
    WriteLine(file, games != nullptr ? Str255(games->file_name) : driver);
  }
  WriteEndedLines(file, "\r\n[sublist]\r\n");
}

// The sublist file of `driver` in the destination folder; false when its
// name would leave that folder.
bool SublistPath(const Str255& destiny_path, const Str255& driver, Str255* path) {
  return JoinInFolder(destiny_path, (driver + ".lst").view(), path);
}

}  // namespace

void ReportMissingDriver(const SublistSources& sources, const Str255& driver) {
  const Str255 shown = ToUpperAscii(driver);
  WriteConsoleLines({"No existe el driver " + shown + ".", "The driver " + shown + " do not exist", ""});
  Str255 sublist_name;
  if (SublistPath(sources.destiny_path, driver, &sublist_name)) RemoveFile(sublist_name);
}

bool WriteSublist(SublistSources& sources, const Str255& driver) {
  return WriteSublistOf(sources, driver, FindDriverGames(*sources.listing, driver));
}

bool WriteSublistOf(SublistSources& sources, const Str255& driver, const DriverGames* games) {
  Str255 sublist_name;
  // A driver whose sublist would leave the destination folder has no games:
  // no file is made, emptied or removed for it.
  if (!SublistPath(sources.destiny_path, driver, &sublist_name)) return false;
  LineFile& sublist = sources.file;
  CreateForWriting(sublist, sublist_name);
  WriteHeader(sublist, driver, games, sources.listing->layout);
  const bool found = games != nullptr && !games->game_lines.empty();
  if (found) WriteEndedLines(sublist, games->game_lines);
  CloseFile(sublist);
  if (!found) RemoveFile(sublist_name);
  NameSublist(sources.names, sources.destiny_path, driver, found);
  return found;
}
