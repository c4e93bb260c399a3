#include "text/str255.h"

#include <gtest/gtest.h>

#include <string>

TEST(Str255, StoringKeepsTheFirst255Bytes) {
  const std::string long_text(300, 'x');
  const Str255 text(long_text);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.view(), std::string(255, 'x'));
}

TEST(Str255, JoiningCutsAt255Bytes) {
  const Str255 full(std::string(255, 'a'));
  EXPECT_EQ(full + "\\", full);

  const Str255 joined = Str255(std::string(250, 'a')) + "0123456789";
  EXPECT_EQ(joined.view(), std::string(250, 'a') + "01234");

  Str255 appended(std::string(254, 'a'));
  appended += "xyz";
  EXPECT_EQ(appended.view(), std::string(254, 'a') + "x");
}

TEST(Str255, AnyByteValueIsKeptAndComparedExactly) {
  const std::string bytes("a\0b\xA0\x1A\r", 6);
  const Str255 text(bytes);
  EXPECT_EQ(text.size(), 6u);
  EXPECT_EQ(text.view(), bytes);
  EXPECT_FALSE(text == Str255("a"));
  EXPECT_FALSE(Str255("cps1") == Str255("CPS1"));
}

TEST(Str255, SmallerCapacityKeepsItsFirstBytes) {
  const BoundedText<8> name(std::string_view("longdrivername"));
  EXPECT_EQ(name.view(), "longdriv");
  EXPECT_EQ(Str255(name) + ".lst", "longdriv.lst");
}

TEST(Str255, CutsNeverSplitALetter) {
  const std::string a253(253, 'a');
  const std::string a254(254, 'a');
  const std::string n = "\xC3\xB1";  // two bytes
  // Storing: the limit falls inside the last "ñ", which is dropped whole.
  const std::string ends_inside = a254 + n;
  EXPECT_EQ(Str255(ends_inside).view(), a254);
  // Joining: a three-byte letter that begins in the text held.
  const std::string lead = a253 + "\xE3";
  Str255 joined(lead);
  joined += "\x82\xAB" "b";
  EXPECT_EQ(joined.view(), a253);
  // A letter that just fits stays, and bytes that form no letter are cut
  // where the limit falls.
  const std::string fits = a253 + n + "x";
  EXPECT_EQ(Str255(fits).view(), a253 + n);
  const std::string oem = a254 + "\xA2\xA2";
  EXPECT_EQ(Str255(oem).view(), a254 + "\xA2");
  const BoundedText<8> driver(std::string_view("se\xC3\xB1ores\xC3\xB1"));
  EXPECT_EQ(driver.view(), "se\xC3\xB1ores");
}
