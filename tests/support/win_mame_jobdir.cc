// A stand-in MAME for one black-box case under Wine: before it writes its
// listing, it turns the job list of the current folder into a folder, so
// that the run finds the job list at its start and cannot open it after the
// capture. Given "-listsourcefile" it then writes the file "listing.txt"
// that lies beside it to standard output, byte for byte.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "-listsourcefile") != 0) return 1;
  const char* job_list = "Mame Sublists Job List.tra";
  if (!DeleteFileA(job_list) || !CreateDirectoryA(job_list, nullptr)) return 3;

  char own[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
  std::string listing(own, length);
  listing.erase(listing.find_last_of('\\') + 1);
  listing += "listing.txt";
  HANDLE in = CreateFileA(listing.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return 2;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    DWORD written = 0;
    WriteFile(out, buffer, got, &written, nullptr);
  }
  CloseHandle(in);
  return 0;
}
