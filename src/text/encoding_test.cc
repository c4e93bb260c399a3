#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "text/utf8.h"

namespace {

// "Señor" as each editor saves it.
const std::string kUtf8 = "Se\xC3\xB1or";

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::string text;
};

TEST(DecodeUserText, ReadsWhatTheFileHolds) {
  const std::string u = "\xEF\xBF\xBD";  // U+FFFD
  const DecodeCase cases[] = {
      {"ASCII", "cps1\r\nx", "cps1\r\nx"},
      {"empty", "", ""},
      {"UTF-8 without mark", kUtf8, kUtf8},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + kUtf8, kUtf8},
      {"mark alone", "\xEF\xBB\xBF", ""},
      {"UTF-16 LE", std::string("\xFF\xFES\0e\0\xF1\0o\0r\0", 12), kUtf8},
      {"UTF-16 BE", std::string("\xFE\xFF\0S\0e\0\xF1\0o\0r", 12), kUtf8},
      {"UTF-16 line ends and end mark", std::string("\xFF\xFE" "a\0\r\0\n\0\x1A\0", 10), "a\r\n\x1A"},
      {"UTF-16 pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
      {"UTF-16 Japanese", std::string("\xFE\xFF\x30\xAB\x30\xD7", 6), "\xE3\x82\xAB\xE3\x83\x97"},
      {"UTF-16 odd last byte", std::string("\xFF\xFE" "a\0b", 5), "a" + u},
      {"UTF-16 lone high surrogate", std::string("\xFF\xFE\x3D\xD8" "a\0", 6), u + "a"},
      {"UTF-16 lone low surrogate at the end", std::string("\xFF\xFE" "a\0\x00\xDE", 6), "a" + u},
      {"Windows-1252", "Se\xF1or \x80 \x81", kUtf8 + " \xE2\x82\xAC \xC2\x81"},
      {"one bad byte makes all of it legacy", kUtf8 + "\xE9", "Se\xC3\x83\xC2\xB1or\xC3\xA9"},
      {"overlong form is no UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate in UTF-8 is no UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"broken UTF-8 after the mark", "\xEF\xBB\xBF" "a\xFF" "b\xE3\x82", "a" + u + "b" + u + u},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeUserText(c.bytes, Windows1252()), c.text) << c.what;
    EXPECT_TRUE(IsValidUtf8(DecodeUserText(c.bytes, Windows1252()))) << c.what;
  }
}

// A few letters of Shift-JIS (932), the double-byte ANSI page of Japanese
// Windows: its lead bytes, and the pairs of "パックマン", "表示" (the trail
// byte of 表 is 0x5C, a backslash alone) and ｱ, a letter of one byte.
struct ShiftJis {
  CodePage page;
  std::u16string pairs = std::u16string(256 * 256, u'\0');
  ShiftJis() {
    page.number = 932;
    for (int byte = 0; byte < 128; ++byte) page.letters[byte] = static_cast<char16_t>(byte);
    for (int byte = 128; byte < 256; ++byte) page.letters[byte] = 0xF8F0;
    page.letters[0xB1] = u'\uFF71';
    for (int byte = 0x81; byte <= 0x9F; ++byte) page.lead[byte] = true;
    for (int byte = 0xE0; byte <= 0xFC; ++byte) page.lead[byte] = true;
    const std::pair<int, char16_t> letters[] = {{0x8370, u'\u30D1'}, {0x8362, u'\u30C3'}, {0x834E, u'\u30AF'},
                                                {0x837D, u'\u30DE'}, {0x8393, u'\u30F3'}, {0x955C, u'\u8868'},
                                                {0x8EA6, u'\u793A'}};
    for (const auto& [pair, letter] : letters) pairs[static_cast<std::size_t>(pair)] = letter;
    page.pairs = pairs.data();
  }
};

// Windows set to "Use Unicode UTF-8 for worldwide language support": its
// ANSI and OEM page is 65001, in which no byte from 0x80 is a letter alone.
CodePage Utf8System() {
  CodePage page;
  page.number = kUtf8CodePage;
  for (int byte = 0; byte < 256; ++byte) page.letters[byte] = byte < 128 ? static_cast<char16_t>(byte) : u'\uFFFD';
  return page;
}

const std::string kPacmanSjis = "\x83\x70\x83\x62\x83\x4E\x83\x7D\x83\x93";
const std::string kPacman = "\xE3\x83\x91\xE3\x83\x83\xE3\x82\xAF\xE3\x83\x9E\xE3\x83\xB3";
const std::string kHyojiSjis = "\x95\x5C\x8E\xA6";
const std::string kHyoji = "\xE8\xA1\xA8\xE7\xA4\xBA";

// Files without a mark in the legacy page of each kind of system, whole or
// mixed with lines in UTF-8, and files in UTF-32.
TEST(DecodeUserText, LegacyPagesOfEveryKindMixedFilesAndUtf32) {
  const ShiftJis sjis;
  const CodePage utf8_system = Utf8System();
  const std::string u = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    const char* what;
    const CodePage& page;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"Shift-JIS", sjis.page, "pacman.lst   " + kPacmanSjis + ".lst\r\n", "pacman.lst   " + kPacman + ".lst\r\n"},
      {"Shift-JIS trail byte 0x5C", sjis.page, "cps1.lst " + kHyojiSjis + " CPS-1.lst", "cps1.lst " + kHyoji + " CPS-1.lst"},
      {"Shift-JIS single-byte letter", sjis.page, "\xB1" "x", "\xEF\xBD\xB1" "x"},
      {"Shift-JIS lead byte without its letter", sjis.page, "\x83\r\n\x83" "A\x83", u + "\r\n" + u + "A" + u},
      {"Shift-JIS and UTF-8 lines", sjis.page, kPacmanSjis + "\n" + kHyoji + "\r" + kPacmanSjis,
       kPacman + "\n" + kHyoji + "\r" + kPacman},
      {"65001: Windows-1252", utf8_system, "Se\xF1or", kUtf8},
      {"65001 and UTF-8 lines", utf8_system, "S\xED\r\n" + kUtf8 + "\r\n", "S\xC3\xAD\r\n" + kUtf8 + "\r\n"},
      // The default velkoran.cfg holds OEM bytes in its help lines; a path
      // written into it in UTF-8 keeps its letters.
      {"Windows-1252 and UTF-8 lines", Windows1252(),
       "; S\xA1 o No\r\nMame Path = C:\\Emulaci\xC3\xB3n\\\r\n\r\n\x1A",
       "; S\xC2\xA1 o No\r\nMame Path = C:\\Emulaci\xC3\xB3n\\\r\n\r\n\x1A"},
      {"UTF-32 LE", Windows1252(), std::string("\xFF\xFE\0\0S\0\0\0\xF1\0\0\0\0\xF6\x01\0\r\0\0\0", 20),
       "S\xC3\xB1\xF0\x9F\x98\x80\r"},
      {"UTF-32 BE", Windows1252(), std::string("\0\0\xFE\xFF\0\0\x30\xAB\0\0\0a", 12), "\xE3\x82\xAB" "a"},
      {"UTF-32 broken tail", Windows1252(), std::string("\xFF\xFE\0\0a\0\0\0b\0", 10), "a" + u},
      {"UTF-32 values that are no letters", Windows1252(),
       std::string("\0\0\xFE\xFF\0\0\xD8\0\0\x11\0\0\xFF\xFF\xFF\xFF", 16), u + u + u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUserText(c.bytes, c.page), c.text) << c.what;
    EXPECT_TRUE(IsValidUtf8(DecodeUserText(c.bytes, c.page))) << c.what;
  }
}

// Names and console text on a double-byte system and on 65001.
TEST(Encoding, DoubleByteAndUtf8Systems) {
  const ShiftJis sjis;
  const CodePage utf8_system = Utf8System();
  // Bytes that begin no UTF-8 letter are legacy bytes, a pair a letter.
  EXPECT_EQ(ToUtf16("x" + kHyojiSjis + kPacman, sjis.page), u"x\u8868\u793A\u30D1\u30C3\u30AF\u30DE\u30F3");
  EXPECT_EQ(ToUtf16("Se\xF1or", utf8_system), u"Se\u00F1or");
  // A Japanese console: names in its page, "?" for a letter it lacks; the
  // tool's own bytes as they stand.
  EXPECT_EQ(ToCodePage(kPacman + kHyoji + " \xC3\xB1.lst", sjis.page), kPacmanSjis + kHyojiSjis + " ?.lst");
  EXPECT_EQ(ConsoleBytes("Opci\xA2n " + kPacman, sjis.page), "Opci\xA2n " + kPacmanSjis);
}

// The tool's own texts hold bytes of 850: a console window shows their
// letters whatever its code page, and a console of 65001 gets UTF-8 in its
// files and pipes too. Other pages keep today's bytes.
TEST(Encoding, TheToolsOwnTextsOnEveryConsole) {
  const ShiftJis sjis;
  const std::string own = "configuraci\xA2n par\xA0metro S\xA1";
  EXPECT_EQ(ConsoleLetters(own + " " + kUtf8 + " " + kPacman),
            u"configuraci\u00F3n par\u00E1metro S\u00ED Se\u00F1or \u30D1\u30C3\u30AF\u30DE\u30F3");
  EXPECT_EQ(ConsoleBytes(own + " " + kUtf8 + " " + kPacman, Utf8System()),
            "configuraci\xC3\xB3n par\xC3\xA1metro S\xC3\xAD " + kUtf8 + " " + kPacman);
  EXPECT_EQ(ConsoleBytes(own + " " + kUtf8, CodePage850()), own + " Se\xA4or");
  EXPECT_EQ(ConsoleBytes(own, sjis.page), own);
}

TEST(Encoding, Utf16BothWays) {
  const std::string text = kUtf8 + " \xE3\x82\xAB \xF0\x9F\x98\x80";
  const std::u16string wide = ToUtf16(text, Windows1252());
  EXPECT_EQ(wide, u"Se\u00F1or \u30AB \U0001F600");
  EXPECT_EQ(FromUtf16(wide), text);
  // A byte that begins no letter is a letter of the fallback page.
  EXPECT_EQ(ToUtf16("Se\xF1or", Windows1252()), u"Se\u00F1or");
  EXPECT_EQ(ToUtf16("\xA2", CodePage850()), u"\u00F3");
  EXPECT_EQ(FromUtf16(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Encoding, ConsoleBytes) {
  struct Case {
    const char* what;
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"ASCII", "Creating cps1.lst", "Creating cps1.lst"},
      {"the tool's own OEM bytes", "configuraci\xA2n par\xA0metro S\xA1", "configuraci\xA2n par\xA0metro S\xA1"},
      {"Spanish letters", kUtf8 + " \xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\x91", "Se\xA4or \xA0\x82\xA1\xA2\xA3\xA5"},
      {"letters the page lacks", "\xE3\x82\xAB\xE3\x83\x97 \xCE\xA9 \xF0\x9F\x98\x80.lst", "?? ? ?.lst"},
      {"undecoded bytes", "caf\xE9 \xC3", "caf\xE9 \xC3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToCodePage(c.text, CodePage850()), c.bytes) << c.what;
}

TEST(Encoding, LetterSafeCut) {
  // "añ" + "\xE3\x82\xAB" (3 bytes) + 4-byte letter.
  const std::string text = "a\xC3\xB1\xE3\x82\xAB\xF0\x9F\x98\x80z";
  const std::size_t cuts[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3},
                                 {6, 6}, {7, 6}, {9, 6}, {10, 10}, {11, 11}, {20, 11}};
  for (const auto& cut : cuts) EXPECT_EQ(LetterSafeCut(text, cut[0]), cut[1]) << cut[0];
  // Bytes that form no letter are cut anywhere.
  EXPECT_EQ(LetterSafeCut("\xA0\xA1\xA2", 2), 2u);
  EXPECT_EQ(LetterSafeCut("\xE3\x82" "x", 1), 1u);
}

}  // namespace
