// The decoder of files that users edit and the letter-safe cuts, on any
// bytes: DecodeUserText gives valid UTF-8, the same as the plain reference
// decoder of fuzz_support.h, line by line where the file is not UTF-8 as a
// whole, with Windows-1252 as the legacy code page (as on POSIX, and for a
// system whose page is 65001) and with a double-byte page; valid UTF-8
// without the mark comes back as it is, and so does valid UTF-8 behind the
// UTF-8 mark or turned into UTF-16 or UTF-32 of either byte order behind
// its mark; ToUtf16 of valid UTF-8 gives its UTF-16 units and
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

// The bytes of valid UTF-8's letters as UTF-32 behind the mark of their
// byte order.
std::string Utf32File(std::string_view text, bool little_endian) {
  std::string bytes = little_endian ? std::string("\xFF\xFE\0\0", 4) : std::string("\0\0\xFE\xFF", 4);
  for (std::size_t at = 0; at < text.size();) {
    char32_t letter = 0;
    at += fuzz::ModelSequenceAt(text, at, &letter);
    for (std::size_t k = 0; k < 4; ++k) {
      bytes += static_cast<char>(letter >> (8 * (little_endian ? k : 3 - k)));
    }
  }
  return bytes;
}

// The model's double-byte page as the decoder takes it.
struct DoubleBytePage {
  CodePage page = Windows1252();
  std::u16string pairs = std::u16string(256 * 256, u'\0');
  DoubleBytePage() {
    for (char32_t lead = 0; lead < 256; ++lead) {
      if (!fuzz::ModelIsLead(lead)) continue;
      page.lead[lead] = true;
      for (char32_t trail = 0; trail < 256; ++trail) pairs[lead * 256 + trail] = static_cast<char16_t>(fuzz::ModelPairLetter(lead, trail));
    }
    page.number = 932;
    page.pairs = pairs.data();
  }
};

// A system whose ANSI page is 65001: its legacy text is Windows-1252.
CodePage Utf8System() {
  CodePage page = Windows1252();
  page.number = kUtf8CodePage;
  for (int byte = 128; byte < 256; ++byte) page.letters[byte] = 0xFFFD;
  return page;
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

  static const DoubleBytePage double_byte;
  static const CodePage utf8_system = Utf8System();
  const std::string decoded = DecodeUserText(bytes, Windows1252());
  FUZZ_CHECK(fuzz::ModelIsUtf8(decoded));
  FUZZ_CHECK(decoded == fuzz::ModelDecode(bytes));
  FUZZ_CHECK(DecodeUserText(bytes, utf8_system) == decoded);
  const std::string decoded_double = DecodeUserText(bytes, double_byte.page);
  FUZZ_CHECK(fuzz::ModelIsUtf8(decoded_double));
  FUZZ_CHECK(decoded_double == fuzz::ModelDecode(bytes, true));

  if (fuzz::ModelIsUtf8(bytes)) {
    FUZZ_CHECK(IsValidUtf8(bytes));
    if (!bytes.starts_with("\xEF\xBB\xBF")) FUZZ_CHECK(decoded == bytes);
    FUZZ_CHECK(DecodeUserText("\xEF\xBB\xBF" + std::string(bytes), Windows1252()) == bytes);
    const std::u16string units = ModelUtf16(bytes);
    // UTF-16 LE whose first letter is U+0000 begins as UTF-32 LE does, and
    // is read as that, as Windows reads it.
    if (!bytes.starts_with('\0')) FUZZ_CHECK(DecodeUserText(Utf16File(units, true), Windows1252()) == bytes);
    FUZZ_CHECK(DecodeUserText(Utf16File(units, false), Windows1252()) == bytes);
    FUZZ_CHECK(DecodeUserText(Utf32File(bytes, true), Windows1252()) == bytes);
    FUZZ_CHECK(DecodeUserText(Utf32File(bytes, false), Windows1252()) == bytes);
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
