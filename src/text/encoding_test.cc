#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>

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
