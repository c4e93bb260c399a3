// A stand-in MAME for the black-box tests. Given "-listsourcefile" (older
// MAME versions) or "-listsource" or "-ls" (current ones) it writes the file
// "listing.txt" that lies beside it to standard output, byte for byte; the
// tests put their fixture listing there.
//
// Built with FAKE_MAME_TAKES_THE_JOB_LIST (win_mame_jobdir.exe, for one case
// under Wine), it first turns the job list of the current folder into a
// folder, so that the run finds the job list at its start and cannot open it
// after the capture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::string OwnDirectory() {
  char path[4096] = {};
#ifdef _WIN32
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path - 1);
  std::string own(path, length);
  const std::size_t slash = own.find_last_of("\\/");
#else
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string own(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t slash = own.rfind('/');
#endif
  return slash == std::string::npos ? std::string() : own.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  // Under Wine the black-box harness counts the starts of MAME.
  if (const char* log_name = std::getenv("VELKORAN_TEST_MAMELOG")) {
    if (std::FILE* log = std::fopen(log_name, "ab")) {
      std::fputs("ran\n", log);
      std::fclose(log);
    }
  }
  if (argc < 2) return 1;
  const char* option = argv[1];
  if (std::strcmp(option, "-listsourcefile") != 0 && std::strcmp(option, "-listsource") != 0 &&
      std::strcmp(option, "-ls") != 0) {
    return 1;
  }
#ifdef FAKE_MAME_TAKES_THE_JOB_LIST
  const char* job_list = "Mame Sublists Job List.tra";
  if (!DeleteFileA(job_list) || !CreateDirectoryA(job_list, nullptr)) return 3;
#endif
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::FILE* listing = std::fopen((OwnDirectory() + "listing.txt").c_str(), "rb");
  if (listing == nullptr) return 2;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, listing)) > 0) std::fwrite(buffer, 1, got, stdout);
  std::fclose(listing);
  return 0;
}
