/*
 * Converts text between the tool's internal UTF-8 and the forms it meets: legacy code-page bytes,
 * UTF-16 and UTF-32. A code page is a table of 256 UTF-16 letters and, for double-byte pages,
 * lead-byte flags and a pair table; the two Western pages are built at compile time from their
 * upper halves. Decoding goes letter by letter through LegacyLetterAt, LetterAt and the surrogate
 * checks, and each result is written with AppendUtf8 or AppendUtf16. Bytes that begin no valid
 * UTF-8 letter are read as legacy bytes where a page is given, become U+FFFD after a mark, and are
 * kept as they stand by ToCodePage.
 */
#include "text/encoding.h"

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"

namespace {

// U+FFFD, the Unicode replacement character, stands for each unit, value or byte run here that
// decodes to no letter.
constexpr char32_t kReplacement = 0xFFFD;

// A page whose bytes 0 to 127 are ASCII, and `high` the letters of 128 to 255.
constexpr CodePage PageOf(std::uint32_t number, const char16_t (&high)[128]) {
  // Being constexpr, this builds k1252 and k850 completely at compile time; lead stays all false
  // and pairs null, so both pages are single-byte and LegacyLetterAt never looks for a pair in
  // them.
  CodePage page{};
  page.number = number;
  for (int i = 0; i < 128; ++i) page.letters[i] = static_cast<char16_t>(i);
  for (int i = 0; i < 128; ++i) page.letters[128 + i] = high[i];
  return page;
}

// The bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) are the control letters of the same number, as Windows reads them.
constexpr char16_t k1252High[128] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
        0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
        0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
        0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
        0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
        0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
        0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
        0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
        0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
        0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
        0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
        0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
        0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Entry i is the letter of byte 128 + i, as PageOf places it.
constexpr char16_t k850High[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
        0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
        0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
        0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
        0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
        0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
        0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
        0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
        0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
        0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Windows1252() and CodePage850() hand out references to these constants.
constexpr CodePage k1252 = PageOf(1252, k1252High);
constexpr CodePage k850 = PageOf(850, k850High);

// Writes one code point in 1 to 4 bytes, the count chosen by its size: U+00F1 gives 0xC0|(0xF1>>6)
// = C3, then 0x80|(0xF1&0x3F) = B1. It checks nothing itself; deciding what is a letter is left to
// the callers.
void AppendUtf8(std::string& out, char32_t letter) {
  if (letter < 0x80) {
    out += static_cast<char>(letter);
  } else if (letter < 0x800) {
    out += static_cast<char>(0xC0 | (letter >> 6));
    out += static_cast<char>(0x80 | (letter & 0x3F));
  } else if (letter < 0x10000) {
    out += static_cast<char>(0xE0 | (letter >> 12));
    out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (letter & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (letter >> 18));
    out += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (letter & 0x3F));
  }
}

// The letter of the valid sequence of `length` bytes at text[at].
char32_t LetterAt(std::string_view text, std::size_t at, std::size_t length) {
  // The length must come from Utf8SequenceAt, 1 to 4. The lead byte's marker bits are masked off
  // and six bits are taken from each continuation byte: E3 82 AB gives (3<<12)|(2<<6)|0x2B =
  // U+30AB.
  const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
  switch (length) {
    case 1: return byte(0);
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default: return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

// High surrogates D800-DBFF begin a pair and low ones DC00-DFFF end it; DecodeUtf32 also uses
// these ranges to reject values.
bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 units, from `units` units in whatever order `unit` reads them.
template <typename UnitAt>
std::string Utf16ToUtf8(std::size_t units, UnitAt unit) {
  std::string out;
  out.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t first = unit(i);
    // A high surrogate joins only a low one right after it, and i + 1 < units keeps that look
    // inside the text: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (IsHighSurrogate(first) && i + 1 < units && IsLowSurrogate(unit(i + 1))) {
      AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(first) || IsLowSurrogate(first)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, first);
    }
  }
  return out;
}

std::string DecodeUtf16(std::string_view bytes, bool little_endian) {
  // Unit i is bytes 2i and 2i+1 in the given order; only bytes.size() / 2 whole units are asked
  // for, so the lambda never reads past the end.
  const auto unit = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<char32_t>(little_endian ? first | (second << 8) : (first << 8) | second);
  };
  std::string out = Utf16ToUtf8(bytes.size() / 2, unit);
  // An odd last byte is no unit and becomes one U+FFFD after the rest.
  if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
  return out;
}

std::string DecodeUtf32(std::string_view bytes, bool little_endian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  std::size_t at = 0;
  // Only whole groups of four are read, and at stops at a broken tail of 1 to 3 bytes, which the
  // check after the loop turns into one U+FFFD.
  for (; at + 4 <= bytes.size(); at += 4) {
    char32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      // The most significant byte is shifted in first, which for little-endian is the last byte of
      // the group.
      const auto byte = static_cast<unsigned char>(bytes[at + (little_endian ? 3 - i : i)]);
      value = (value << 8) | byte;
    }
    // Values past U+10FFFF or in the surrogate range are no letters; each such group gives one
    // U+FFFD.
    const bool letter = value <= 0x10FFFF && !IsHighSurrogate(value) && !IsLowSurrogate(value);
    AppendUtf8(out, letter ? value : kReplacement);
  }
  if (at != bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

// The letter of the legacy bytes at text[at] in `page`; `*length` is the
// number of bytes it takes.
char32_t LegacyLetterAt(std::string_view text, std::size_t at, const CodePage& page, std::size_t* length) {
  const auto byte = static_cast<unsigned char>(text[at]);
  *length = 1;
  // A byte that is not a lead, or any byte of a page without a pair table, is its own letter.
  if (!page.lead[byte] || page.pairs == nullptr) return page.letters[byte];
  // A lead byte needs a following byte whose pair is a nonzero letter. A lead at the end of the
  // text, or a pair that is 0 in the table, gives U+FFFD and consumes only the lead, so the byte
  // after it is read again on its own: 83 41 83 gives U+FFFD, A, U+FFFD.
  if (at + 1 < text.size()) {
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    const char16_t letter = page.pairs[byte * 256 + trail];
    if (letter != 0) {
      *length = 2;
      return letter;
    }
  }
  return kReplacement;
}

void AppendUtf16(std::u16string& out, char32_t letter) {
  // Code points from U+10000 become a surrogate pair of 10 bits each: U+1F600 - 0x10000 = 0xF600
  // gives D83D and DE00. Smaller values, kReplacement included, are one unit.
  if (letter >= 0x10000) {
    out += static_cast<char16_t>(0xD800 + ((letter - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((letter - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(letter);
  }
}

// The bytes of `letter` in `page`; empty when the page lacks it.
std::string BytesOf(char32_t letter, const CodePage& page) {
  // Only ToCodePage calls this, with sequences of two or more bytes, so the letter is never ASCII
  // and the scan starts at 128. Lead bytes are skipped as they are no letter alone, and the first
  // match wins, so a letter found both alone and as a pair gets its single byte.
  for (int byte = 128; byte < 256; ++byte) {
    if (!page.lead[byte] && page.letters[byte] == letter) return std::string(1, static_cast<char>(byte));
  }
  if (page.pairs == nullptr) return {};
  // Each lead byte's row of 256 trails is searched until a match; a letter in neither table gives
  // an empty string, which ToCodePage shows as "?".
  for (int lead = 0; lead < 256; ++lead) {
    if (!page.lead[lead]) continue;
    for (int trail = 0; trail < 256; ++trail) {
      if (page.pairs[lead * 256 + trail] == letter) return {static_cast<char>(lead), static_cast<char>(trail)};
    }
  }
  return {};
}

// UTF-8 with every byte that begins no valid letter taken as a byte of
// `page`.
std::string Utf8WithBytesOf(std::string_view text, const CodePage& page) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // Valid sequences are copied as they are; at a byte that begins none, LegacyLetterAt sets
    // length to 1, or 2 for a lead and trail, so the loop always moves on.
    std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) {
      AppendUtf8(out, LegacyLetterAt(text, at, page, &length));
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

// UTF-8 with every byte that begins no valid letter replaced.
std::string RepairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // Each byte that begins no valid sequence becomes its own U+FFFD, so the cut sequence E3 82 at
    // the end gives two replacements.
    const std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) {
      AppendUtf8(out, kReplacement);
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

}  // namespace

const CodePage& Windows1252() { return k1252; }
const CodePage& CodePage850() { return k850; }

const CodePage& LegacyPage(const CodePage& system) {
  // Any other page, double-byte ones included, is used as it is given.
  return system.number == kUtf8CodePage ? Windows1252() : system;
}

std::string FromCodePage(std::string_view bytes, const CodePage& page) {
  std::string out;
  out.reserve(bytes.size());
  // Every byte is taken as legacy, valid UTF-8 or not; LegacyLetterAt raises length to 2 only for
  // a lead byte whose pair is a letter.
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t length = 1;
    AppendUtf8(out, LegacyLetterAt(bytes, at, page, &length));
    at += length;
  }
  return out;
}

std::u16string ToUtf16(std::string_view text, const CodePage& fallback) {
  // On a 65001 system, LegacyPage makes stray bytes Windows-1252, so the byte F1 in Se F1 or
  // becomes U+00F1.
  const CodePage& page = LegacyPage(fallback);
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = Utf8SequenceAt(text, at);
    // Length is 0 only at a byte that begins no valid sequence, and LegacyLetterAt then sets it to
    // 1 or 2 before at moves, so the loop never stalls.
    AppendUtf16(out, length == 0 ? LegacyLetterAt(text, at, page, &length) : LetterAt(text, at, length));
    at += length;
  }
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  // Each unit is widened to char32_t so that Utf16ToUtf8 can join or replace surrogates.
  return Utf16ToUtf8(text.size(), [&](std::size_t i) { return static_cast<char32_t>(text[i]); });
}

std::string ToCodePage(std::string_view text, const CodePage& page) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, at);
    // Length 1 is an ASCII byte and length 0 a byte that begins no letter, such as the tool's 850
    // bytes or MAME's undecoded ones; both are copied as they stand.
    if (length <= 1) {
      out += text[at];
      ++at;
      continue;
    }
    const std::string shown = BytesOf(LetterAt(text, at, length), page);
    // A letter the page lacks is one "?" whatever its length: U+1F600, four bytes, gives a single
    // question mark.
    out += shown.empty() ? "?" : shown;
    at += length;
  }
  return out;
}

// The fallback page 850 makes the tool's own bytes into their letters whatever the console's page,
// while valid UTF-8 keeps its letters.
std::u16string ConsoleLetters(std::string_view text) { return ToUtf16(text, CodePage850()); }

std::string ConsoleBytes(std::string_view text, const CodePage& page) {
  return page.number == kUtf8CodePage ? Utf8WithBytesOf(text, CodePage850()) : ToCodePage(text, page);
}

std::string DecodeUserText(std::string_view bytes, const CodePage& legacy) {
  // The marks are tested longest first. FF FE 00 00 begins with FF FE, so testing UTF-16
  // little-endian first would read each UTF-32 little-endian file as UTF-16.
  if (bytes.starts_with("\xEF\xBB\xBF")) return RepairUtf8(bytes.substr(3));
  // These marks hold NUL bytes, so they are built with an explicit length of 4; a plain literal
  // would stop at the first NUL and compare fewer bytes.
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return DecodeUtf32(bytes.substr(4), true);
  if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return DecodeUtf32(bytes.substr(4), false);
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), false);
  // Valid UTF-8 throughout, ASCII and empty text included, is returned unchanged.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  // A file of more than one kind of text (an older file with lines added
  // in UTF-8): each line is read as what it holds. No byte of a lead and
  // trail pair is a CR or a LF, so the line ends are found in either.
  const CodePage& page = LegacyPage(legacy);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t at = 0; at < bytes.size();) {
    // Each run of CR and LF ends a line and is copied unchanged, so CR, LF and CRLF all survive; a
    // last line without an end runs to the end of the bytes.
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(at, end - at);
    // For example, a line "; S", A1, " o No" followed by a path line holding C3 B3: the first line
    // becomes C2 A1 through Windows-1252 and the second keeps its bytes.
    if (IsValidUtf8(line)) {
      out.append(line);
    } else {
      out += FromCodePage(line, page);
    }
    for (at = end; at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n'); ++at) out += bytes[at];
  }
  return out;
}
