// The seam on Win32: the ANSI file, directory-search and process services of
// kernel32. Names pass through byte for byte, in the current ANSI code page;
// nothing is converted.
#include "platform/platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

namespace platform {
namespace {

// A Str255 as the NUL-terminated string that the A services take. A NUL byte
// inside the text ends the name there.
class CName {
 public:
  explicit CName(const Str255& text) {
    std::memcpy(bytes_, text.data(), text.size());
    bytes_[text.size()] = '\0';
  }
  const char* get() const { return bytes_; }

 private:
  char bytes_[Str255::kCapacity + 1];
};

HANDLE ToHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file.value);
}

IoResult FromErrorCode(DWORD code) {
  IoResult result;
  switch (code) {
    case ERROR_FILE_NOT_FOUND:  // 2
      result.status = IoStatus::kFileNotFound;
      break;
    case ERROR_PATH_NOT_FOUND:  // 3
    case ERROR_INVALID_NAME:    // 123
      result.status = IoStatus::kInvalidFilename;
      break;
    case ERROR_TOO_MANY_OPEN_FILES:  // 4
      result.status = IoStatus::kTooManyOpenFiles;
      break;
    case ERROR_ACCESS_DENIED:       // 5
    case ERROR_SHARING_VIOLATION:   // 32
      result.status = IoStatus::kAccessDenied;
      break;
    case ERROR_INVALID_HANDLE:  // 6
      result.status = IoStatus::kInvalidHandle;
      break;
    case ERROR_HANDLE_DISK_FULL:  // 39
    case ERROR_DISK_FULL:         // 112
      result.status = IoStatus::kDiskFull;
      break;
    default:
      result.status = IoStatus::kOther;
      break;
  }
  result.code = static_cast<std::uint32_t>(code);
  return result;
}

IoResult LastError() { return FromErrorCode(::GetLastError()); }

// A FileHandle that was never opened holds -1, which Win32 would take for the
// pseudo handle of the current process; it must fail like any bad handle.
bool IsUnopened(FileHandle file) { return file.value == -1; }

IoResult Open(const Str255& name, DWORD access, DWORD disposition, FileHandle* file) {
  const CName c_name(name);
  // Share mode 0: no other process may open the file while it is open here,
  // and the open fails (sharing violation) while another process holds it.
  // CREATE_ALWAYS fails the same way before it empties a held file.
  HANDLE handle = ::CreateFileA(c_name.get(), access, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return IoResult{};
}

// One directory search, closed again at once. Gives false when nothing matches.
bool FindFirst(const char* pattern, WIN32_FIND_DATAA* found) {
  HANDLE search = ::FindFirstFileA(pattern, found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}

}  // namespace

IoResult OpenForReading(const Str255& name, FileHandle* file) {
  return Open(name, GENERIC_READ, OPEN_EXISTING, file);
}

IoResult CreateForWriting(const Str255& name, FileHandle* file) {
  return Open(name, GENERIC_WRITE, CREATE_ALWAYS, file);
}

IoResult Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  if (IsUnopened(file)) return FromErrorCode(ERROR_INVALID_HANDLE);
  const DWORD want = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  DWORD read = 0;
  if (!::ReadFile(ToHandle(file), buffer, want, &read, nullptr)) return LastError();
  *got = read;
  return IoResult{};
}

IoResult Write(FileHandle file, const void* buffer, std::size_t size) {
  if (IsUnopened(file)) return FromErrorCode(ERROR_INVALID_HANDLE);
  const char* bytes = static_cast<const char*>(buffer);
  while (size > 0) {
    const DWORD chunk = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(ToHandle(file), bytes, chunk, &written, nullptr)) return LastError();
    // A write that falls short without an error is a full medium.
    if (written < chunk) return FromErrorCode(ERROR_HANDLE_DISK_FULL);
    bytes += chunk;
    size -= chunk;
  }
  return IoResult{};
}

IoResult Close(FileHandle file) {
  if (IsUnopened(file)) return FromErrorCode(ERROR_INVALID_HANDLE);
  if (!::CloseHandle(ToHandle(file))) return LastError();
  return IoResult{};
}

FileHandle StandardOutput() {
  HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // A process started without standard output (no console, or its output
  // closed) gets a null or unusable handle; hand out the null handle then, so
  // that every write fails as an invalid handle instead of reaching some
  // unrelated object.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FileHandle{0};
  ::SetLastError(NO_ERROR);
  if (::GetFileType(handle) == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    return FileHandle{0};
  }
  return FileHandle{reinterpret_cast<std::intptr_t>(handle)};
}

bool EntryExists(const Str255& name) {
  if (name.empty()) return false;
  const CName c_name(name);
  WIN32_FIND_DATAA found;
  return FindFirst(c_name.get(), &found);
}

bool DirectoryExists(const Str255& path) {
  // "nul" is the null device in every directory, yet the search for <dir>\nul
  // succeeds only when <dir> itself opens as a directory: it fails (path not
  // found) for a missing directory, a missing drive and a path that names a
  // file. A drive root ("C:\nul") and "nul" alone, the current directory,
  // succeed.
  const CName pattern(path + "nul");
  WIN32_FIND_DATAA found;
  return FindFirst(pattern.get(), &found);
}

bool FindMameExecutable(const Str255& path, Str255* name) {
  // FindFirstFileA takes no attribute mask: entries of every kind, the
  // directories included, are yielded.
  const CName pattern(path + "mame*.exe");
  WIN32_FIND_DATAA found;
  if (!FindFirst(pattern.get(), &found)) return false;
  *name = Str255(std::string_view(found.cFileName));
  return true;
}

bool Rename(const Str255& from, const Str255& to) {
  const CName c_from(from);
  const CName c_to(to);
  return ::MoveFileA(c_from.get(), c_to.get()) != 0;
}

bool Delete(const Str255& name) {
  const CName c_name(name);
  return ::DeleteFileA(c_name.get()) != 0;
}

bool NamesIgnoreCase() { return true; }

std::vector<Str255> EnvironmentEntries() {
  std::vector<Str255> entries;
  LPCH block = ::GetEnvironmentStringsA();
  if (block == nullptr) return entries;
  for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
    entries.emplace_back(std::string_view(entry));
  }
  ::FreeEnvironmentStringsA(block);
  return entries;
}

ChildResult RunChildAndWait(const Str255& program, const Str255& arguments) {
  if (program.empty()) return {};
  const CName c_program(program);
  // CreateProcessA may write into the command line, so it gets its own
  // buffer. The "- " stands where the program name would be.
  char command_line[2 + Str255::kCapacity + 1];
  command_line[0] = '-';
  command_line[1] = ' ';
  std::memcpy(command_line + 2, arguments.data(), arguments.size());
  command_line[2 + arguments.size()] = '\0';

  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child;
  std::memset(&child, 0, sizeof child);
  if (!::CreateProcessA(c_program.get(), command_line, nullptr, nullptr,
                        /*bInheritHandles=*/FALSE, NORMAL_PRIORITY_CLASS,
                        /*lpEnvironment=*/nullptr, /*lpCurrentDirectory=*/nullptr,
                        &startup, &child)) {
    return {};
  }
  ChildResult result{true, kUnknownChildStatus};
  DWORD exit_code = 0;
  if (::WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
      ::GetExitCodeProcess(child.hProcess, &exit_code)) {
    result.status = static_cast<std::uint32_t>(exit_code);
  }
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  return result;
}

std::uint32_t TickCount() { return static_cast<std::uint32_t>(::GetTickCount()); }

void ExitProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

}  // namespace platform
