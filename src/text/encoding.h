// Text as users and systems have it. Inside the tool text is UTF-8; a file
// that users edit may hold UTF-8 (with or without its mark), UTF-16 (with
// its mark) or the bytes of an older single-byte code page, and is decoded
// once, when it is opened; Windows takes names in UTF-16; the console gets
// single bytes of its own code page.
#ifndef VELKORAN_TEXT_ENCODING_H_
#define VELKORAN_TEXT_ENCODING_H_

#include <string>
#include <string_view>

// A single-byte code page: the letter (a UTF-16 unit) of every byte.
struct CodePage {
  char16_t letters[256];
};

// The code pages of a Western Windows: its ANSI page, and the OEM page of
// its console in Western Europe.
const CodePage& Windows1252();
const CodePage& CodePage850();

// Bytes of `page` as UTF-8, byte by byte.
std::string FromCodePage(std::string_view bytes, const CodePage& page);

// UTF-8 as UTF-16. A byte that begins no valid letter is taken as a byte of
// `fallback`, as a system that reads names in that page would take it.
std::u16string ToUtf16(std::string_view text, const CodePage& fallback);
// UTF-16 as UTF-8; a surrogate without its pair becomes U+FFFD.
std::string FromUtf16(std::u16string_view text);

// UTF-8 text for a console of code page `page`: each letter as its byte
// there, "?" for a letter the page lacks; bytes that begin no valid letter
// (the console texts' own OEM bytes, MAME's undecoded bytes) as they stand.
std::string ToCodePage(std::string_view text, const CodePage& page);

// The text of a file that users edit, as UTF-8, from what it holds: after
// the mark EF BB BF, UTF-8; after FF FE, UTF-16 little-endian; after FE FF,
// UTF-16 big-endian; without a mark, UTF-8 when all of it is valid UTF-8,
// else the bytes of `legacy`. The mark is dropped. What cannot be decoded
// (a broken UTF-8 sequence after the mark, an odd last byte or a lone
// surrogate of UTF-16) becomes U+FFFD.
std::string DecodeUserText(std::string_view bytes, const CodePage& legacy);

#endif  // VELKORAN_TEXT_ENCODING_H_
