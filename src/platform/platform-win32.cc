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

#include "platform/fault_injection.h"
#include "platform/held_file.h"

namespace platform {
namespace {

// Counts a call of the system for the test build that fails calls to order
// (fault_injection.h); true, with the error to order as the last error,
// when this one must fail instead of being made. In the tool itself it is
// always false.
bool Fails(std::string_view call, std::string_view name) {
  const int fault = InjectedFault(call, name);
  if (fault == 0) return false;
  ::SetLastError(static_cast<DWORD>(fault));
  return true;
}

#ifdef VELKORAN_FAULT_INJECTION
bool Fails(std::string_view call, HANDLE handle) {
  const std::string name = handle == ::GetStdHandle(STD_OUTPUT_HANDLE)
                               ? std::string("stdout")
                               : "h" + std::to_string(reinterpret_cast<std::uintptr_t>(handle));
  return Fails(call, name);
}
#else
bool Fails(std::string_view, HANDLE) { return false; }
#endif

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
  HANDLE handle = Fails("create", name.view()) ? INVALID_HANDLE_VALUE
                                                : ::CreateFileW(wide.get(), access, share, nullptr, disposition,
                                                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return IoResult{};
}

// Closes a directory search. A failed close leaves nothing to mend: the
// search is gone all the same.
void EndSearch(HANDLE search) {
  (void)Fails("find-close", search);
  ::FindClose(search);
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

// Whether a call failed with `code` only because another program holds the
// file or folder open without sharing what the call needs.
bool SharingRefused(DWORD code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; }

// One directory search, closed again at once: `*matched` tells whether
// anything matches. A search that failed for another reason than absence is
// given; a folder held by another program is waited for.
IoResult FindFirst(const Str255& pattern, WIN32_FIND_DATAW* found, bool* matched) {
  *matched = false;
  const WideName wide(pattern);
  return RetryWhileHeld(pattern.view(), [&](bool* held) -> IoResult {
    HANDLE search = Fails("find", pattern.view()) ? INVALID_HANDLE_VALUE : ::FindFirstFileW(wide.get(), found);
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      *held = SharingRefused(code);
      return Absent(code) ? IoResult{} : FromErrorCode(code);
    }
    EndSearch(search);
    *matched = true;
    return IoResult{};
  });
}

}  // namespace

namespace {

// An entry's attributes, INVALID_FILE_ATTRIBUTES when they cannot be had.
DWORD Attributes(const Str255& name, const WideName& wide) {
  return Fails("attributes", name.view()) ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide.get());
}

// Windows refuses to replace or delete a read-only file; not every
// implementation of these services does, so it is asked first.
bool IsReadOnlyFile(const Str255& name, const WideName& wide) {
  const DWORD attributes = Attributes(name, wide);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether a call on `name` failed with `code` only because another process
// has the file open without sharing what the call needs: a sharing or lock
// violation, or access denied on a file that is neither read-only nor a
// folder (a move or removal of a file that is open elsewhere can give that).
// A file that another process has removed while a third still has it open
// waits for that close, and denies even its attributes meanwhile.
bool HeldByAnother(DWORD code, const Str255& name, const WideName& wide) {
  if (SharingRefused(code)) return true;
  if (code != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = Attributes(name, wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) return ::GetLastError() == ERROR_ACCESS_DENIED;
  return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// Whether a name that the system does not find is there all the same: a
// link or junction that leads nowhere, which is no missing file.
bool DanglingLink(const Str255& name, const WideName& wide) {
  const DWORD attributes = Attributes(name, wide);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Readers let other readers in, and let another process replace or remove
// the file meanwhile.
constexpr DWORD kReaderSharing = FILE_SHARE_READ | FILE_SHARE_DELETE;

IoResult OpenReader(const Str255& name, DWORD access, DWORD flags, FileHandle* file) {
  const WideName wide(name);
  return RetryWhileHeld(name.view(), [&](bool* held) -> IoResult {
    HANDLE handle = Fails("open-read", name.view()) ? INVALID_HANDLE_VALUE
                                                    : ::CreateFileW(wide.get(), access, kReaderSharing, nullptr,
                                                                    OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      *held = HeldByAnother(code, name, wide);
      // Not found, yet named: reported, never taken for a missing file.
      if (Missing(code) && DanglingLink(name, wide)) {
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
  if (Fails("read", ToHandle(file)) || !::ReadFile(ToHandle(file), buffer, want, &read, nullptr)) return LastError();
  *got = read;
  return IoResult{};
}

IoResult Write(FileHandle file, const void* buffer, std::size_t size) {
  if (IsUnopened(file)) return FromErrorCode(ERROR_INVALID_HANDLE);
  const char* bytes = static_cast<const char*>(buffer);
  while (size > 0) {
    const DWORD chunk = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    DWORD written = 0;
    if (Fails("write", ToHandle(file)) || !::WriteFile(ToHandle(file), bytes, chunk, &written, nullptr)) {
      return LastError();
    }
    // A write that falls short without an error is a full medium.
    if (written < chunk) return FromErrorCode(ERROR_HANDLE_DISK_FULL);
    bytes += chunk;
    size -= chunk;
  }
  return IoResult{};
}

IoResult Close(FileHandle file) {
  if (IsUnopened(file)) return FromErrorCode(ERROR_INVALID_HANDLE);
  if (Fails("close", ToHandle(file))) {
    // As a failed close leaves it on Windows: the handle is gone all the same.
    const IoResult failed = LastError();
    ::CloseHandle(ToHandle(file));
    return failed;
  }
  if (!::CloseHandle(ToHandle(file))) return LastError();
  return IoResult{};
}

FileHandle StandardOutput() {
  HANDLE handle = Fails("std-handle", "stdout") ? INVALID_HANDLE_VALUE : ::GetStdHandle(STD_OUTPUT_HANDLE);
  // A process started without standard output (no console, or its output
  // closed) gets a null or unusable handle; hand out the null handle then, so
  // that every write fails as an invalid handle instead of reaching some
  // unrelated object.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FileHandle{0};
  ::SetLastError(NO_ERROR);
  const DWORD type = Fails("file-type", handle) ? FILE_TYPE_UNKNOWN : ::GetFileType(handle);
  if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    return FileHandle{0};
  }
  return FileHandle{reinterpret_cast<std::intptr_t>(handle)};
}

bool IsConsoleWindow(FileHandle file) {
  if (IsUnopened(file) || file.value == 0) return false;
  DWORD mode = 0;
  return !Fails("file-type", ToHandle(file)) && ::GetFileType(ToHandle(file)) == FILE_TYPE_CHAR &&
         !Fails("console-mode", ToHandle(file)) && ::GetConsoleMode(ToHandle(file), &mode);
}

IoResult WriteConsoleWindow(FileHandle file, std::u16string_view text) {
  while (!text.empty()) {
    const DWORD chunk = text.size() > 16384 ? 16384 : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (Fails("write-console", ToHandle(file)) || !::WriteConsoleW(ToHandle(file), text.data(), chunk, &written, nullptr)) {
      return LastError();
    }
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

IoResult EntryExists(const Str255& name, bool* exists) {
  *exists = false;
  if (name.empty()) return {};
  WIN32_FIND_DATAW found;
  return FindFirst(name, &found, exists);
}

IoResult DirectoryExists(const Str255& path, bool* exists) {
  // "nul" is the null device in every directory, yet the search for <dir>\nul
  // succeeds only when <dir> itself opens as a directory: it fails (path not
  // found) for a missing directory, a missing drive and a path that names a
  // file. A drive root ("C:\nul") and "nul" alone, the current directory,
  // succeed.
  WIN32_FIND_DATAW found;
  return FindFirst(path + "nul", &found, exists);
}

IoResult ListFolder(const Str255& path, std::vector<Str255>* names) {
  WIN32_FIND_DATAW found;
  const WideName pattern(path + "*");
  HANDLE search = INVALID_HANDLE_VALUE;
  const IoResult opened = RetryWhileHeld(path.view(), [&](bool* held) -> IoResult {
    search = Fails("list-folder", path.view()) ? INVALID_HANDLE_VALUE : ::FindFirstFileW(pattern.get(), &found);
    if (search != INVALID_HANDLE_VALUE) return IoResult{};
    const DWORD code = ::GetLastError();
    *held = SharingRefused(code);
    return FromErrorCode(code);
  });
  if (!opened.ok()) {
    // A folder with no entry at all (a drive's root may have none, not even
    // "."): nothing matches there.
    return opened.code == ERROR_FILE_NOT_FOUND ? IoResult{} : opened;
  }
  do {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L"..") names->push_back(FromWide(found.cFileName));
  } while (!Fails("find-next", path.view()) && ::FindNextFileW(search, &found));
  const DWORD code = ::GetLastError();
  EndSearch(search);
  return code == ERROR_NO_MORE_FILES ? IoResult{} : FromErrorCode(code);
}

bool NamesIgnoreCase() { return true; }

namespace {

// Closes a handle whose close the tool does not look at: the handle is gone
// even when the close fails.
void CloseQuietly(HANDLE handle) {
  (void)Fails("close", handle);
  ::CloseHandle(handle);
}

// Whether the entry's own name, as the directory search gives it, has the
// letters of the name's last part, letter case included. True when the
// search finds nothing to tell.
bool SpelledAsNamed(const Str255& name, const WideName& wide) {
  const std::wstring_view full(wide.get());
  const std::size_t separator = full.find_last_of(L"\\/");
  const std::wstring_view last = separator == std::wstring_view::npos ? full : full.substr(separator + 1);
  if (last.find_first_of(L"*?") != std::wstring_view::npos) return true;
  WIN32_FIND_DATAW found;
  HANDLE search = Fails("find", name.view()) ? INVALID_HANDLE_VALUE : ::FindFirstFileW(wide.get(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  const bool same = last == std::wstring_view(found.cFileName);
  EndSearch(search);
  return same;
}

}  // namespace

IoResult GetEntryInfo(const Str255& name, EntryInfo* info) {
  *info = EntryInfo{};
  const WideName wide(name);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (Fails("entry-info", name.view()) || !::GetFileAttributesExW(wide.get(), GetFileExInfoStandard, &data)) {
    const DWORD code = ::GetLastError();
    // A missing entry or folder, or a name that can name nothing.
    if (Missing(code) || code == ERROR_INVALID_NAME) return IoResult{};
    return FromErrorCode(code);
  }
  info->exists = true;
  info->directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info->size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // Opened for no access at all, which no other process's sharing refuses.
  HANDLE handle = Fails("open-identity", name.view())
                      ? INVALID_HANDLE_VALUE
                      : ::CreateFileW(wide.get(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // The attributes were a link's own, and it leads nowhere: nothing is
    // there, as for a name that the system does not find.
    if (link && Missing(code)) {
      *info = EntryInfo{};
      return IoResult{};
    }
    // An entry that is there yet cannot be told from another one: a
    // failure to look, never taken for a file of its own.
    return FromErrorCode(code);
  }
  BY_HANDLE_FILE_INFORMATION by_handle;
  IoResult result;
  if (!Fails("identity", name.view()) && ::GetFileInformationByHandle(handle, &by_handle)) {
    info->identified = true;
    info->volume = by_handle.dwVolumeSerialNumber;
    info->index = (static_cast<std::uint64_t>(by_handle.nFileIndexHigh) << 32) | by_handle.nFileIndexLow;
    // The facts of what a link leads to.
    info->directory = (by_handle.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info->size = (static_cast<std::uint64_t>(by_handle.nFileSizeHigh) << 32) | by_handle.nFileSizeLow;
  } else {
    result = LastError();
  }
  CloseQuietly(handle);
  return result;
}

IoResult ReadFileOfSize(const Str255& name, std::size_t size, std::string* bytes, bool* whole_file) {
  const WideName wide(name);
  *whole_file = false;
  // A folder does not open so.
  FileHandle opened;
  const IoResult result = OpenReader(name, GENERIC_READ, FILE_ATTRIBUTE_NORMAL, &opened);
  if (!result.ok()) return result;
  HANDLE handle = ToHandle(opened);
  // The size of the open file itself; while it is open here no writer has
  // it, so the bytes read are all of it.
  LARGE_INTEGER length;
  bool whole = !Fails("file-size", handle) && ::GetFileSizeEx(handle, &length) &&
               static_cast<std::uint64_t>(length.QuadPart) == size && SpelledAsNamed(name, wide);
  if (whole) bytes->resize(size);
  std::size_t filled = 0;
  while (whole && filled < size) {
    const std::size_t left = size - filled;
    const DWORD want = left > MAXDWORD ? MAXDWORD : static_cast<DWORD>(left);
    DWORD got = 0;
    whole = !Fails("read", handle) && ::ReadFile(handle, bytes->data() + filled, want, &got, nullptr) && got != 0;
    filled += got;
  }
  CloseQuietly(handle);
  *whole_file = whole;
  return IoResult{};
}

IoResult Move(const Str255& from, const Str255& to, bool replace) {
  const WideName source(from);
  const WideName target(to);
  if (replace && IsReadOnlyFile(to, target)) return FromErrorCode(ERROR_ACCESS_DENIED);
  return RetryWhileHeld(to.view(), [&](bool* held) -> IoResult {
    if (!Fails("move", to.view()) &&
        ::MoveFileExW(source.get(), target.get(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
      return IoResult{};
    }
    const DWORD code = ::GetLastError();
    // Access denied tells of a hold on the file that is replaced; a sharing
    // violation may come from either file.
    *held = HeldByAnother(code, to, target);
    return FromErrorCode(code);
  });
}

IoResult Remove(const Str255& name) {
  const WideName wide(name);
  if (IsReadOnlyFile(name, wide)) return FromErrorCode(ERROR_ACCESS_DENIED);
  return RetryWhileHeld(name.view(), [&](bool* held) -> IoResult {
    if (!Fails("remove", name.view()) && ::DeleteFileW(wide.get())) return IoResult{};
    const DWORD code = ::GetLastError();
    if (Missing(code)) return IoResult{IoStatus::kFileNotFound, static_cast<std::uint32_t>(code), true};
    *held = HeldByAnother(code, name, wide);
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
  HANDLE own = Fails("std-handle", "") ? INVALID_HANDLE_VALUE : ::GetStdHandle(which);
  HANDLE copy = nullptr;
  if (own == nullptr || own == INVALID_HANDLE_VALUE || Fails("copy-handle", "") ||
      !::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
    return own;
  }
  return copy;
}

void CloseCopy(HANDLE copy, DWORD which) {
  if (copy != nullptr && copy != INVALID_HANDLE_VALUE && copy != ::GetStdHandle(which)) CloseQuietly(copy);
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
  const BOOL started = !Fails("start-child", program.view()) && ::CreateProcessW(wide_program.get(), command_line.data(), nullptr, nullptr,
                                        /*bInheritHandles=*/error_output != nullptr, NORMAL_PRIORITY_CLASS,
                                        /*lpEnvironment=*/nullptr, /*lpCurrentDirectory=*/nullptr,
                                        &startup, &child);
  if (error_output != nullptr) {
    CloseCopy(input, STD_INPUT_HANDLE);
    CloseCopy(output, STD_OUTPUT_HANDLE);
  }
  if (!started) return {};
  ChildResult result{true, kUnknownChildStatus};
  // A wait that fails is made again: the run must not go on while the child
  // still writes its files. A child that cannot be waited for at all is
  // ended, and its status is unknown.
  bool ended = false;
  for (int tries = 0; !ended && tries < 3; ++tries) {
    ended = !Fails("wait-child", "") && ::WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0;
  }
  if (!ended) {
    ::TerminateProcess(child.hProcess, 1);
    ::WaitForSingleObject(child.hProcess, 10000);
  }
  DWORD exit_code = 0;
  if (ended && !Fails("child-status", "") && ::GetExitCodeProcess(child.hProcess, &exit_code)) {
    result.status = static_cast<std::uint32_t>(exit_code);
  }
  CloseQuietly(child.hThread);
  CloseQuietly(child.hProcess);
  return result;
}

IoResult CreateHeldOutput(FileHandle* file) {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = Fails("temp-path", "") ? 0 : ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return LastError();
  static unsigned serial = 0;
  const std::wstring name = std::wstring(folder) + L"velkoran-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(++serial) + L".tmp";
  // Inheritable, so that a child can get it; removed by the system once the
  // last handle to it is closed, also when the run is ended from outside.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE handle = Fails("create-held", "") ? INVALID_HANDLE_VALUE : ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file->value = reinterpret_cast<std::intptr_t>(handle);
  return IoResult{};
}

IoResult RewindHeldOutput(FileHandle file) {
  if (Fails("rewind", ToHandle(file)) ||
      ::SetFilePointer(ToHandle(file), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    return LastError();
  }
  return IoResult{};
}

FileHandle StandardError() {
  HANDLE handle = Fails("std-handle", "stderr") ? INVALID_HANDLE_VALUE : ::GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FileHandle{0};
  return FileHandle{reinterpret_cast<std::intptr_t>(handle)};
}

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

std::uint32_t TickCount() { return static_cast<std::uint32_t>(::GetTickCount()); }

void ExitProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

}  // namespace platform
