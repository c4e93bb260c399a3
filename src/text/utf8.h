// The shape of UTF-8, the tool's text inside: where a letter's bytes begin
// and end, so that no cut ever splits one. Bytes that form no valid letter
// (text from MAME's listing, which is never decoded) are letters of one byte
// each here.
#ifndef VELKORAN_TEXT_UTF8_H_
#define VELKORAN_TEXT_UTF8_H_

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence that begins at text[at], or 0 when
// none begins there (a stray continuation byte, a lead byte cut short, an
// overlong form, a surrogate or a value past U+10FFFF).
constexpr std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const auto in = [&](std::size_t i, unsigned low, unsigned high) {
    return at + i < text.size() && byte(i) >= low && byte(i) <= high;
  };
  if (at >= text.size()) return 0;
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return in(1, low, high) && in(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return in(1, low, high) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

constexpr bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Where to cut `text` so that at most `limit` bytes stay and no letter is
// split: `limit` itself, or the start of the letter that the limit falls
// into, which is then dropped whole.
constexpr std::size_t LetterSafeCut(std::string_view text, std::size_t limit) {
  if (limit >= text.size()) return text.size();
  for (std::size_t back = 1; back <= 3 && back <= limit; ++back) {
    const auto byte = static_cast<unsigned char>(text[limit - back]);
    if ((byte & 0xC0) != 0x80) return Utf8SequenceAt(text, limit - back) > back ? limit - back : limit;
  }
  return limit;
}

#endif  // VELKORAN_TEXT_UTF8_H_
