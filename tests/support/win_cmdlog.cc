// A tap in front of the system's command interpreter, for the black-box runs
// under Wine. It appends the command line it was started with, in UTF-8, and
// LF, to the file that VELKORAN_TEST_CMDLOG names (a Windows path), then runs
// cmd.exe from the system folder with that same command line, as the tool
// starts an interpreter (no inherited handles, same environment and current
// directory), waits for it and ends with its exit code.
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

#include "win_std_handles.h"

namespace {

void AppendToLog(const std::wstring& line) {
  wchar_t name[MAX_PATH + 1];
  const DWORD length = GetEnvironmentVariableW(L"VELKORAN_TEST_CMDLOG", name, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return;
  HANDLE log = CreateFileW(name, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (log == INVALID_HANDLE_VALUE) return;
  const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr,
                                       nullptr);
  std::string record(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), record.data(), size, nullptr, nullptr);
  record += '\n';
  DWORD written = 0;
  WriteFile(log, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(log);
}

}  // namespace

int main() {
  const std::wstring line = GetCommandLineW();
  AppendToLog(line);

  wchar_t folder[MAX_PATH + 1];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return 126;
  const std::wstring interpreter = std::wstring(folder, length) + L"\\cmd.exe";

  std::vector<wchar_t> command(line.begin(), line.end());
  command.push_back(L'\0');
  // cmd.exe gets the standard handles that the tap got, as it would have
  // got them in the tap's place (a run may hand its own error output).
  STARTUPINFOW startup = StartupWithOwnStandardHandles();
  PROCESS_INFORMATION child;
  std::memset(&child, 0, sizeof child);
  if (!CreateProcessW(interpreter.c_str(), command.data(), nullptr, nullptr, /*bInheritHandles=*/TRUE,
                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &child)) {
    return 127;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  ExitProcess(code);
}
