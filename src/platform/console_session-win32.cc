// The console session on Win32, with kernel32's console services. Started
// from Explorer, the tool gets a console window made for it alone: the
// console's process list then holds the tool and nothing else.
#include "platform/console_session.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <string_view>

#include "platform/fault_injection.h"

namespace platform {
namespace {

// Counts a call of the system for the test build that fails calls to order
// (fault_injection.h); true, with the error to order as the last error,
// when this one must fail instead of being made.
bool Fails(std::string_view call) {
  const int fault = InjectedFault(call, "console");
  if (fault == 0) return false;
  ::SetLastError(static_cast<DWORD>(fault));
  return true;
}

std::atomic<bool> interrupted{false};
std::atomic<bool> closing{false};

// Windows ends the process as soon as the handler returns from one of the
// events that close the console, or when its own time limit (a few seconds)
// is up. The handler holds on longer than that, so that the run can delete
// its internal list first; the run's end ends the process and this thread.
constexpr DWORD kCloseGraceMilliseconds = 10000;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      interrupted = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      closing = true;
      interrupted = true;
      ::Sleep(kCloseGraceMilliseconds);
      return TRUE;
    default:
      return FALSE;
  }
}

bool IsShiftKey(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

OutputKind StandardOutputKind() {
  HANDLE output = Fails("std-handle") ? INVALID_HANDLE_VALUE : ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return OutputKind::kNone;
  switch (Fails("file-type") ? FILE_TYPE_UNKNOWN : ::GetFileType(output)) {
    case FILE_TYPE_CHAR: {
      DWORD mode = 0;
      return !Fails("console-mode") && ::GetConsoleMode(output, &mode) ? OutputKind::kConsole : OutputKind::kOther;
    }
    case FILE_TYPE_DISK:
      return OutputKind::kFile;
    case FILE_TYPE_PIPE:
      return OutputKind::kPipe;
    default:
      return OutputKind::kNone;
  }
}

std::uint32_t ConsoleProcessCount() {
  // With a list too short for them all, the call gives the number needed.
  DWORD processes[2];
  return Fails("console-processes") ? 0 : static_cast<std::uint32_t>(::GetConsoleProcessList(processes, 2));
}

bool InteractiveSession() {
  DWORD session = 0;
  return ::ProcessIdToSessionId(::GetCurrentProcessId(), &session) && session != 0;
}

void WaitForKeyPress() {
  if (closing) return;
  // The console's own input, whatever standard input is.
  HANDLE input = Fails("console-input") ? INVALID_HANDLE_VALUE : ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  const bool has_mode = ::GetConsoleMode(input, &mode) != 0;
  // Ctrl+C is a key like any other here: the run is over.
  if (has_mode) ::SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
  ::FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (closing || Fails("read-console") || !::ReadConsoleInputW(input, &record, 1, &got) || got == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !IsShiftKey(record.Event.KeyEvent.wVirtualKeyCode)) {
      break;
    }
  }
  if (has_mode) ::SetConsoleMode(input, mode);
  ::CloseHandle(input);
}

void CatchInterrupts() {
  if (!Fails("catch-interrupts")) ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool Interrupted() { return interrupted; }

bool InterruptedWithin(unsigned milliseconds) {
  const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
  while (!interrupted && ::GetTickCount64() < deadline) ::Sleep(10);
  return interrupted;
}

int InterruptedExitStatus() { return static_cast<int>(0xC000013Au); }

}  // namespace platform
