// Starts a program with a changed environment, for the black-box runs under
// Wine, where the Unix environment cannot change what a Windows program sees
// as its command interpreter (Wine takes ComSpec from the registry):
//
//   win_launch [-NAME]... [NAME=VALUE]... -- PROGRAM [ARGUMENTS]
//
// The program gets this process's environment less every entry named NAME
// (in any letter case), plus the entries NAME=VALUE in the order given. The
// text after PROGRAM is handed on unchanged, so the program parses the same
// arguments it would get when started directly. It runs in this process's
// current directory with this process's standard handles; its exit code
// becomes this process's. It works on the wide command line and environment,
// so that every letter reaches the program as given.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "win_std_handles.h"

namespace {

// The next word of a command line, split and unquoted as the C runtime does:
// blanks and tabs separate words, double quotes group, 2n backslashes before
// a quote give n backslashes, 2n+1 give n and a literal quote.
std::wstring NextWord(const std::wstring& line, std::size_t* at) {
  std::size_t i = *at;
  while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
  std::wstring word;
  bool quoted = false;
  while (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
    if (line[i] == L'\\') {
      std::size_t slashes = 0;
      while (i < line.size() && line[i] == L'\\') {
        ++slashes;
        ++i;
      }
      if (i < line.size() && line[i] == L'"') {
        word.append(slashes / 2, L'\\');
        if (slashes % 2 == 1) {
          word += L'"';
          ++i;
        }
      } else {
        word.append(slashes, L'\\');
      }
      continue;
    }
    if (line[i] == L'"') {
      quoted = !quoted;
    } else {
      word += line[i];
    }
    ++i;
  }
  *at = i;
  return word;
}

// The name part of an environment entry; entries such as "=C:=C:\" that
// Windows keeps per drive have a name that begins with "=".
std::wstring EntryName(const std::wstring& entry) {
  const std::size_t equals = entry.find(L'=', 1);
  return entry.substr(0, equals == std::wstring::npos ? entry.size() : equals);
}

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i];
    wchar_t y = b[i];
    if (x >= L'a' && x <= L'z') x = static_cast<wchar_t>(x - L'a' + L'A');
    if (y >= L'a' && y <= L'z') y = static_cast<wchar_t>(y - L'a' + L'A');
    if (x != y) return false;
  }
  return true;
}

int Fail(const char* what) {
  std::fprintf(stderr, "win_launch: %s (error %lu)\n", what, static_cast<unsigned long>(GetLastError()));
  return 125;
}

}  // namespace

int main() {
  const std::wstring line = GetCommandLineW();
  std::size_t at = 0;
  NextWord(line, &at);  // this program's own name

  std::vector<std::wstring> environment;
  if (LPWCH block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) environment.emplace_back(entry);
    FreeEnvironmentStringsW(block);
  }
  for (;;) {
    const std::wstring word = NextWord(line, &at);
    if (word == L"--") break;
    if (word.empty()) return Fail("no \"--\" before the program");
    if (word[0] == L'-') {
      const std::wstring name = word.substr(1);
      std::vector<std::wstring> kept;
      for (const std::wstring& entry : environment) {
        if (!SameNameIgnoringCase(EntryName(entry), name)) kept.push_back(entry);
      }
      environment.swap(kept);
    } else {
      environment.push_back(word);
    }
  }
  const std::wstring program = NextWord(line, &at);
  if (program.empty()) return Fail("no program");

  // The program's own name in quotes, then the rest of this command line as
  // it stands (its leading blank included).
  std::wstring child_line = L"\"" + program + L"\"" + line.substr(at);
  std::vector<wchar_t> command(child_line.begin(), child_line.end());
  command.push_back(L'\0');
  std::wstring block;
  for (const std::wstring& entry : environment) {
    block += entry;
    block += L'\0';
  }
  block += L'\0';

  // The standard handles go to the program as they are; they must be
  // inheritable for that.
  STARTUPINFOW startup = StartupWithOwnStandardHandles();
  PROCESS_INFORMATION child;
  std::memset(&child, 0, sizeof child);
  // Under a busy Wine a start now and then fails for no reason of the
  // program's; a few more tries keep such a hiccup out of the test results.
  for (int attempt = 1;; ++attempt) {
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, /*bInheritHandles=*/TRUE,
                       CREATE_UNICODE_ENVIRONMENT, block.data(), /*lpCurrentDirectory=*/nullptr, &startup, &child)) {
      break;
    }
    if (attempt == 5) return Fail("cannot start the program");
    Sleep(200);
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  ExitProcess(code);
}
