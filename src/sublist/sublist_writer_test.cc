#include "sublist/sublist_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The title carries the version the build was made as, and nothing after it.
TEST(TitleLine, EndsWithTheProjectVersion) {
  const std::string title(kTitleLine);
  const std::string ending = std::string(" v") + VELKORAN_PROJECT_VERSION;
  ASSERT_GT(title.size(), ending.size());
  EXPECT_EQ(title.substr(title.size() - ending.size()), ending) << title;
}

}  // namespace
