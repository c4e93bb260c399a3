#include "text/str255.h"

#include <gtest/gtest.h>

#include <string>

TEST(Str255, StoringKeepsTheFirst255Bytes) {
  const std::string long_text(300, 'x');
  const Str255 text(long_text);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.view(), std::string(255, 'x'));
}
