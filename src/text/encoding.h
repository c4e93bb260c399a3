// Text as users and systems have it. Inside the tool text is UTF-8; a file
// that users edit may hold UTF-8 (with or without its mark), UTF-16 or
// UTF-32 (with their marks) or the bytes of an older code page, single- or
// double-byte, and is decoded once, when it is opened; Windows takes names
// in UTF-16; the console gets bytes of its own code page.
#ifndef VELKORAN_TEXT_ENCODING_H_
#define VELKORAN_TEXT_ENCODING_H_

#include <cstdint>
#include <string>
#include <string_view>

// A code page of Windows: the letter (a UTF-16 unit) of every byte and, on
// a double-byte page (Japanese 932, Chinese 936 and 950, Korean 949), of
// every pair of a lead byte and the byte after it.
struct CodePage {
  std::uint32_t number = 0;  // Windows' number of the page: 1252, 850, 932...
  char16_t letters[256] = {};
  bool lead[256] = {};  // the bytes that begin a letter of two bytes
  // With lead bytes: the letter of the pair lead * 256 + trail, 0 for a pair
  // that is no letter.
  const char16_t* pairs = nullptr;
};

// Code page 65001 is UTF-8 itself: a system set to it has no legacy bytes.
inline constexpr std::uint32_t kUtf8CodePage = 65001;

// The code pages of a Western Windows: its ANSI page, and the OEM page of
// its console in Western Europe, whose bytes the tool's own texts hold.
const CodePage& Windows1252();
const CodePage& CodePage850();

// The page that legacy text of a system with the ANSI page `system` was
// written in: that page, or Windows-1252 where the system's page is 65001.
const CodePage& LegacyPage(const CodePage& system);

// Bytes of `page` as UTF-8, letter by letter: a lead byte and its trail make
// one letter; a lead byte that makes no letter with the byte after it is
// U+FFFD.
std::string FromCodePage(std::string_view bytes, const CodePage& page);

// UTF-8 as UTF-16. Bytes that begin no valid letter are taken as bytes of
// `fallback` (of Windows-1252 for 65001), as a system that reads names in
// that page would take them.
std::u16string ToUtf16(std::string_view text, const CodePage& fallback);
// UTF-16 as UTF-8; a surrogate without its pair becomes U+FFFD.
std::string FromUtf16(std::u16string_view text);

// UTF-8 text for a console of code page `page`: each letter as its byte
// there, "?" for a letter the page lacks; bytes that begin no valid letter
// (the console texts' own OEM bytes, MAME's undecoded bytes) as they stand.
std::string ToCodePage(std::string_view text, const CodePage& page);

// The console's text. The tool's own texts hold bytes of code page 850 (á
// 0xA0, í 0xA1, ó 0xA2), which begin no valid UTF-8 letter.
// For a console window, as letters: those bytes as the letters of 850.
std::u16string ConsoleLetters(std::string_view text);
// For a file or a pipe, as bytes of the console's code page `page`: as
// ToCodePage; where that page is 65001, UTF-8, the bytes of 850 as their
// letters.
std::string ConsoleBytes(std::string_view text, const CodePage& page);

// The text of a file that users edit, as UTF-8, from what it holds: after
// the mark EF BB BF, UTF-8; after FF FE 00 00, UTF-32 little-endian; after
// 00 00 FE FF, UTF-32 big-endian; after FF FE, UTF-16 little-endian; after
// FE FF, UTF-16 big-endian. Without a mark, all of it is UTF-8 when all of
// it is valid UTF-8; else each line is on its own: UTF-8 when it is valid
// UTF-8, else the bytes of LegacyPage(legacy). The mark is dropped. What
// cannot be decoded (a broken UTF-8 sequence after the mark, a broken last
// unit, a lone surrogate, a UTF-32 value that is no letter) becomes U+FFFD.
std::string DecodeUserText(std::string_view bytes, const CodePage& legacy);

#endif  // VELKORAN_TEXT_ENCODING_H_
