// The one seam between the tool and the operating system for files,
// folders, the console's output and the child process. Everything above it
// is portable; platform-posix.cc and platform-win32.cc implement it. The
// console session (console_session.h) is a second, smaller seam beside it.
// Names are given exactly as the tool holds them (Windows style, "\" as the
// directory separator, UTF-8); each implementation maps them for its file
// system, and gives names and text from the system back in UTF-8.
//
// One convention: every call that reaches the file system gives an
// IoResult, and what it found in its out-parameters. "Nothing is there"
// (the entry, or a folder on the way to it, does not exist) is the one
// answer that IoResult::missing gives; a call that looks a name up gives
// it as a plain answer instead (EntryExists, DirectoryExists, GetEntryInfo:
// kOk, and false or `exists` false).
//
// Sharing with other programs: a reader lets other readers in and lets
// another program replace or remove the file meanwhile; a writer shares
// nothing. A call that finds its file or folder held by another program
// (open without sharing what the call needs) tries again for about a second
// (held_file.h) before it fails with kAccessDenied, or kInterrupted after
// Ctrl+C.
#ifndef VELKORAN_PLATFORM_PLATFORM_H_
#define VELKORAN_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding.h"
#include "text/str255.h"

namespace platform {

// What a failed file operation amounts to; each kind has one message in the
// fatal report, and `kOther` shows the system's own number there.
enum class IoStatus {
  kOk,
  kFileNotFound,
  kInvalidFilename,
  kTooManyOpenFiles,
  kAccessDenied,
  kInvalidHandle,
  kDiskFull,
  kFileExists,  // a file that must be new is there already
  kOther,
  // Ctrl+C came while the call waited for a file that another program
  // holds: the run ends as Ctrl+C ends it, with no report of a failure.
  kInterrupted,
};

struct IoResult {
  IoStatus status = IoStatus::kOk;
  // The system's own number for the failure (errno, or Windows' error
  // code); 0 for a failure that no system call gave.
  std::uint32_t code = 0;
  // Nothing is there: the entry, or a folder on the way to it, does not
  // exist. Any other failure means that something is there which could not
  // be used (a link to nothing is there: kFileNotFound, yet not missing).
  bool missing = false;
  bool ok() const { return status == IoStatus::kOk; }
};

// An open file, or the console. Opaque to everything above the seam.
struct FileHandle {
  std::intptr_t value = -1;
};

// Opens an existing file for reading, as a reader. Missing: kFileNotFound or
// kInvalidFilename (a folder on the way), `missing`. A folder:
// kAccessDenied. Held by a writer or an exclusive holder: waited for, then
// kAccessDenied. A link to nothing: kFileNotFound, not `missing`.
IoResult OpenForReading(const Str255& name, FileHandle* file);
// Opens a file of the run's own for reading, as OpenForReading does, and
// lets the system remove it once it is closed, however the process ends,
// where the system can: on POSIX the name goes at once and the file is read
// from the open descriptor; on Windows it is deleted when the last handle to
// it is closed. Where that cannot be had, the file stays as a plain open.
IoResult OpenToReadAndDiscard(const Str255& name, FileHandle* file);
// Creates a file that must be new, as a writer: kFileExists when an entry of
// that name is there already, which stays untouched; kInvalidFilename for a
// folder on the way that is missing. Two processes never both create the
// same name. Nothing is waited for.
IoResult CreateNew(const Str255& name, FileHandle* file);
// Reads up to `size` bytes; `*got` is 0 at the end of the file.
IoResult Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got);
// Writes all `size` bytes; a short write is kDiskFull.
IoResult Write(FileHandle file, const void* buffer, std::size_t size);
// Closes the file; the handle is gone even when the close fails.
IoResult Close(FileHandle file);
// Standard output, which the tool never closes. Where there is none (or it
// cannot be had), a handle on which every write fails with kInvalidHandle.
FileHandle StandardOutput();
// Whether `file` is a console window, which takes text as letters
// (WriteConsoleWindow) rather than bytes; false when that cannot be told.
bool IsConsoleWindow(FileHandle file);
// Writes all of `text` to a console window; one that takes nothing is
// kDiskFull, and POSIX has none (kInvalidHandle).
IoResult WriteConsoleWindow(FileHandle file, std::u16string_view text);

// The code pages of this system: the one that old text files were written
// in (Windows: the ANSI code page, single- or double-byte, or 65001;
// POSIX: Windows-1252), and the one of the console (Windows: the OEM code
// page; POSIX: 850).
const CodePage& AnsiCodePage();
const CodePage& ConsoleCodePage();

// The letters of the entry point's arguments: Windows' entry point is
// wmain, which gets them in UTF-16 as the C runtime splits the command line.
#ifdef _WIN32
using ArgumentChar = wchar_t;
#else
using ArgumentChar = char;
#endif

// The tool's first command-line argument, in UTF-8; false when there is
// none. `argc` and `argv` are the entry point's.
bool FirstArgument(int argc, ArgumentChar** argv, Str255* argument);

// Whether the directory search finds an entry (file, folder or link) of that
// name: kOk with `*exists` false when nothing is there, for the empty name
// too. Any other failure to look (an I/O error, access refused) is given.
IoResult EntryExists(const Str255& name, bool* exists);
// Whether the folder `path` exists: empty (the current folder, which always
// exists) or ending in "\". A file of that name is no folder. As
// EntryExists otherwise; a folder held by another program is waited for.
IoResult DirectoryExists(const Str255& path, bool* exists);
// The names (without the directory part) of every entry in `path` (empty or
// ending in "\"), "." and ".." left out, in the system's order. A missing
// folder is `missing`; one held by another program is waited for.
IoResult ListFolder(const Str255& path, std::vector<Str255>* names);
// Whether the file system takes names that differ only in letter case for
// the same entry (Windows: yes; POSIX: no).
bool NamesIgnoreCase();

// What the file system says of a name, without opening the entry for use.
struct EntryInfo {
  bool exists = false;
  bool directory = false;
  std::uint64_t size = 0;
  // Which file it is, when `identified`: two names whose entries have the
  // same volume and index name one file.
  bool identified = false;
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
};
// Looks the name up, following a link, without opening the entry for use and
// so never held out. Nothing there, a missing folder on the way to it, or a
// link to nothing is no failure: `exists` is false then.
IoResult GetEntryInfo(const Str255& name, EntryInfo* info);
// Whether two looked-up names are entries of one file. False when either is
// missing or could not be identified.
inline bool SameEntry(const EntryInfo& a, const EntryInfo& b) {
  return a.exists && b.exists && a.identified && b.identified && a.volume == b.volume && a.index == b.index;
}
// Moves a file onto the name `to` in one step. With `replace`, an existing
// file of that name is replaced (never a folder, a read-only file or one
// that another process holds open: kAccessDenied); without, an existing
// entry gives kFileExists. A held file is waited for first. Whenever it
// fails, both names are left as they were.
IoResult Move(const Str255& from, const Str255& to, bool replace);
// Reads the whole of the file `name`, as a reader, into `bytes`: `*whole`
// is true when it is a file of exactly `size` bytes (where names ignore
// letter case, spelled as named, letter case included), false when it is
// another file. It fails as OpenForReading does (a folder: kAccessDenied;
// held by a writer or an exclusive holder: waited for, then kAccessDenied).
IoResult ReadFileOfSize(const Str255& name, std::size_t size, std::string* bytes, bool* whole);
// Deletes a file: kFileNotFound, `missing`, when there is none;
// kAccessDenied, with the entry left as it was, for a folder, a read-only
// file or one that another process holds open (after the wait).
IoResult Remove(const Str255& name);

// The entries of the environment block, "NAME=value", in their order.
std::vector<Str255> EnvironmentEntries();

// How a child process ended. `status` is its exit status: on Windows the
// exit code, on POSIX the status it passed to exit, or 128 + the number of
// the signal that killed it. A child whose end cannot be learned counts as
// failed, with status 0xFFFFFFFF.
struct ChildResult {
  bool started = false;
  std::uint32_t status = 0;
};

inline constexpr std::uint32_t kUnknownChildStatus = 0xFFFFFFFFu;

// Starts `program` with the command line "- " + `arguments`, the tool's
// environment and working directory, no inherited files, at normal priority,
// and waits for it without a time limit. A program that cannot be started
// gives `started` false; a child whose end cannot be learned,
// kUnknownChildStatus. With `error_output`, the child's error output goes
// there instead of the tool's own; its input and output stay the tool's.
ChildResult RunChildAndWait(const Str255& program, const Str255& arguments,
                            const FileHandle* error_output = nullptr);

// A file without a name that the user sees, open for reading and writing,
// that a child may get as its error output; gone once closed.
IoResult CreateHeldOutput(FileHandle* file);
// Goes back to the start of such a file, to read what was written into it.
IoResult RewindHeldOutput(FileHandle file);
// The tool's error output, where what a child would have written there goes.
FileHandle StandardError();

// The tool's own process number.
std::uint32_t ProcessId();

// Milliseconds from some fixed moment; wraps around.
std::uint32_t TickCount();

// Ends the process at once with `status`; nothing is flushed or closed.
[[noreturn]] void ExitProcess(int status);

}  // namespace platform

#endif  // VELKORAN_PLATFORM_PLATFORM_H_
