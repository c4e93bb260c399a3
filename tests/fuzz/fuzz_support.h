// Shared by the fuzz targets: a failed property stops the run with its line,
// a scratch folder per process for the files the targets read, and plain
// models of UTF-8 letters, of the decoding of files that users edit and of
// the line files, to compare the real ones against.
#ifndef VELKORAN_TESTS_FUZZ_FUZZ_SUPPORT_H_
#define VELKORAN_TESTS_FUZZ_FUZZ_SUPPORT_H_

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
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

// The UTF-8 sequence at text[at], as its lead byte's bits announce it: 0xxxxxxx
// alone, 110xxxxx, 1110xxxx or 11110xxx followed by 1, 2 or 3 bytes of the
// form 10xxxxxx. Gives its length and sets `letter`, or gives 0 when the
// bytes are missing or the value is an overlong form, a surrogate or past
// U+10FFFF.
inline std::size_t ModelSequenceAt(std::string_view text, std::size_t at, char32_t* letter = nullptr) {
  if (at >= text.size()) return 0;
  const unsigned lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;  // the least value that needs the length
  if ((lead & 0x80) == 0x00) {
    length = 1;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  if (letter != nullptr) *letter = value;
  return length;
}

inline bool ModelIsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = ModelSequenceAt(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// `text` cut to at most `limit` bytes, letter by letter from its start: a
// valid sequence is one letter, any other byte a letter of its own, and the
// first letter that does not fit whole is dropped with all that follows.
inline std::string_view ModelCut(std::string_view text, std::size_t limit) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = std::max<std::size_t>(ModelSequenceAt(text, at), 1);
    if (at + length > limit) break;
    at += length;
  }
  return text.substr(0, at);
}

// `letter` as UTF-8: 1 to 4 bytes, the lead carrying the high bits.
inline void AppendLetter(std::string& out, char32_t letter) {
  if (letter < 0x80) {
    out += static_cast<char>(letter);
    return;
  }
  const std::size_t length = letter < 0x800 ? 2 : letter < 0x10000 ? 3 : 4;
  constexpr unsigned kLeads[] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeads[length] | (letter >> (6 * (length - 1))));
  for (std::size_t i = length - 1; i-- > 0;) out += static_cast<char>(0x80 | ((letter >> (6 * i)) & 0x3F));
}

// Windows-1252 from 0x80 to 0x9F; the bytes it leaves undefined stand for
// the control letters of their number. 0xA0 to 0xFF are U+00A0 to U+00FF.
inline constexpr char16_t kModel1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The double-byte page of the model: Windows-1252's single bytes, but 0x81
// to 0x9F are lead bytes, and a lead with a trail from 0x40 to 0xFC (0x7F
// aside) is the letter U+4E00 + (lead - 0x81) * 256 + trail. Its trails take
// in "\\" (0x5C), as Shift-JIS's do.
inline bool ModelIsLead(char32_t byte) { return byte >= 0x81 && byte <= 0x9F; }
inline char32_t ModelPairLetter(char32_t lead, char32_t trail) {
  return trail >= 0x40 && trail <= 0xFC && trail != 0x7F ? 0x4E00 + (lead - 0x81) * 256 + trail : 0;
}

// A file that users edit as the tool must read it on POSIX, where the legacy
// code page is Windows-1252 (or, with `double_byte`, the model's double-byte
// page): after EF BB BF, UTF-8 with every byte that begins no valid
// sequence as U+FFFD; after FF FE 00 00 or 00 00 FE FF, UTF-32 of that byte
// order, a value past U+10FFFF, a surrogate and a broken last unit as
// U+FFFD; after FF FE or FE FF, UTF-16 of that byte order, a surrogate out
// of its pair and an odd last byte as U+FFFD; with no mark, line by line
// (the lines end at CR or LF): a valid UTF-8 line as it stands, any other
// from the legacy page, a lead byte without its letter as U+FFFD.
inline std::string ModelDecode(std::string_view bytes, bool double_byte = false) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  const auto mark = [&](std::string_view m) { return bytes.substr(0, m.size()) == m; };
  if (mark("\xEF\xBB\xBF")) {
    const std::string_view text = bytes.substr(3);
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = ModelSequenceAt(text, at);
      if (length == 0) {
        AppendLetter(out, kReplacement);
        ++at;
      } else {
        out += text.substr(at, length);
        at += length;
      }
    }
  } else if (mark(std::string_view("\xFF\xFE\0\0", 4)) || mark(std::string_view("\0\0\xFE\xFF", 4))) {
    const bool little = bytes[0] == '\xFF';
    const std::string_view units = bytes.substr(4);
    for (std::size_t i = 0; i + 4 <= units.size(); i += 4) {
      char32_t u = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        u = u * 256 + static_cast<unsigned char>(units[i + (little ? 3 - k : k)]);
      }
      AppendLetter(out, u > 0x10FFFF || (u >= 0xD800 && u < 0xE000) ? kReplacement : u);
    }
    if (units.size() % 4 != 0) AppendLetter(out, kReplacement);
  } else if (mark("\xFF\xFE") || mark("\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    const std::string_view units = bytes.substr(2);
    const auto unit = [&](std::size_t i) {
      const char32_t first = static_cast<unsigned char>(units[2 * i]);
      const char32_t second = static_cast<unsigned char>(units[2 * i + 1]);
      return little ? first + 256 * second : 256 * first + second;
    };
    const std::size_t count = units.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
      const char32_t u = unit(i);
      const char32_t next = i + 1 < count ? unit(i + 1) : 0;
      if (u >= 0xD800 && u < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
        AppendLetter(out, 0x10000 + (u - 0xD800) * 0x400 + (next - 0xDC00));
        ++i;
      } else {
        AppendLetter(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
      }
    }
    if (units.size() % 2 != 0) AppendLetter(out, kReplacement);
  } else {
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = start;
      while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
      const std::string_view line = bytes.substr(start, end - start);
      if (ModelIsUtf8(line)) {
        out += line;
      } else {
        for (std::size_t at = 0; at < line.size(); ++at) {
          const char32_t byte = static_cast<unsigned char>(line[at]);
          if (double_byte && ModelIsLead(byte)) {
            const char32_t pair =
                at + 1 < line.size() ? ModelPairLetter(byte, static_cast<unsigned char>(line[at + 1])) : 0;
            AppendLetter(out, pair != 0 ? pair : kReplacement);
            if (pair != 0) ++at;
          } else {
            AppendLetter(out, byte >= 0x80 && byte < 0xA0 ? kModel1252[byte - 0x80] : byte);
          }
        }
      }
      if (end < bytes.size()) out += bytes[end++];
      start = end;
    }
  }
  return out;
}

// The input cut at every LF into texts of at most 255 bytes, cut as the
// model cuts; CRs stay in the texts.
inline std::vector<Str255> Rows(std::string_view input) {
  std::vector<Str255> rows;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = start;
    while (end < input.size() && input[end] != '\n') ++end;
    rows.emplace_back(ModelCut(input.substr(start, end - start), kLineLimit));
    start = end + 1;
  }
  return rows;
}

// The line file rules over bytes in memory, one byte at a time: a line is
// the bytes up to CR or LF, cut to 255 bytes as ModelCut cuts; CR, LF or
// CR LF end it; the end is reached when no byte is left or the next one is
// 0x1A.
class ModelReader {
 public:
  explicit ModelReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return next_ == bytes_.size() || bytes_[next_] == '\x1A'; }

  std::string ReadLine() {
    std::string line;
    while (next_ < bytes_.size() && bytes_[next_] != '\r' && bytes_[next_] != '\n') line += bytes_[next_++];
    if (next_ < bytes_.size()) {
      const char ending = bytes_[next_++];
      if (ending == '\r' && next_ < bytes_.size() && bytes_[next_] == '\n') ++next_;
    }
    return std::string(ModelCut(line, kLineLimit));
  }

 private:
  std::string_view bytes_;
  std::size_t next_ = 0;
};

}  // namespace fuzz

#endif  // VELKORAN_TESTS_FUZZ_FUZZ_SUPPORT_H_
