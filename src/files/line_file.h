// Files handled as lines, the console's among them (files/console_lines.h). Lines written end in CR LF;
// lines read end at CR, LF or CR LF, keep at most 255 bytes, and a 0x1A where
// a line would begin ends the file. Every operation ends the run with the
// fatal report when it fails, OpenIfThere and TryOpenUserFile when it fails
// for another reason than a missing file.
#ifndef VELKORAN_FILES_LINE_FILE_H_
#define VELKORAN_FILES_LINE_FILE_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/platform.h"
#include "text/str255.h"

struct LineFile {
  enum class State { kClosed, kReading, kWriting };

  Str255 name;
  // The name a fatal report gives the file: its own, or, for a file written
  // aside, the name it will take (files/aside_file.h).
  Str255 report_name;
  State state = State::kClosed;
  bool console = false;  // written out at every line end, through WriteToConsole
  platform::FileHandle handle;
  // Allocated on first open unless set before; left uninitialized: bytes are
  // read only once filled.
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;
  std::size_t position = 0;  // reading: next byte; writing: bytes waiting to be written
  std::size_t filled = 0;    // reading: bytes in the buffer
  bool drained = false;      // reading: the file has no more bytes
};

void OpenForReading(LineFile& file, const Str255& name);
// OpenForReading for a file of the run's own that is read once (the
// internal list): the system removes it once it is closed, also when the
// run is killed meanwhile, where it can.
void OpenToReadOnce(LineFile& file, const Str255& name);
// Opens a file that may be missing: false, with nothing printed, when
// nothing of that name is there. Any other failure (a file held by another
// program, access refused, a read error) is something there that cannot be
// read, and fatal.
bool OpenIfThere(LineFile& file, const Str255& name);
// OpenIfThere for a file that users edit: its whole text is read and
// decoded into UTF-8 at once (DecodeUserText, with the system's ANSI code
// page), and the lines are read from that. A failure to read is fatal.
bool TryOpenUserFile(LineFile& file, const Str255& name);
// Makes `file` the line file of `handle`, a file just created as `name` and
// open for writing.
void AttachForWriting(LineFile& file, const Str255& name, platform::FileHandle handle);
Str255 ReadLine(LineFile& file);
// ReadLine without the copy where it can: the line is a view of the file's
// buffer, or of `gathered` when it had to be gathered across refills. Either
// lasts until the file is read again.
std::string_view ReadLineView(LineFile& file, Str255& gathered);
bool AtEndOfFile(LineFile& file);
void WriteLine(LineFile& file, const Str255& text);
// Writes lines kept as they were read: every one ends in CR LF and holds at
// most 255 bytes before it, as ReadLine gives them.
void WriteEndedLines(LineFile& file, std::string_view lines);
// Flushes and closes the file; its handle is then the empty one.
void CloseFile(LineFile& file);

#endif  // VELKORAN_FILES_LINE_FILE_H_
