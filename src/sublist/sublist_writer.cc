#include "sublist/sublist_writer.h"

#include <string>

#include "text/ascii_case.h"
#include "text/file_system.h"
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

}  // namespace

void ReportMissingDriver(const SublistSources& sources, const Str255& driver) {
  const Str255 shown = ToUpperAscii(driver);
  WriteConsoleLines({"No existe el driver " + shown + ".", "The driver " + shown + " do not exist", ""});
  RemoveFile(sources.destiny_path + driver + ".lst");
}

bool WriteSublist(SublistSources& sources, const Str255& driver) {
  return WriteSublistOf(sources, driver, FindDriverGames(*sources.listing, driver));
}

bool WriteSublistOf(SublistSources& sources, const Str255& driver, const DriverGames* games) {
  const Str255 sublist_name = sources.destiny_path + driver + ".lst";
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
