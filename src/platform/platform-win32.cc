// The seam on Win32: the wide file, directory-search, console and process
// services of kernel32. Names arrive in UTF-8 and reach the system in UTF-16;
// a byte that begins no valid UTF-8 letter (only MAME's listing, which is
// never decoded, can give one) is a byte of the ANSI code page, as the ANSI
// services would take it. Names from the system come back in UTF-8.
#include "platform/platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <string>

// The C runtime's own split of the wide command line into arguments: the
// rules by which main's arguments are split.
extern "C" {
struct VelkoranStartupInfo {
  int new_mode;
};
int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expand_wildcards,
                           VelkoranStartupInfo* startup);
}

namespace platform {
namespace {

// A single-byte code page of the system, read once.
CodePage SystemCodePage(UINT code_page) {
  CodePage page{};
  for (int byte = 0; byte < 256; ++byte) {
    const char narrow = static_cast<char>(byte);
    wchar_t wide = 0;
    // A byte that stands for no letter alone (a lead byte of a double-byte
    // page) is U+FFFD.
    if (::MultiByteToWideChar(code_page, 0, &narrow, 1, &wide, 1) != 1) wide = 0xFFFD;
    page.letters[byte] = static_cast<char16_t>(wide);
  }
  return page;
}

// A Str255 as the NUL-terminated UTF-16 name that the wide services take. A
// NUL inside the text ends the name there.
class WideName {
 public:
  explicit WideName(const Str255& text) : WideName(text.view()) {}
  explicit WideName(std::string_view text) {
    const std::u16string units = ToUtf16(text, AnsiCodePage());
    wide_.assign(units.begin(), units.end());
  }
  const wchar_t* get() const { return wide_.c_str(); }
  wchar_t* data() { return wide_.data(); }

 private:
  std::wstring wide_;
};

Str255 FromWide(const wchar_t* text) {
  const std::wstring_view wide(text);
  return Str255(FromUtf16(std::u16string(wide.begin(), wide.end())));
}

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
    case ERROR_FILE_EXISTS:     // 80
    case ERROR_ALREADY_EXISTS:  // 183
      result.status = IoStatus::kFileExists;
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
  const WideName wide(name);
  // Share mode 0: no other process may open the file while it is open here,
  // and the open fails (sharing violation) while another process holds it.
  // CREATE_ALWAYS fails the same way before it empties a held file.
  HANDLE handle = ::CreateFileW(wide.get(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return IoResult{};
}

// One directory search, closed again at once. Gives false when nothing matches.
bool FindFirst(const Str255& pattern, WIN32_FIND_DATAW* found) {
  const WideName wide(pattern);
  HANDLE search = ::FindFirstFileW(wide.get(), found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}

}  // namespace

IoResult OpenForReading(const Str255& name, FileHandle* file) {
  return Open(name, GENERIC_READ, OPEN_EXISTING, file);
}

IoResult CreateNew(const Str255& name, FileHandle* file) {
  return Open(name, GENERIC_WRITE, CREATE_NEW, file);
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

bool IsConsoleWindow(FileHandle file) {
  if (IsUnopened(file) || file.value == 0) return false;
  DWORD mode = 0;
  return ::GetFileType(ToHandle(file)) == FILE_TYPE_CHAR && ::GetConsoleMode(ToHandle(file), &mode);
}

IoResult WriteConsoleWindow(FileHandle file, std::u16string_view text) {
  while (!text.empty()) {
    const DWORD chunk = text.size() > 16384 ? 16384 : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (!::WriteConsoleW(ToHandle(file), text.data(), chunk, &written, nullptr)) return LastError();
    if (written == 0) return FromErrorCode(ERROR_HANDLE_DISK_FULL);
    text.remove_prefix(written);
  }
  return IoResult{};
}

const CodePage& AnsiCodePage() {
  static const CodePage page = SystemCodePage(CP_ACP);
  return page;
}

const CodePage& ConsoleCodePage() {
  static const CodePage page = SystemCodePage(CP_OEMCP);
  return page;
}

bool FirstArgument(int, char**, Str255* argument) {
  int count = 0;
  wchar_t** arguments = nullptr;
  wchar_t** environment = nullptr;
  VelkoranStartupInfo startup{0};
  if (__wgetmainargs(&count, &arguments, &environment, 0, &startup) < 0 || count < 2) return false;
  *argument = FromWide(arguments[1]);
  return true;
}

bool EntryExists(const Str255& name) {
  if (name.empty()) return false;
  WIN32_FIND_DATAW found;
  return FindFirst(name, &found);
}

bool DirectoryExists(const Str255& path) {
  // "nul" is the null device in every directory, yet the search for <dir>\nul
  // succeeds only when <dir> itself opens as a directory: it fails (path not
  // found) for a missing directory, a missing drive and a path that names a
  // file. A drive root ("C:\nul") and "nul" alone, the current directory,
  // succeed.
  WIN32_FIND_DATAW found;
  return FindFirst(path + "nul", &found);
}

bool FindMameExecutable(const Str255& path, Str255* name) {
  // The search takes no attribute mask: entries of every kind, the
  // directories included, are yielded.
  WIN32_FIND_DATAW found;
  if (!FindFirst(path + "mame*.exe", &found)) return false;
  *name = FromWide(found.cFileName);
  return true;
}

bool Rename(const Str255& from, const Str255& to) {
  return ::MoveFileW(WideName(from).get(), WideName(to).get()) != 0;
}

bool Delete(const Str255& name) { return ::DeleteFileW(WideName(name).get()) != 0; }

bool NamesIgnoreCase() { return true; }

IoResult GetEntryInfo(const Str255& name, EntryInfo* info) {
  *info = EntryInfo{};
  const WideName wide(name);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(wide.get(), GetFileExInfoStandard, &data)) {
    const DWORD code = ::GetLastError();
    // A missing entry or folder, or a name that can name nothing.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME) return IoResult{};
    return FromErrorCode(code);
  }
  info->exists = true;
  info->directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info->size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // Opened for no access at all, which no other process's sharing refuses.
  HANDLE handle = ::CreateFileW(wide.get(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION by_handle;
    if (::GetFileInformationByHandle(handle, &by_handle)) {
      info->identified = true;
      info->volume = by_handle.dwVolumeSerialNumber;
      info->index = (static_cast<std::uint64_t>(by_handle.nFileIndexHigh) << 32) | by_handle.nFileIndexLow;
    }
    ::CloseHandle(handle);
  }
  // The entry's own spelling, from the directory search.
  const std::wstring_view full(wide.get());
  const std::size_t separator = full.find_last_of(L"\\/");
  const std::wstring_view last = separator == std::wstring_view::npos ? full : full.substr(separator + 1);
  if (last.find_first_of(L"*?") == std::wstring_view::npos) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(wide.get(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      info->spelled_as_named = last == std::wstring_view(found.cFileName);
      ::FindClose(search);
    }
  }
  return IoResult{};
}

namespace {

// Windows refuses to replace or delete a read-only file; not every
// implementation of these services does, so it is asked first.
bool IsReadOnlyFile(const WideName& name) {
  const DWORD attributes = ::GetFileAttributesW(name.get());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

IoResult Move(const Str255& from, const Str255& to, bool replace) {
  const WideName target(to);
  if (replace && IsReadOnlyFile(target)) return FromErrorCode(ERROR_ACCESS_DENIED);
  if (!::MoveFileExW(WideName(from).get(), target.get(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
    return LastError();
  }
  return IoResult{};
}

IoResult Remove(const Str255& name) {
  const WideName wide(name);
  if (IsReadOnlyFile(wide)) return FromErrorCode(ERROR_ACCESS_DENIED);
  if (::DeleteFileW(wide.get())) return IoResult{};
  const DWORD code = ::GetLastError();
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return IoResult{IoStatus::kFileNotFound, 0};
  return FromErrorCode(code);
}

std::vector<Str255> EnvironmentEntries() {
  std::vector<Str255> entries;
  LPWCH block = ::GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    entries.push_back(FromWide(entry));
  }
  ::FreeEnvironmentStringsW(block);
  return entries;
}

ChildResult RunChildAndWait(const Str255& program, const Str255& arguments) {
  if (program.empty()) return {};
  const WideName wide_program(program);
  // CreateProcessW may write into the command line, so it gets its own
  // buffer. The "- " stands where the program name would be.
  WideName command_line("- " + std::string(arguments.view()));

  STARTUPINFOW startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child;
  std::memset(&child, 0, sizeof child);
  if (!::CreateProcessW(wide_program.get(), command_line.data(), nullptr, nullptr,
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
