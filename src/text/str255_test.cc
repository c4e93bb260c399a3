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
