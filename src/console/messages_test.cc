#include "console/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(OwnText, OwnLettersAsTheirBytesOf850AndTheValueAsItStands) {
  EXPECT_EQ(OwnText(kInvalidListOption.spanish, "-caf\xC3\xA9").view(),
            "Opci\xA2n de listado del MAME no v\xA0lida: -caf\xC3\xA9");
  EXPECT_EQ(OwnText(kHelpSummaryLines[10]).view(), "Gu\xA1" "a completa: LEEME-README.txt, junto a velkoran.exe.");
  EXPECT_EQ(OwnText(kFinished.english).view(), "Finished...");
  // A value is never read for "%s" of its own.
  EXPECT_EQ(OwnText(kCreatingSublist.english, "%s").view(), "Creating %s Sublist...");
  // Cut at 255 bytes as it is joined; the whole text keeps every byte.
  const std::string name(300, 'n');
  EXPECT_EQ(OwnText(kCreatingSublist.spanish, name).view(), "Creando sublista " + name.substr(0, 238));
  EXPECT_EQ(OwnTextWhole(kTemporaryNotDeleted.english, name), "The temporary file " + name + " could not be deleted.");
}

TEST(OwnText, EveryLetterOfTheToolsTextsIsOneOfCodePage850) {
  std::vector<std::string_view> texts;
  for (const Message& message :
       {kMamePathNotFound, kDestinationNotFound, kInvalidListOption, kInterrupted, kConfigFileCreated,
        kDataFileCreated, kMameNotFound, kListNotMade, kMameFailed, kDriversListMade, kCreatingSublist, kNoSuchDriver,
        kFinished, kAllSublistsMade, kJobListMade, kTemporaryNotDeleted, kPressAnyKey}) {
    texts.push_back(message.spanish);
    texts.push_back(message.english);
  }
  for (std::string_view line : kUsageLines) texts.push_back(line);
  for (std::string_view line : kHelpSummaryLines) texts.push_back(line);
  for (std::string_view text : texts) {
    // A letter that the page lacks would come out as "?".
    EXPECT_EQ(OwnTextWhole(text).find('?'), text.find('?')) << text;
  }
}

}  // namespace
