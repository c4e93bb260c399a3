// The decoder of files that users edit and the letter-safe cuts, on any
// bytes: DecodeUserText gives valid UTF-8, the same as the plain reference
// decoder of fuzz_support.h (Windows-1252 as the legacy code page, as on
// POSIX); valid UTF-8 without the mark comes back as it is, and so does
// valid UTF-8 behind the UTF-8 mark or turned into UTF-16 of either byte
// order behind its mark; ToUtf16 of valid UTF-8 gives its UTF-16 units and
// FromUtf16 turns them back. LetterSafeCut at every limit cuts at the last
// letter boundary within the limit, and Str255 keeps the model's cut of
// what it is given, also when a second text is joined to the first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "text/encoding.h"
#include "text/str255.h"
#include "text/utf8.h"

namespace {

// The UTF-16 units of valid UTF-8, letter by letter.
std::u16string ModelUtf16(std::string_view text) {
  std::u16string units;
  for (std::size_t at = 0; at < text.size();) {
    char32_t letter = 0;
    at += fuzz::ModelSequenceAt(text, at, &letter);
    if (letter >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((letter - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((letter - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(letter);
    }
  }
  return units;
}

// The bytes of `units` behind the mark of their byte order.
std::string Utf16File(std::u16string_view units, bool little_endian) {
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += little_endian ? low : high;
    bytes += little_endian ? high : low;
  }
  return bytes;
}

// LetterSafeCut at every limit from 0 to past the end: the last letter
// boundary (as the model reads the letters) at or before the limit, so
// never more than the limit and never inside a valid sequence.
void CheckCuts(std::string_view bytes) {
  std::vector<bool> boundary(bytes.size() + 1, false);
  for (std::size_t at = 0; at < bytes.size(); at += std::max<std::size_t>(fuzz::ModelSequenceAt(bytes, at), 1)) {
    boundary[at] = true;
  }
  boundary[bytes.size()] = true;
  std::size_t last = 0;
  for (std::size_t limit = 0; limit <= bytes.size() + 1; ++limit) {
    if (limit <= bytes.size() && boundary[limit]) last = limit;
    FUZZ_CHECK(LetterSafeCut(bytes, limit) == last);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);

  const std::string decoded = DecodeUserText(bytes, Windows1252());
  FUZZ_CHECK(fuzz::ModelIsUtf8(decoded));
  FUZZ_CHECK(decoded == fuzz::ModelDecode(bytes));

  if (fuzz::ModelIsUtf8(bytes)) {
    FUZZ_CHECK(IsValidUtf8(bytes));
    if (!bytes.starts_with("\xEF\xBB\xBF")) FUZZ_CHECK(decoded == bytes);
    FUZZ_CHECK(DecodeUserText("\xEF\xBB\xBF" + std::string(bytes), Windows1252()) == bytes);
    const std::u16string units = ModelUtf16(bytes);
    FUZZ_CHECK(DecodeUserText(Utf16File(units, true), Windows1252()) == bytes);
    FUZZ_CHECK(DecodeUserText(Utf16File(units, false), Windows1252()) == bytes);
    const std::u16string converted = ToUtf16(bytes, Windows1252());
    FUZZ_CHECK(converted == units);
    FUZZ_CHECK(FromUtf16(converted) == bytes);
  } else {
    FUZZ_CHECK(!IsValidUtf8(bytes));
  }

  CheckCuts(bytes);
  FUZZ_CHECK(Str255(bytes) == fuzz::ModelCut(bytes, fuzz::kLineLimit));
  // Joined: the cut of the held text and the new one together, so a letter
  // that the held text began and the new one ends is dropped whole.
  for (std::size_t split = 250; split <= 258 && split <= size; ++split) {
    Str255 joined(bytes.substr(0, split));
    joined.Append(bytes.substr(split));
    const std::string held(fuzz::ModelCut(bytes.substr(0, split), fuzz::kLineLimit));
    FUZZ_CHECK(joined == fuzz::ModelCut(held + std::string(bytes.substr(split)), fuzz::kLineLimit));
  }
  return 0;
}
