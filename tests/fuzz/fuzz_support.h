// Shared by the fuzz targets: a failed property stops the run with its line,
// a scratch folder per process for the files the targets read, and a plain
// model of the line files to compare the real ones against.
#ifndef VELKORAN_TESTS_FUZZ_FUZZ_SUPPORT_H_
#define VELKORAN_TESTS_FUZZ_FUZZ_SUPPORT_H_

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/str255.h"

// Aborts with the failed expression, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                  \
  do {                                                                         \
    if (!(condition)) {                                                        \
      std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                            \
    }                                                                          \
  } while (false)

namespace fuzz {

inline constexpr std::size_t kLineLimit = 255;

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own, under /dev/shm when there is one; removed
// with what it holds when the process exits normally (a crash leaves it,
// holding the last input's file).
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/velkoran-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    static const std::string made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return pattern;
  }();
  return dir;
}

// Writes `bytes` to the file `name` of the scratch folder; gives its path.
inline std::string PutFile(std::string_view name, std::string_view bytes) {
  const std::string path = ScratchDir() + "/" + std::string(name);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  FUZZ_CHECK(std::fclose(file) == 0);
  return path;
}

// Makes the scratch folder the current one for the guard's lifetime, for
// code that reads its files from the current folder.
class InScratchDir {
 public:
  InScratchDir() : saved_(open(".", O_RDONLY | O_CLOEXEC)) {
    FUZZ_CHECK(saved_ >= 0);
    FUZZ_CHECK(chdir(ScratchDir().c_str()) == 0);
  }
  ~InScratchDir() {
    FUZZ_CHECK(fchdir(saved_) == 0);
    close(saved_);
  }
  InScratchDir(const InScratchDir&) = delete;
  InScratchDir& operator=(const InScratchDir&) = delete;

 private:
  int saved_;
};

// The input cut at every LF into texts of at most 255 bytes, as Str255 keeps
// them; CRs stay in the texts.
inline std::vector<Str255> Rows(std::string_view input) {
  std::vector<Str255> rows;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = start;
    while (end < input.size() && input[end] != '\n') ++end;
    rows.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// The line file rules over bytes in memory, one byte at a time: a line is
// the bytes up to CR or LF, at most 255 kept; CR, LF or CR LF end it; the end
// is reached when no byte is left or the next one is 0x1A.
class ModelReader {
 public:
  explicit ModelReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return next_ == bytes_.size() || bytes_[next_] == '\x1A'; }

  std::string ReadLine() {
    std::string line;
    while (next_ < bytes_.size() && bytes_[next_] != '\r' && bytes_[next_] != '\n') {
      if (line.size() < kLineLimit) line += bytes_[next_];
      ++next_;
    }
    if (next_ < bytes_.size()) {
      const char ending = bytes_[next_++];
      if (ending == '\r' && next_ < bytes_.size() && bytes_[next_] == '\n') ++next_;
    }
    return line;
  }

 private:
  std::string_view bytes_;
  std::size_t next_ = 0;
};

}  // namespace fuzz

#endif  // VELKORAN_TESTS_FUZZ_FUZZ_SUPPORT_H_
