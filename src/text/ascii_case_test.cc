/*
 * Checks that the case mappings change only the bytes A-Z and a-z. Each case covers empty text,
 * the neighbours of the letter ranges and high bytes. A text of the full 255 bytes comes back
 * whole.
 */
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CaseMapping {
  std::string text;
  std::string upper;
  std::string lower;
};

TEST(AsciiCase, ChangesOnlyAsciiLetters) {
  const CaseMapping cases[] = {
      {"cps1-\xA0.lst", "CPS1-\xA0.LST", "cps1-\xA0.lst"},
      {"Mame Path", "MAME PATH", "mame path"},
      {"", "", ""},
      // The bytes next to the letter ranges, and OEM letters, stay.
      {"@AZ[`az{", "@AZ[`AZ{", "@az[`az{"},
      {"S\xA1 \xA2\x80\xFF", "S\xA1 \xA2\x80\xFF", "s\xA1 \xA2\x80\xFF"},
  };
  for (const CaseMapping& c : cases) {
    // The trace names the failing input, since one test runs every case.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ToUpperAscii(Str255(c.text)).view(), c.upper);
    EXPECT_EQ(ToLowerAscii(Str255(c.text)).view(), c.lower);
  }
}

TEST(AsciiCase, KeepsAFull255ByteText) {
  const Str255 text(std::string(255, 'q'));
  EXPECT_EQ(ToUpperAscii(text).view(), std::string(255, 'Q'));
}

}  // namespace
