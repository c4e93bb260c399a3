// The seam on POSIX systems. Names arrive in Windows style: every "\" is
// turned into "/" before the file system sees them. A writer holds its file
// with an exclusive, non-blocking flock and a reader with a shared one, so a
// file that another process writes gives "Access denied", as a file opened
// without sharing does on Windows, while readers let each other in. A reader
// shares deletion as well, as the Windows twin's readers do: its shared lock
// keeps writers out but no move onto the file's name and no removal, which
// on POSIX leave an open reader undisturbed anyway. A file that another
// process writes is waited for a moment (held_file.h) before the call fails.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/fault_injection.h"
#include "platform/held_file.h"
#include "platform/platform-posix.h"

extern char** environ;

namespace platform {
namespace {

std::string NativeName(const Str255& name) {
  std::string native(name.view());
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

bool ParentDirectoryExists(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  if (slash == std::string::npos) return true;
  const std::string parent = slash == 0 ? "/" : native.substr(0, slash);
  struct stat info;
  return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The errno of a file that another process holds, as the imitation of
// Windows' sharing gives it; an injected failure of this value is one too.
constexpr int kHeldErrno = EWOULDBLOCK;

// Takes the lock (exclusive for a writer, shared for a reader), or closes
// the descriptor and says why not; `held`, when given, tells whether
// another process has the file.
IoResult LockOrClose(int fd, const std::string& native, int kind = LOCK_EX, bool* held = nullptr) {
  if (flock(fd, kind | LOCK_NB) == 0) return {};
  const int error = errno;
  close(fd);
  if (held != nullptr) *held = error == EWOULDBLOCK;
  return FromErrno(error == EWOULDBLOCK ? EACCES : error, native);
}

bool IsReadOnly(const struct stat& info) {
  // Root may write anything; a file without any write bit still counts as
  // read-only here, as the read-only attribute does on Windows.
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Whether another process writes the file, or holds it for exclusive use:
// a shared lock, which readers let in, cannot be had for a moment.
bool HeldByWriter(const std::string& native) {
  const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

// Whether a name that the system does not find is there all the same: a
// link that leads nowhere, which is no missing file.
bool DanglingLink(const std::string& native) {
  struct stat info;
  return lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

IoResult FromErrno(int error, const std::string& native) {
  const auto failure = [error](IoStatus status) {
    return IoResult{status, static_cast<std::uint32_t>(error), error == ENOENT || error == ENOTDIR};
  };
  switch (error) {
    case ENOENT:
      if (native.empty() || !ParentDirectoryExists(native)) return failure(IoStatus::kInvalidFilename);
      return failure(IoStatus::kFileNotFound);
    case EISDIR:
      // "name/" under a folder that is missing names nothing, as on Windows;
      // a folder that is there cannot be opened as a file.
      if (!ParentDirectoryExists(native)) return failure(IoStatus::kInvalidFilename);
      return failure(IoStatus::kAccessDenied);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return failure(IoStatus::kInvalidFilename);
    case EMFILE:
    case ENFILE:
      return failure(IoStatus::kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EWOULDBLOCK:
      return failure(IoStatus::kAccessDenied);
    case EBADF:
      return failure(IoStatus::kInvalidHandle);
    case EEXIST:
      return failure(IoStatus::kFileExists);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return failure(IoStatus::kDiskFull);
    default:
      return failure(IoStatus::kOther);
  }
}

IoResult OpenForReading(const Str255& name, FileHandle* file) {
  const std::string native = NativeName(name);
  return RetryWhileHeld(native, [&](bool* held) -> IoResult {
    if (const int fault = InjectedFault("open-read", native)) {
      *held = fault == kHeldErrno;
      return FromErrno(fault, native);
    }
    const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      // Not found, yet named: reported, never taken for a missing file.
      if (error == ENOENT && DanglingLink(native)) return {IoStatus::kFileNotFound, ENOENT, false};
      return FromErrno(error, native);
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
      close(fd);
      return {IoStatus::kAccessDenied};
    }
    const IoResult locked = LockOrClose(fd, native, LOCK_SH, held);
    if (!locked.ok()) return locked;
    file->value = fd;
    return {};
  });
}

IoResult OpenToReadAndDiscard(const Str255& name, FileHandle* file) {
  const IoResult opened = OpenForReading(name, file);
  if (!opened.ok()) return opened;
  // Read from the descriptor from here on; a name that stays (the removal
  // failed) is left to the run's end.
  const std::string native = NativeName(name);
  if (InjectedFault("discard", native) == 0) (void)unlink(native.c_str());
  return {};
}

IoResult CreateNew(const Str255& name, FileHandle* file) {
  const std::string native = NativeName(name);
  if (const int fault = InjectedFault("create-new", native)) return FromErrno(fault, native);
  // No lock: the name is new, and no other process has learnt it.
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno(errno, native);
  file->value = fd;
  return {};
}

// The name a handle goes by in the fault log.
std::string HandleName(FileHandle file) {
  return file.value == STDOUT_FILENO ? std::string("stdout") : "fd" + std::to_string(file.value);
}

IoResult Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) {
  if (const int fault = InjectedFault("read", HandleName(file))) return FromErrno(fault, "");
  for (;;) {
    const ssize_t count = read(static_cast<int>(file.value), buffer, size);
    if (count >= 0) {
      *got = static_cast<std::size_t>(count);
      return {};
    }
    if (errno != EINTR) return FromErrno(errno, "");
  }
}

IoResult Write(FileHandle file, const void* buffer, std::size_t size) {
  if (const int fault = InjectedFault("write", HandleName(file))) return FromErrno(fault, "");
  const char* bytes = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t count = write(static_cast<int>(file.value), bytes, size);
    if (count < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno, "");
    }
    if (count == 0) return {IoStatus::kDiskFull};
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return {};
}

IoResult Close(FileHandle file) {
  if (const int fault = InjectedFault("close", HandleName(file))) {
    close(static_cast<int>(file.value));
    return FromErrno(fault, "");
  }
  if (close(static_cast<int>(file.value)) != 0) return FromErrno(errno, "");
  return {};
}

FileHandle StandardOutput() {
  // A reader that goes away must give a failed write, not a killed process.
  static const bool pipe_signal_ignored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)pipe_signal_ignored;
  return FileHandle{STDOUT_FILENO};
}

bool IsConsoleWindow(FileHandle) { return false; }

IoResult WriteConsoleWindow(FileHandle, std::u16string_view) { return {IoStatus::kInvalidHandle}; }

const CodePage& AnsiCodePage() { return Windows1252(); }

const CodePage& ConsoleCodePage() { return CodePage850(); }

bool FirstArgument(int argc, ArgumentChar** argv, Str255* argument) {
  if (argc < 2) return false;
  *argument = Str255(argv[1]);
  return true;
}

namespace {

// Whether a failed call found nothing of that name: neither the entry nor a
// folder on the way to it.
bool Missing(int error) { return error == ENOENT || error == ENOTDIR; }

// Whether a failed lookup of a name means only that nothing of that name is
// there (or can be: a name too long, a file where a folder would be).
bool Absent(int error) { return Missing(error) || error == ENAMETOOLONG || error == ELOOP; }

// Nothing there; a failure other than absence is given.
IoResult NotFound(int error, const std::string& native) {
  if (Absent(error)) return {};
  return FromErrno(error, native);
}

}  // namespace

IoResult EntryExists(const Str255& name, bool* exists) {
  *exists = false;
  if (name.empty()) return {};
  const std::string native = NativeName(name);
  if (const int fault = InjectedFault("exists", native)) return NotFound(fault, native);
  struct stat info;
  if (lstat(native.c_str(), &info) != 0) return NotFound(errno, native);
  *exists = true;
  return {};
}

IoResult DirectoryExists(const Str255& path, bool* exists) {
  *exists = path.empty();
  if (path.empty()) return {};
  const std::string native = NativeName(path);
  if (const int fault = InjectedFault("directory-exists", native)) return NotFound(fault, native);
  struct stat info;
  if (stat(native.c_str(), &info) != 0) return NotFound(errno, native);
  *exists = S_ISDIR(info.st_mode);
  return {};
}

IoResult ListFolder(const Str255& path, std::vector<Str255>* names) {
  const std::string native = path.empty() ? std::string(".") : NativeName(path);
  if (const int fault = InjectedFault("list-folder", native)) return FromErrno(fault, native);
  DIR* directory = opendir(native.c_str());
  if (directory == nullptr) return FromErrno(errno, native);
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) break;
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names->emplace_back(name);
  }
  const int error = errno;
  closedir(directory);
  if (error != 0) return FromErrno(error, native);
  return {};
}

bool NamesIgnoreCase() { return false; }

IoResult GetEntryInfo(const Str255& name, EntryInfo* info) {
  const std::string native = NativeName(name);
  *info = EntryInfo{};
  if (const int fault = InjectedFault("entry-info", native)) return FromErrno(fault, native);
  struct stat found;
  if (stat(native.c_str(), &found) != 0) {
    if (Missing(errno)) return {};
    return FromErrno(errno, native);
  }
  info->exists = true;
  info->directory = S_ISDIR(found.st_mode);
  info->size = static_cast<std::uint64_t>(found.st_size);
  info->identified = true;
  info->volume = static_cast<std::uint64_t>(found.st_dev);
  info->index = static_cast<std::uint64_t>(found.st_ino);
  return {};
}

namespace {

// What Windows refuses to replace or delete: a folder, a read-only file, or
// one that another process holds (`held` then). `info` is the entry's lstat.
IoResult RefusedAsWindowsWould(const std::string& native, const struct stat& info, bool* held) {
  if (S_ISDIR(info.st_mode) || IsReadOnly(info)) return {IoStatus::kAccessDenied};
  if (S_ISREG(info.st_mode) && HeldByWriter(native)) {
    *held = true;
    return {IoStatus::kAccessDenied};
  }
  return {};
}

}  // namespace

IoResult ReadFileOfSize(const Str255& name, std::size_t size, std::string* bytes, bool* whole) {
  const std::string native = NativeName(name);
  *whole = false;
  int fd = -1;
  const IoResult opened = RetryWhileHeld(native, [&](bool* held) -> IoResult {
    if (const int fault = InjectedFault("read-whole", native)) {
      *held = fault == kHeldErrno;
      return FromErrno(fault, native);
    }
    fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FromErrno(errno, native);
    // A reader, as OpenForReading is: a file that another process writes,
    // or holds for exclusive use, cannot be read, as on Windows.
    const IoResult locked = LockOrClose(fd, native, LOCK_SH, held);
    if (!locked.ok()) fd = -1;
    return locked;
  });
  if (!opened.ok()) return opened;
  // A byte more than expected is asked for: a regular file gives fewer bytes
  // than asked only at its end, so one read shows both its bytes and its
  // size. (A read that falls short elsewhere only makes the file count as
  // another one.)
  bytes->resize(size + 1);
  ssize_t got;
  do got = read(fd, bytes->data(), bytes->size()); while (got < 0 && errno == EINTR);
  const int error = errno;
  close(fd);
  // A folder opens, yet cannot be read.
  if (got < 0 && error == EISDIR) return {IoStatus::kAccessDenied, static_cast<std::uint32_t>(error), false};
  if (got != static_cast<ssize_t>(size)) return {};
  bytes->resize(size);
  *whole = true;
  return {};
}

namespace {

IoResult MoveOnce(const std::string& old_name, const std::string& new_name, bool replace, bool* held) {
  if (const int fault = InjectedFault("move", old_name + " -> " + new_name)) {
    *held = fault == kHeldErrno;
    return FromErrno(fault, new_name);
  }
  if (!replace) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, old_name.c_str(), AT_FDCWD, new_name.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return FromErrno(errno, new_name);
#endif
    // A link fails on an existing name as an exclusive create does.
    if (link(old_name.c_str(), new_name.c_str()) != 0) return FromErrno(errno, new_name);
    unlink(old_name.c_str());
    return {};
  }
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  // The usual case, a name that nothing has yet, in one call.
  if (renameat2(AT_FDCWD, old_name.c_str(), AT_FDCWD, new_name.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) return FromErrno(errno, new_name);
#endif
  struct stat target;
  if (lstat(new_name.c_str(), &target) == 0) {
    const IoResult refused = RefusedAsWindowsWould(new_name, target, held);
    if (!refused.ok()) return refused;
  }
  if (rename(old_name.c_str(), new_name.c_str()) != 0) return FromErrno(errno, new_name);
  return {};
}

}  // namespace

IoResult Move(const Str255& from, const Str255& to, bool replace) {
  const std::string old_name = NativeName(from);
  const std::string new_name = NativeName(to);
  return RetryWhileHeld(new_name, [&](bool* held) { return MoveOnce(old_name, new_name, replace, held); });
}

IoResult Remove(const Str255& name) {
  const std::string native = NativeName(name);
  return RetryWhileHeld(native, [&](bool* held) -> IoResult {
    if (const int fault = InjectedFault("remove", native)) {
      *held = fault == kHeldErrno;
      return FromErrno(fault, native);
    }
    struct stat info;
    if (lstat(native.c_str(), &info) != 0) {
      if (Missing(errno)) return {IoStatus::kFileNotFound, static_cast<std::uint32_t>(errno), true};
      return FromErrno(errno, native);
    }
    const IoResult refused = RefusedAsWindowsWould(native, info, held);
    if (!refused.ok()) return refused;
    if (unlink(native.c_str()) != 0) return FromErrno(errno, native);
    return {};
  });
}

std::vector<Str255> EnvironmentEntries() {
  std::vector<Str255> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

ChildResult RunChildAndWait(const Str255& program, const Str255& arguments, const FileHandle* error_output) {
  if (program.empty()) return {};
  const std::string native = NativeName(program);
  // The command line is "- " + arguments; the interpreter takes "/c" and the
  // rest of the line as one argument.
  const std::string_view line = arguments.view();
  std::string option;
  std::string rest;
  if (line.substr(0, 3) == "/c ") {
    option = "/c";
    rest = std::string(line.substr(3));
  } else {
    option = std::string(line);
  }
  char dash[] = "-";
  char* argv[] = {dash, option.data(), rest.data(), nullptr};
  if (line.substr(0, 3) != "/c ") argv[2] = nullptr;

  // With SIGCHLD ignored, as a parent may leave it across exec, the system
  // reaps the child itself and its status is lost; the default keeps it.
  signal(SIGCHLD, SIG_DFL);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (error_output != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, static_cast<int>(error_output->value), STDERR_FILENO);
  }
  pid_t child = 0;
  const int started = posix_spawn(&child, native.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (started != 0) return {};
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited != child) return {true, kUnknownChildStatus};
  if (WIFEXITED(status)) return {true, static_cast<std::uint32_t>(WEXITSTATUS(status))};
  if (WIFSIGNALED(status)) return {true, 128u + static_cast<std::uint32_t>(WTERMSIG(status))};
  return {true, kUnknownChildStatus};
}

IoResult CreateHeldOutput(FileHandle* file) {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/velkoran-XXXXXX";
  if (const int fault = InjectedFault("create-held", pattern)) return FromErrno(fault, "");
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, "");
  // Nameless from here on: nothing is left behind, whatever ends the run.
  unlink(pattern.c_str());
  file->value = fd;
  return {};
}

IoResult RewindHeldOutput(FileHandle file) {
  if (lseek(static_cast<int>(file.value), 0, SEEK_SET) < 0) return FromErrno(errno, "");
  return {};
}

FileHandle StandardError() { return FileHandle{STDERR_FILENO}; }

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(getpid()); }

std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto millis = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(millis);
}

void ExitProcess(int status) { _exit(status); }

}  // namespace platform
