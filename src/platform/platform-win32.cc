// The seam on Win32: the wide file, directory-search, console and process
// services of kernel32. Names arrive in UTF-8 and reach the system in UTF-16;
// a byte that begins no valid UTF-8 letter (only MAME's listing, which is
// never decoded, can give one) is a byte of the ANSI code page, as the ANSI
// services would take it. Names from the system come back in UTF-8. A file
// that another process holds for a moment is waited for (held_file.h).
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

#include "platform/held_file.h"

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

// Whether a failed call found nothing of that name: neither the file nor a
// folder on the way to it.
bool Missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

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
  result.missing = Missing(code);
  return result;
}

IoResult LastError() { return FromErrorCode(::GetLastError()); }

// A FileHandle that was never opened holds -1, which Win32 would take for the
// pseudo handle of the current process; it must fail like any bad handle.
bool IsUnopened(FileHandle file) { return file.value == -1; }

IoResult Open(const Str255& name, DWORD access, DWORD share, DWORD disposition, FileHandle* file) {
  const WideName wide(name);
  // A writer shares nothing: no other process may open the file while it is
  // open here.
  HANDLE handle = ::CreateFileW(wide.get(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return IoResult{};
}

// Whether a failed directory search means only that nothing of that name is
// there, or can be: a missing file, folder or drive, a drive without its
// medium, a share that is not there, a name that no entry can have.
bool Absent(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:    // 2
    case ERROR_PATH_NOT_FOUND:    // 3
    case ERROR_INVALID_DRIVE:     // 15
    case ERROR_NO_MORE_FILES:     // 18
    case ERROR_NOT_READY:         // 21
    case ERROR_BAD_NETPATH:       // 53
    case ERROR_BAD_NET_NAME:      // 67
    case ERROR_INVALID_NAME:      // 123
    case ERROR_BAD_PATHNAME:      // 161
    case ERROR_FILENAME_EXCED_RANGE:  // 206
    case ERROR_DIRECTORY:         // 267
      return true;
    default:
      return false;
  }
}

// One directory search, closed again at once. Gives false when nothing
// matches; a search that failed for another reason goes into `failure`.
bool FindFirst(const Str255& pattern, WIN32_FIND_DATAW* found, IoResult* failure = nullptr) {
  const WideName wide(pattern);
  HANDLE search = ::FindFirstFileW(wide.get(), found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (!Absent(code) && failure != nullptr) *failure = FromErrorCode(code);
    return false;
  }
  ::FindClose(search);
  return true;
}

}  // namespace

namespace {

// Windows refuses to replace or delete a read-only file; not every
// implementation of these services does, so it is asked first.
bool IsReadOnlyFile(const WideName& name) {
  const DWORD attributes = ::GetFileAttributesW(name.get());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether a call on `name` failed with `code` only because another process
// has the file open without sharing what the call needs: a sharing or lock
// violation, or access denied on a file that is neither read-only nor a
// folder (a move or removal of a file that is open elsewhere can give that).
// A file that another process has removed while a third still has it open
// waits for that close, and denies even its attributes meanwhile.
bool HeldByAnother(DWORD code, const WideName& name) {
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return true;
  if (code != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = ::GetFileAttributesW(name.get());
  if (attributes == INVALID_FILE_ATTRIBUTES) return ::GetLastError() == ERROR_ACCESS_DENIED;
  return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// Whether a name that the system does not find is there all the same: a
// link or junction that leads nowhere, which is no missing file.
bool DanglingLink(const WideName& name) {
  const DWORD attributes = ::GetFileAttributesW(name.get());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Readers let other readers in, and let another process replace or remove
// the file meanwhile.
constexpr DWORD kReaderSharing = FILE_SHARE_READ | FILE_SHARE_DELETE;

IoResult OpenReader(const Str255& name, DWORD access, DWORD flags, FileHandle* file) {
  const WideName wide(name);
  return RetryWhileHeld(name.view(), [&](bool* held) -> IoResult {
    HANDLE handle = ::CreateFileW(wide.get(), access, kReaderSharing, nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      *held = HeldByAnother(code, wide);
      // Not found, yet named: reported, never taken for a missing file.
      if (Missing(code) && DanglingLink(wide)) {
        return IoResult{IoStatus::kFileNotFound, static_cast<std::uint32_t>(code), false};
      }
      return FromErrorCode(code);
    }
    file->value = reinterpret_cast<std::intptr_t>(handle);
    return IoResult{};
  });
}

}  // namespace

IoResult OpenForReading(const Str255& name, FileHandle* file) {
  return OpenReader(name, GENERIC_READ, FILE_ATTRIBUTE_NORMAL, file);
}

IoResult OpenToReadAndDiscard(const Str255& name, FileHandle* file) {
  const IoResult discarded = OpenReader(name, GENERIC_READ | DELETE, FILE_FLAG_DELETE_ON_CLOSE, file);
  if (discarded.ok() || discarded.status == IoStatus::kInterrupted) return discarded;
  return OpenForReading(name, file);
}

IoResult CreateNew(const Str255& name, FileHandle* file) {
  return Open(name, GENERIC_WRITE, 0, CREATE_NEW, file);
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

bool EntryExists(const Str255& name, IoResult* failure) {
  if (name.empty()) return false;
  WIN32_FIND_DATAW found;
  return FindFirst(name, &found, failure);
}

bool DirectoryExists(const Str255& path, IoResult* failure) {
  // "nul" is the null device in every directory, yet the search for <dir>\nul
  // succeeds only when <dir> itself opens as a directory: it fails (path not
  // found) for a missing directory, a missing drive and a path that names a
  // file. A drive root ("C:\nul") and "nul" alone, the current directory,
  // succeed.
  WIN32_FIND_DATAW found;
  return FindFirst(path + "nul", &found, failure);
}

IoResult ListFolder(const Str255& path, std::vector<Str255>* names) {
  WIN32_FIND_DATAW found;
  const WideName pattern(path + "*");
  HANDLE search = ::FindFirstFileW(pattern.get(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // A folder with no entry at all (a drive's root may have none, not even
    // "."): nothing matches there.
    const DWORD code = ::GetLastError();
    return code == ERROR_FILE_NOT_FOUND ? IoResult{} : FromErrorCode(code);
  }
  do {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L"..") names->push_back(FromWide(found.cFileName));
  } while (::FindNextFileW(search, &found));
  const DWORD code = ::GetLastError();
  ::FindClose(search);
  return code == ERROR_NO_MORE_FILES ? IoResult{} : FromErrorCode(code);
}

bool NamesIgnoreCase() { return true; }

namespace {

// Whether the entry's own name, as the directory search gives it, has the
// letters of the name's last part, letter case included. True when the
// search finds nothing to tell.
bool SpelledAsNamed(const WideName& wide) {
  const std::wstring_view full(wide.get());
  const std::size_t separator = full.find_last_of(L"\\/");
  const std::wstring_view last = separator == std::wstring_view::npos ? full : full.substr(separator + 1);
  if (last.find_first_of(L"*?") != std::wstring_view::npos) return true;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(wide.get(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  const bool same = last == std::wstring_view(found.cFileName);
  ::FindClose(search);
  return same;
}

}  // namespace

IoResult GetEntryInfo(const Str255& name, EntryInfo* info) {
  *info = EntryInfo{};
  const WideName wide(name);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(wide.get(), GetFileExInfoStandard, &data)) {
    const DWORD code = ::GetLastError();
    // A missing entry or folder, or a name that can name nothing.
    if (Missing(code) || code == ERROR_INVALID_NAME) return IoResult{};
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
  return IoResult{};
}

bool ReadFileOfSize(const Str255& name, std::size_t size, std::string* bytes, bool* missing) {
  const WideName wide(name);
  // A folder does not open so.
  FileHandle opened;
  const IoResult result = OpenReader(name, GENERIC_READ, FILE_ATTRIBUTE_NORMAL, &opened);
  *missing = !result.ok() && Missing(result.code);
  if (!result.ok()) return false;
  HANDLE handle = ToHandle(opened);
  // The size of the open file itself; while it is open here no writer has
  // it, so the bytes read are all of it.
  LARGE_INTEGER length;
  bool whole = ::GetFileSizeEx(handle, &length) && static_cast<std::uint64_t>(length.QuadPart) == size &&
               SpelledAsNamed(wide);
  if (whole) bytes->resize(size);
  std::size_t filled = 0;
  while (whole && filled < size) {
    const std::size_t left = size - filled;
    const DWORD want = left > MAXDWORD ? MAXDWORD : static_cast<DWORD>(left);
    DWORD got = 0;
    whole = ::ReadFile(handle, bytes->data() + filled, want, &got, nullptr) && got != 0;
    filled += got;
  }
  ::CloseHandle(handle);
  return whole;
}

IoResult Move(const Str255& from, const Str255& to, bool replace) {
  const WideName source(from);
  const WideName target(to);
  if (replace && IsReadOnlyFile(target)) return FromErrorCode(ERROR_ACCESS_DENIED);
  return RetryWhileHeld(to.view(), [&](bool* held) -> IoResult {
    if (::MoveFileExW(source.get(), target.get(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) return IoResult{};
    const DWORD code = ::GetLastError();
    // Access denied tells of a hold on the file that is replaced; a sharing
    // violation may come from either file.
    *held = HeldByAnother(code, target);
    return FromErrorCode(code);
  });
}

IoResult Remove(const Str255& name) {
  const WideName wide(name);
  if (IsReadOnlyFile(wide)) return FromErrorCode(ERROR_ACCESS_DENIED);
  return RetryWhileHeld(name.view(), [&](bool* held) -> IoResult {
    if (::DeleteFileW(wide.get())) return IoResult{};
    const DWORD code = ::GetLastError();
    if (Missing(code)) return IoResult{IoStatus::kFileNotFound, static_cast<std::uint32_t>(code), true};
    *held = HeldByAnother(code, wide);
    return FromErrorCode(code);
  });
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

namespace {

// An inheritable copy of one of the tool's standard handles, for a child
// that gets its standard handles one by one; the handle itself where there
// is none to copy.
HANDLE InheritableCopy(DWORD which) {
  HANDLE own = ::GetStdHandle(which);
  HANDLE copy = nullptr;
  if (own == nullptr || own == INVALID_HANDLE_VALUE ||
      !::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
    return own;
  }
  return copy;
}

void CloseCopy(HANDLE copy, DWORD which) {
  if (copy != nullptr && copy != INVALID_HANDLE_VALUE && copy != ::GetStdHandle(which)) ::CloseHandle(copy);
}

}  // namespace

ChildResult RunChildAndWait(const Str255& program, const Str255& arguments, const FileHandle* error_output) {
  if (program.empty()) return {};
  const WideName wide_program(program);
  // CreateProcessW may write into the command line, so it gets its own
  // buffer. The "- " stands where the program name would be.
  WideName command_line("- " + std::string(arguments.view()));

  STARTUPINFOW startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  // With its own error output the child gets all three standard handles
  // from here: the tool's input and output, and that file. They are the
  // only handles it inherits; the tool's own files are not inheritable.
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  if (error_output != nullptr) {
    input = InheritableCopy(STD_INPUT_HANDLE);
    output = InheritableCopy(STD_OUTPUT_HANDLE);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = ToHandle(*error_output);
  }
  PROCESS_INFORMATION child;
  std::memset(&child, 0, sizeof child);
  const BOOL started = ::CreateProcessW(wide_program.get(), command_line.data(), nullptr, nullptr,
                                        /*bInheritHandles=*/error_output != nullptr, NORMAL_PRIORITY_CLASS,
                                        /*lpEnvironment=*/nullptr, /*lpCurrentDirectory=*/nullptr,
                                        &startup, &child);
  if (error_output != nullptr) {
    CloseCopy(input, STD_INPUT_HANDLE);
    CloseCopy(output, STD_OUTPUT_HANDLE);
  }
  if (!started) return {};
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

IoResult CreateHeldOutput(FileHandle* file) {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return LastError();
  static unsigned serial = 0;
  const std::wstring name = std::wstring(folder) + L"velkoran-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(++serial) + L".tmp";
  // Inheritable, so that a child can get it; removed by the system once the
  // last handle to it is closed, also when the run is ended from outside.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return IoResult{};
}

IoResult RewindHeldOutput(FileHandle file) {
  if (::SetFilePointer(ToHandle(file), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return LastError();
  return IoResult{};
}

FileHandle StandardError() {
  HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FileHandle{0};
  return FileHandle{reinterpret_cast<std::intptr_t>(handle)};
}

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

std::uint32_t TickCount() { return static_cast<std::uint32_t>(::GetTickCount()); }

void ExitProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

}  // namespace platform
