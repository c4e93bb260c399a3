// Holds a file or a folder open for exclusive use, for the black-box runs
// under Wine:
//
//   win_holdfile FILE RELEASE
//
// opens the existing FILE with share mode 0, so that no other process can
// open, create, rename or delete it, writes "held" and LF to standard output,
// and keeps it open until an entry named RELEASE appears, or for at most a
// minute. Exit code 0 after holding the file, 1 when it could not be opened.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  // Backup semantics let a folder be opened as well.
  HANDLE held = CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::printf("failed %lu\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 60000) Sleep(10);
  CloseHandle(held);
  return 0;
}
