// A tap in front of the system's command interpreter, for the black-box runs
// under Wine. It appends the command line it was started with, and LF, to
// the file that VELKORAN_TEST_CMDLOG names (a Windows path), then runs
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

namespace {

void AppendToLog(const std::string& line) {
  char name[MAX_PATH + 1];
  const DWORD length = GetEnvironmentVariableA("VELKORAN_TEST_CMDLOG", name, sizeof name);
  if (length == 0 || length >= sizeof name) return;
  HANDLE log = CreateFileA(name, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (log == INVALID_HANDLE_VALUE) return;
  const std::string record = line + "\n";
  DWORD written = 0;
  WriteFile(log, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(log);
}

}  // namespace

int main() {
  const std::string line = GetCommandLineA();
  AppendToLog(line);

  char folder[MAX_PATH + 1];
  const UINT length = GetSystemDirectoryA(folder, sizeof folder);
  if (length == 0 || length >= sizeof folder) return 126;
  const std::string interpreter = std::string(folder, length) + "\\cmd.exe";

  std::vector<char> command(line.begin(), line.end());
  command.push_back('\0');
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child;
  std::memset(&child, 0, sizeof child);
  if (!CreateProcessA(interpreter.c_str(), command.data(), nullptr, nullptr, /*bInheritHandles=*/FALSE,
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
