// A stand-in MAME for the black-box tests. Given "-listsourcefile" (older
// MAME versions) or "-listsource" or "-ls" (current ones) it writes the file
// "listing.txt" that lies beside it to standard output, byte for byte; the
// tests put their fixture listing there.
//
// A file "answer.txt" beside it, when there is one, makes it answer
// otherwise; its first line is one of:
//   today       as MAME has since about 0.107: "-listsourcefile" is refused
//               with "Error: unknown option: -listsourcefile" on the error
//               output and status 6; "-listsource" and "-ls" list
//   fails N     for every option: writes nothing, ends with status N
//   refuses     every option is refused as today's MAME refuses
//               "-listsourcefile": "Error: unknown option: " and the option
//               on the error output, status 6
//   lists N     for every listing option: lists, then ends with status N
//   crashes     for every listing option: writes the first half of the
//               listing, then is killed (SIGTERM on POSIX; on Windows it
//               ends with 0xC0000005, an access violation's code)
//   waits       for every listing option: writes the file "started" beside
//               it, waits until a file "go" appears there (60 seconds at
//               most), lists, and writes the file "listed" beside it; an
//               older MAME takes seconds to list, and Ctrl+C may come
//
// Built with FAKE_MAME_TAKES_THE_JOB_LIST (win_mame_jobdir.exe, for one case
// under Wine), it first turns the job list of the current folder into a
// folder, so that the run finds the job list at its start and cannot open it
// after the capture.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <time.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// Names in UTF-16, so that a folder with any letters works.
using Name = std::wstring;
Name OwnDirectory() {
  wchar_t path[4096] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, 4095);
  const std::wstring own(path, length);
  const std::size_t slash = own.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : own.substr(0, slash + 1);
}
std::FILE* OpenForReading(const Name& name) { return _wfopen(name.c_str(), L"rb"); }
#define NAME(text) L##text
#else
using Name = std::string;
Name OwnDirectory() {
  char path[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string own(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t slash = own.rfind('/');
  return slash == std::string::npos ? std::string() : own.substr(0, slash + 1);
}
std::FILE* OpenForReading(const Name& name) { return std::fopen(name.c_str(), "rb"); }
#define NAME(text) text
#endif

// The whole of a file; false when it cannot be opened.
bool ReadAll(const Name& name, std::string* bytes) {
  std::FILE* file = OpenForReading(name);
  if (file == nullptr) return false;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
  std::fclose(file);
  return true;
}

struct Answer {
  enum Kind { kNormal, kToday, kRefuses, kFails, kLists, kCrashes, kWaits } kind = kNormal;
  int status = 0;
};

Answer ReadAnswer() {
  std::string text;
  if (!ReadAll(OwnDirectory() + NAME("answer.txt"), &text)) return {};
  const std::string word = text.substr(0, text.find_first_of(" \r\n"));
  const int status = std::atoi(text.c_str() + std::min(text.size(), word.size()));
  if (word == "today") return {Answer::kToday, 6};
  if (word == "refuses") return {Answer::kRefuses, 6};
  if (word == "fails") return {Answer::kFails, status};
  if (word == "lists") return {Answer::kLists, status};
  if (word == "crashes") return {Answer::kCrashes, 0};
  if (word == "waits") return {Answer::kWaits, 0};
  return {};
}

#ifdef _WIN32
std::FILE* OpenForWriting(const Name& name) { return _wfopen(name.c_str(), L"wb"); }
#else
std::FILE* OpenForWriting(const Name& name) { return std::fopen(name.c_str(), "wb"); }
#endif

void Touch(const Name& name) {
  if (std::FILE* file = OpenForWriting(name)) std::fclose(file);
}

void WaitForGo() {
  Touch(OwnDirectory() + NAME("started"));
  const Name go = OwnDirectory() + NAME("go");
  for (int tick = 0; tick < 3000; ++tick) {
    if (std::FILE* file = OpenForReading(go)) {
      std::fclose(file);
      return;
    }
#ifdef _WIN32
    Sleep(20);
#else
    const timespec pause{0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
#endif
  }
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
  const Answer answer = ReadAnswer();
  if (answer.kind == Answer::kFails) return answer.status;
  if (argc < 2) return 1;
  const char* option = argv[1];
  if (std::strcmp(option, "-listsourcefile") != 0 && std::strcmp(option, "-listsource") != 0 &&
      std::strcmp(option, "-ls") != 0) {
    return 1;
  }
  if ((answer.kind == Answer::kToday && std::strcmp(option, "-listsourcefile") == 0) ||
      answer.kind == Answer::kRefuses) {
    std::fprintf(stderr, "Error: unknown option: %s\n", option);
    return 6;
  }
#ifdef FAKE_MAME_TAKES_THE_JOB_LIST
  const char* job_list = "Mame Sublists Job List.tra";
  if (!DeleteFileA(job_list) || !CreateDirectoryA(job_list, nullptr)) return 3;
#endif
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (answer.kind == Answer::kWaits) WaitForGo();
  std::string listing;
  if (!ReadAll(OwnDirectory() + NAME("listing.txt"), &listing)) return 2;
  const std::size_t size = answer.kind == Answer::kCrashes ? listing.size() / 2 : listing.size();
  std::fwrite(listing.data(), 1, size, stdout);
  std::fflush(stdout);
  if (answer.kind == Answer::kCrashes) {
#ifdef _WIN32
    ExitProcess(0xC0000005u);
#else
    raise(SIGTERM);
#endif
  }
  if (answer.kind == Answer::kWaits) Touch(OwnDirectory() + NAME("listed"));
  return answer.kind == Answer::kLists ? answer.status : 0;
}
