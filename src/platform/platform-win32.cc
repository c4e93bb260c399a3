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
#include <vector>

namespace platform {
namespace {

// A code page of the system, read once through the system's own
// conversion: the letter of every byte and, on a double-byte page, of every
// pair of a lead byte and a trail byte, which `pairs` keeps.
CodePage SystemCodePage(UINT number, std::vector<char16_t>* pairs) {
  CodePage page{};
  page.number = number;
  CPINFO info;
  const bool double_byte = ::GetCPInfo(number, &info) && info.MaxCharSize == 2;
  if (double_byte) {
    for (int range = 0; range + 1 < MAX_LEADBYTES && info.LeadByte[range] != 0; range += 2) {
      for (int byte = info.LeadByte[range]; byte <= info.LeadByte[range + 1]; ++byte) page.lead[byte] = true;
    }
    pairs->assign(256 * 256, 0);
    page.pairs = pairs->data();
  }
  for (int byte = 0; byte < 256; ++byte) {
    const char narrow = static_cast<char>(byte);
    wchar_t wide = 0;
    if (page.lead[byte]) {
      page.letters[byte] = 0xFFFD;
      for (int trail = 0; trail < 256; ++trail) {
        const char pair[2] = {narrow, static_cast<char>(trail)};
        if (::MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, pair, 2, &wide, 1) == 1) {
          (*pairs)[static_cast<std::size_t>(byte * 256 + trail)] = static_cast<char16_t>(wide);
        }
      }
      continue;
    }
    if (::MultiByteToWideChar(number, 0, &narrow, 1, &wide, 1) != 1) wide = 0xFFFD;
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
  static std::vector<char16_t> pairs;
  static const CodePage page = SystemCodePage(::GetACP(), &pairs);
  return page;
}

const CodePage& ConsoleCodePage() {
  static std::vector<char16_t> pairs;
  static const CodePage page = SystemCodePage(::GetOEMCP(), &pairs);
  return page;
}

bool FirstArgument(int argc, ArgumentChar** argv, Str255* argument) {
  if (argc < 2) return false;
  *argument = FromWide(argv[1]);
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
