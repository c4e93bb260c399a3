// The seam's contract (src/platform/platform.h) as a table of cases, run
// against whichever twin this program is built with: natively against the
// POSIX one, and, built with MinGW-w64, against the Win32 one under Wine.
//
//   seam_contract FOLDER
//
// works in FOLDER (made afresh, then removed), prints one line per check
// that fails and a last line "N checks, M failed", and ends with status 0
// only when none failed. Where the twins must differ (letter case, sharing)
// a case gives both answers.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using platform::IoResult;
using platform::IoStatus;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

int checks = 0;
int failed = 0;

void Say(const std::string& line) {
  const std::string ended = line + "\n";
  (void)platform::Write(platform::StandardOutput(), ended.data(), ended.size());
}

void Check(bool ok, const std::string& what) {
  ++checks;
  if (!ok) {
    ++failed;
    Say("FAILED: " + what);
  }
}

const char* StatusName(IoStatus status) {
  switch (status) {
    case IoStatus::kOk: return "ok";
    case IoStatus::kFileNotFound: return "file not found";
    case IoStatus::kInvalidFilename: return "invalid filename";
    case IoStatus::kTooManyOpenFiles: return "too many open files";
    case IoStatus::kAccessDenied: return "access denied";
    case IoStatus::kInvalidHandle: return "invalid handle";
    case IoStatus::kDiskFull: return "disk full";
    case IoStatus::kFileExists: return "file exists";
    case IoStatus::kOther: return "other";
    case IoStatus::kInterrupted: return "interrupted";
  }
  return "?";
}

// A result as the table gives it: its status, and whether nothing is there.
void Expect(const std::string& what, const IoResult& got, IoStatus status, bool missing = false) {
  Check(got.status == status && got.missing == missing,
        what + ": " + StatusName(got.status) + (got.missing ? ", missing" : "") + " (code " +
            std::to_string(got.code) + "), expected " + StatusName(status) + (missing ? ", missing" : ""));
}

void Put(const Str255& name, const std::string& bytes) {
  platform::FileHandle file;
  const bool made = platform::CreateNew(name, &file).ok() && platform::Write(file, bytes.data(), bytes.size()).ok() &&
                    platform::Close(file).ok();
  Check(made, "setting up " + std::string(name.view()));
}

// The bytes of a file, read through the seam; "<none>" when it cannot be.
std::string Get(const Str255& name) {
  platform::FileHandle file;
  if (!platform::OpenForReading(name, &file).ok()) return "<none>";
  std::string bytes;
  char buffer[512];
  std::size_t got = 0;
  while (platform::Read(file, buffer, sizeof buffer, &got).ok() && got != 0) bytes.append(buffer, got);
  (void)platform::Close(file);
  return bytes;
}

void ExpectBytes(const std::string& what, const Str255& name, const std::string& bytes) {
  const std::string got = Get(name);
  Check(got == bytes, what + ": " + std::string(name.view()) + " holds \"" + got + "\", expected \"" + bytes + "\"");
}

bool Exists(const Str255& name) {
  bool exists = false;
  const IoResult looked = platform::EntryExists(name, &exists);
  Check(looked.ok(), "looking up " + std::string(name.view()));
  return exists;
}

// Another program's hold on a file or folder, for as long as this lives: a
// reader, a writer, or a holder that shares nothing. On POSIX the seam's
// imitation: a shared flock for a reader, an exclusive one otherwise.
class Hold {
 public:
  enum Kind { kReader, kWriter, kExclusive };
  Hold(const std::string& name, Kind kind) {
#ifdef _WIN32
    const DWORD access = kind == kWriter ? GENERIC_WRITE : GENERIC_READ;
    const DWORD share = kind == kExclusive ? 0 : FILE_SHARE_READ;
    handle_ = ::CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    Check(handle_ != INVALID_HANDLE_VALUE, "holding " + name);
#else
    fd_ = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd_ >= 0 && flock(fd_, (kind == kReader ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0, "holding " + name);
#endif
  }
  ~Hold() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
#else
    if (fd_ >= 0) close(fd_);
#endif
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};

void MissingEntries() {
  platform::FileHandle file;
  Expect("open a missing file", platform::OpenForReading("missing.txt", &file), IoStatus::kFileNotFound, true);
  Expect("open in a missing folder", platform::OpenForReading("nofolder\\x.txt", &file), IoStatus::kInvalidFilename,
         true);
  Expect("create in a missing folder", platform::CreateNew("nofolder\\x.txt", &file), IoStatus::kInvalidFilename,
         true);
  Expect("remove a missing file", platform::Remove("missing.txt"), IoStatus::kFileNotFound, true);
  std::string bytes;
  bool whole = true;
  Expect("read a missing file whole", platform::ReadFileOfSize("missing.txt", 1, &bytes, &whole),
         IoStatus::kFileNotFound, true);
  Check(!whole, "a missing file read whole");
  std::vector<Str255> names;
  Check(platform::ListFolder("nofolder\\", &names).missing, "listing a missing folder: missing");
  // A look-up says "nothing there" as a plain answer.
  bool exists = true;
  Expect("look up a missing entry", platform::EntryExists("missing.txt", &exists), IoStatus::kOk);
  Check(!exists, "a missing entry exists");
  exists = true;
  Expect("look up a missing folder", platform::DirectoryExists("nofolder\\", &exists), IoStatus::kOk);
  Check(!exists, "a missing folder exists");
  platform::EntryInfo info;
  Expect("facts of a missing entry", platform::GetEntryInfo("nofolder\\x.txt", &info), IoStatus::kOk);
  Check(!info.exists, "facts of a missing entry: exists");
}

void FolderWhereAFileIsExpected() {
  fs::create_directory("folder");
  Put("file.txt", "file");
  platform::FileHandle file;
  Expect("open a folder", platform::OpenForReading("folder", &file), IoStatus::kAccessDenied);
  std::string bytes;
  bool whole = true;
  Expect("read a folder whole", platform::ReadFileOfSize("folder", 4, &bytes, &whole), IoStatus::kAccessDenied);
  Expect("create over a folder", platform::CreateNew("folder", &file), IoStatus::kFileExists);
  Expect("remove a folder", platform::Remove("folder"), IoStatus::kAccessDenied);
  Expect("move onto a folder, replacing", platform::Move("file.txt", "folder", true), IoStatus::kAccessDenied);
  Expect("move onto a folder", platform::Move("file.txt", "folder", false), IoStatus::kFileExists);
  ExpectBytes("a move refused by a folder", "file.txt", "file");
  bool exists = false;
  Check(platform::DirectoryExists("folder\\", &exists).ok() && exists, "the folder is a folder");
  Check(platform::DirectoryExists("file.txt\\", &exists).ok() && !exists, "a file is no folder");
  Check(Exists("folder"), "the folder is an entry");
  platform::EntryInfo info;
  Check(platform::GetEntryInfo("folder", &info).ok() && info.exists && info.directory, "facts of a folder");
}

// A file held by another program against a read, a whole read, a move onto
// it and its removal. A reader shares reading alone: Windows refuses to
// replace or remove the file under it, while POSIX leaves an open reader
// undisturbed and lets both go through.
void HeldFiles() {
  struct Case {
    const char* name;
    Hold::Kind kind;
    bool read;          // a read goes through
    bool move_refused;  // a move onto it and its removal are refused
  };
  const Case cases[] = {
      {"reader.txt", Hold::kReader, true, kWindows},
      {"writer.txt", Hold::kWriter, false, true},
      {"exclusive.txt", Hold::kExclusive, false, true},
  };
  for (const Case& c : cases) {
    const std::string name = c.name;
    Put(c.name, "old");
    Put("new.txt", "new");
    {
      Hold hold(name, c.kind);
      platform::FileHandle file;
      const IoResult opened = platform::OpenForReading(c.name, &file);
      if (opened.ok()) (void)platform::Close(file);
      Expect("open " + name, opened, c.read ? IoStatus::kOk : IoStatus::kAccessDenied);
      std::string bytes;
      bool whole = false;
      Expect("read " + name + " whole", platform::ReadFileOfSize(c.name, 3, &bytes, &whole),
             c.read ? IoStatus::kOk : IoStatus::kAccessDenied);
      Check(whole == c.read, "read " + name + " whole: whole");
      const IoStatus refused = c.move_refused ? IoStatus::kAccessDenied : IoStatus::kOk;
      Expect("move onto " + name, platform::Move("new.txt", c.name, true), refused);
      Expect("remove " + name, platform::Remove(c.name), refused);
    }
    if (c.move_refused) {
      // What a refused move leaves: both files as they were.
      ExpectBytes("a move refused by " + name, c.name, "old");
      ExpectBytes("a move refused by " + name, "new.txt", "new");
      Check(platform::Remove(c.name).ok() && platform::Remove("new.txt").ok(), "removing " + name + " once free");
    } else {
      Check(!Exists(c.name) && !Exists("new.txt"), "moved onto and removed: " + name);
    }
  }
  // A folder that another program holds: Windows refuses to look into it
  // (after the wait), POSIX has no such hold.
  fs::create_directory("held folder");
  Put("held folder\\inside.txt", "x");
  {
    Hold hold("held folder", Hold::kExclusive);
    bool exists = false;
    Expect("look up a held folder", platform::DirectoryExists("held folder\\", &exists),
           kWindows ? IoStatus::kAccessDenied : IoStatus::kOk);
    std::vector<Str255> names;
    Expect("list a held folder", platform::ListFolder("held folder\\", &names),
           kWindows ? IoStatus::kAccessDenied : IoStatus::kOk);
  }
}

void ReadOnlyAndReplacing() {
  Put("readonly.txt", "old");
  fs::permissions("readonly.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Put("new.txt", "new");
  Expect("move onto a read-only file", platform::Move("new.txt", "readonly.txt", true), IoStatus::kAccessDenied);
  Expect("remove a read-only file", platform::Remove("readonly.txt"), IoStatus::kAccessDenied);
  ExpectBytes("a move refused by a read-only file", "readonly.txt", "old");
  ExpectBytes("a move refused by a read-only file", "new.txt", "new");
  fs::permissions("readonly.txt", fs::perms::owner_write, fs::perm_options::add);

  Put("target.txt", "target");
  Expect("move onto a file, not replacing", platform::Move("new.txt", "target.txt", false), IoStatus::kFileExists);
  ExpectBytes("a move that does not replace", "target.txt", "target");
  ExpectBytes("a move that does not replace", "new.txt", "new");
  Expect("move onto a file, replacing", platform::Move("new.txt", "target.txt", true), IoStatus::kOk);
  ExpectBytes("a move that replaces", "target.txt", "new");
  Check(!Exists("new.txt"), "a moved file stays under its old name");
  Expect("move from a missing file", platform::Move("missing.txt", "other.txt", false), IoStatus::kFileNotFound,
         true);
  Check(!Exists("other.txt"), "a move from a missing file made its target");
}

// Names of any letter, and of 255 bytes; letter case as each system has it.
void Names() {
  std::string accented;  // 127 letters of two bytes and one of one: 255 bytes
  while (accented.size() < 254) accented += "é";
  const std::vector<Str255> names = {"カプコン ñ Ωμέγα.txt", Str255(std::string(255, 'n')), Str255(accented + "x")};
  fs::create_directory("names");
  for (const Str255& name : names) {
    const std::string shown(name.view());
    Put("names\\made.txt", "letters");
    Expect("move onto " + shown, platform::Move("names\\made.txt", name, false), IoStatus::kOk);
    Check(Exists(name), "found by its own name: " + shown);
    ExpectBytes("read by its own name", name, "letters");
    std::vector<Str255> listed;
    Check(platform::ListFolder("", &listed).ok() && std::find(listed.begin(), listed.end(), name) != listed.end(),
          "listed with its letters: " + shown);
    Expect("remove " + shown, platform::Remove(name), IoStatus::kOk);
    Check(!Exists(name), "removed: " + shown);
  }
  Put("case.txt", "case");
  Check(platform::NamesIgnoreCase() == kWindows, "names ignore letter case on Windows alone");
  Check(Exists("CASE.TXT") == kWindows, "a name in other capitals finds the file on Windows alone");
  std::string bytes;
  bool whole = true;
  const IoResult read = platform::ReadFileOfSize("CASE.TXT", 4, &bytes, &whole);
  // Read whole only under the spelling that the folder holds.
  Check(!whole && (kWindows ? read.ok() : read.missing), "a name in other capitals read whole");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path folder = argv[1];
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (!fs::create_directories(folder)) return 2;
  fs::current_path(folder);
  MissingEntries();
  FolderWhereAFileIsExpected();
  HeldFiles();
  ReadOnlyAndReplacing();
  Names();
  Say(std::to_string(checks) + " checks, " + std::to_string(failed) + " failed");
  fs::current_path(folder.parent_path());
  fs::remove_all(folder, ignored);
  return failed == 0 ? 0 : 1;
}
